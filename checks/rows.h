#pragma once
// The rows of the checks' tables, as the window, the report and the batch
// tool's text all lay them out: the figures of each spring with the wheel's
// frequency right below the springs' own, the stages' figures, then the nest
// in the bogie (the springs sideways, the stages and the car). Each front end
// groups these sections into its tables and formats the cells its own way.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "checks/checks.h"
#include "checks/display.h"
#include "checks/quantities.h"

namespace kerunda {

// One row: a figure of each spring, of each stage or of the car. Exactly one
// of `spring`, `stage` and `car` is set, or none for the wheel's frequency,
// which is the same under every spring.
struct TCheckRow {
  const char* key;   // the figure's name in the batch tool's JSON
  const char* name;  // Czech
  TDisplay display;
  const TQuantityInfo* spring;
  const TStageQuantityInfo* stage;
  const TCarFigureInfo* car;
};

// The stages in the columns of a stage row.
inline constexpr std::array<TStage, 2> kCheckStages = {TStage::Secondary, TStage::Primary};

// One cell of a row: its figure with "." in the row's unit (or the text for
// none), and the explanations of the warnings that mark it red.
struct TCheckCell {
  std::string text;
  std::vector<const char*> warnings;
  bool Warned() const { return !warnings.empty(); }
};

// The cells of a row: one per spring in kSprings order, one per stage in
// kCheckStages order, or one for the car.
std::vector<TCheckCell> CheckRowCells(const TChecks& checks, const TCheckRow& row);

namespace check_rows {

constexpr TCheckRow Spring(const TQuantityInfo& q) { return {q.key, q.name, q.display, &q, nullptr, nullptr}; }
constexpr TCheckRow Stage(const TStageQuantityInfo& q) { return {q.key, q.name, q.display, nullptr, &q, nullptr}; }
constexpr TCheckRow Car(const TCarFigureInfo& f) {
  return {f.figure.key, f.figure.name, f.figure.display, nullptr, nullptr, &f};
}
constexpr TCheckRow Wheel() {
  return {kWheelFrequency.key, kWheelFrequency.name, kWheelFrequency.display, nullptr, nullptr, nullptr};
}

template <typename TInfo, std::size_t N, typename TMake>
constexpr std::array<TCheckRow, N> Rows(const std::array<TInfo, N>& table, TMake make) {
  std::array<TCheckRow, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = make(table[i]);
  return rows;
}

// The checks to EN 13906-1, the wheel's frequency beside the springs' own
// to compare them at a glance.
constexpr std::array<TCheckRow, kSpringQuantities.size() + 1> SpringRows() {
  std::array<TCheckRow, kSpringQuantities.size() + 1> rows{};
  std::size_t n = 0;
  for (const TQuantityInfo& q : kSpringQuantities) {
    rows[n++] = Spring(q);
    if (q.value == &TSpringChecks::surge_frequency) rows[n++] = Wheel();
  }
  return rows;
}

}  // namespace check_rows

inline constexpr auto kSpringCheckRows = check_rows::SpringRows();
inline constexpr auto kStageCheckRows = check_rows::Rows(kStageQuantities, check_rows::Stage);
inline constexpr auto kLateralSpringCheckRows = check_rows::Rows(kLateralQuantities, check_rows::Spring);
inline constexpr auto kLateralStageCheckRows = check_rows::Rows(kStageLateralQuantities, check_rows::Stage);
inline constexpr auto kCarCheckRows = check_rows::Rows(kLateralFrequencies, check_rows::Car);
static_assert(kSpringCheckRows.back().key != nullptr, "the wheel's frequency follows the surge frequency");

}  // namespace kerunda
