#include "params/inputs.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/numbers.h"
#include "messages/windows.h"
#include "params/methods.h"
#include "params/properties.h"
#include "params/rows.h"
#include "params/settingrows.h"
#include "params/table.h"

namespace kerunda {

namespace {

bool KeyIs(const TParameterRow& row, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (std::strcmp(row.key, key) == 0) return true;
  return false;
}

std::string WithUnit(const char* name, const char* unit) {
  std::string out = name;
  if (unit != nullptr && *unit != '\0') out += std::string(" [") + unit + "]";
  return out;
}

}  // namespace

std::string RowDescription(const TTableLines& lines, std::size_t index) {
  if (index >= lines.size()) return {};
  if (index < static_cast<std::size_t>(kParameterRows)) {
    const TParameterRow& row = kParameterTable[index];
    return WithUnit(row.name, row.unit);
  }
  const std::string key = LineKey(lines[index]);
  if (const TSettingRow* row = SettingRowOf(key)) return WithUnit(row->name, row->unit);
  for (const TPropertyRow& row : kPropertyRows)
    if (key == row.key) return row.name;
  if (key == kCoefficientRowKey) return messages::kRowCoefficient;
  return {};
}

std::string InputRangeProblem(int row, double value) {
  if (row < 1 || row > kParameterRows) return {};
  const TParameterRow& r = kParameterTable[static_cast<std::size_t>(row - 1)];
  if (KeyIs(r, {"prim_n_pruzin", "sek_n_pruzin", "naprav"})) {
    if (!(value >= 1) || value != std::floor(value)) return messages::kInputNotACount;
  } else if (KeyIs(r, {"max_v", "prim_l1", "sek_l1", "prim_d", "sek_d"})) {
    if (!(value > 0)) return messages::kInputNotPositive;
  } else if (!(value >= 0)) {
    return messages::kInputNegative;
  }
  return {};
}

std::vector<TRowProblem> InputProblems(const TTableLines& lines, char separator) {
  std::vector<TRowProblem> problems;
  for (int row = 1; row <= kParameterRows && static_cast<std::size_t>(row) <= lines.size(); ++row) {
    const TParameterRow& r = kParameterTable[static_cast<std::size_t>(row - 1)];
    const std::string cell = LineValue(lines[static_cast<std::size_t>(row - 1)]);
    double value = 0;
    bool converts = false;
    bool overflow = false;
    if (r.real != nullptr) {
      converts = TryTextToReal(cell, separator, value, overflow) && !overflow;
    } else {
      std::int32_t whole = 0;
      converts = TryTextToInt(cell, whole);
      value = whole;
    }
    std::string reason;
    if (overflow)
      reason = messages::EntryOutOfRange(cell);
    else if (!converts)
      reason = r.real != nullptr ? messages::EntryNotANumber(cell) : messages::EntryNotAWholeNumber(cell);
    else
      reason = InputRangeProblem(row, value);
    if (!reason.empty()) problems.push_back({row, !converts, messages::RowProblem(row, r.name, reason)});
  }
  return problems;
}

}  // namespace kerunda
