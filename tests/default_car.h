#pragma once
// The car most tests start from: a parameter table, the defaults unless
// given, after one Calculate with a drop-down item, as the command core
// calculates it (design rules and auto nest masses included).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/design.h"
#include "core/calculation.h"
#include "params/methods.h"
#include "params/table.h"

namespace kerunda {

inline TSuspensionDesign CalculatedCar(const std::vector<std::string>& lines, int item = 0) {
  TSuspensionDesign state;
  const TCalcRun run = CalculateTable(lines, item, '.', state);
  EXPECT_EQ(run.kind, TOutcomeKind::Ok) << run.error;
  return state;
}

inline TSuspensionDesign DefaultCar(int item = 0) { return CalculatedCar(DefaultParameterLines(), item); }

}  // namespace kerunda
