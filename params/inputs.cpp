/*
 * Checks the fixed rows at the top of the parameter table and names rows for messages. Each row's
 * kind is worked out at compile time from its key. The check of a whole table converts each cell,
 * passes the number to the range check and collects a message for every row that fails either
 * step. Rows count from 1 in these checks but from 0 in the description lookup.
 */
#include "params/inputs.h"

#include <cmath>
#include <cstdint>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "calc/numbers.h"
#include "messages/windows.h"
#include "params/methods.h"
#include "params/properties.h"
#include "params/rows.h"
#include "params/settingrows.h"
#include "params/table.h"

namespace kerunda {

namespace {

// What a row's value must be: a count of springs or axles, a positive
// speed, length or diameter, or any figure but a negative one. Told once,
// for a study checks every variant's rows.
enum class TInputKind { Count, Positive, NotNegative };

constexpr bool KeyIs(std::string_view key, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys)
    if (key == k) return true;
  return false;
}

constexpr std::array<TInputKind, kParameterRows> kInputKinds = [] {
  std::array<TInputKind, kParameterRows> kinds{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string_view key = kParameterTable[i].key;
    // A key in neither list falls to the mildest kind, which only refuses negative values.
    kinds[i] = KeyIs(key, {"prim_n_pruzin", "sek_n_pruzin", "naprav"})                     ? TInputKind::Count
               : KeyIs(key, {"max_v", "prim_l1", "sek_l1", "prim_d", "sek_d"}) ? TInputKind::Positive
                                                                                : TInputKind::NotNegative;
  }
  return kinds;
}();
// A misspelled key would match no row and quietly lose its stricter check; the totals, 3 counts
// and 5 positives, catch that at compile time. Change them together with the lists.
static_assert(
    [] {
      int counts = 0, positive = 0;
      for (TInputKind kind : kInputKinds) {
        counts += kind == TInputKind::Count ? 1 : 0;
        positive += kind == TInputKind::Positive ? 1 : 0;
      }
      return counts == 3 && positive == 5;
    }(),
    "every key named above is a row of the table");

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
  // Below the fixed rows a line is known by its key, not its position. Settings are tried first,
  // then properties, then the coefficient; an unknown key gives an empty text.
  const std::string key = LineKey(lines[index]);
  if (const TSettingRow* row = SettingRowOf(key)) return WithUnit(row->name, row->unit);
  for (const TPropertyRow& row : kPropertyRows)
    if (key == row.key) return row.name;
  if (key == kCoefficientRowKey) return messages::kRowCoefficient;
  return {};
}

const char* InputRangeReason(int row, double value) {
  // A row outside the fixed ones gets null, the same answer as a good value.
  if (row < 1 || row > kParameterRows) return nullptr;
  const TInputKind kind = kInputKinds[static_cast<std::size_t>(row - 1)];
  if (kind == TInputKind::Count) {
    // 0 fails the first test and 2.5 the second, since its floor is 2. The comparisons are negated
    // so that NaN, which compares false with everything, is refused as well.
    if (!(value >= 1) || value != std::floor(value)) return messages::kInputNotACount;
  } else if (kind == TInputKind::Positive) {
    if (!(value > 0)) return messages::kInputNotPositive;
  } else if (!(value >= 0)) {
    return messages::kInputNegative;
  }
  return nullptr;
}

std::string InputRangeProblem(int row, double value) {
  const char* reason = InputRangeReason(row, value);
  return reason != nullptr ? std::string(reason) : std::string();
}

std::vector<TRowProblem> InputProblems(const TTableLines& lines, char separator) {
  std::vector<TRowProblem> problems;
  // A table shorter than the fixed rows is checked as far as it goes; the absent rows are not
  // reported.
  for (int row = 1; row <= kParameterRows && static_cast<std::size_t>(row) <= lines.size(); ++row) {
    const TParameterRow& r = kParameterTable[static_cast<std::size_t>(row - 1)];
    const std::string cell = LineValue(lines[static_cast<std::size_t>(row - 1)]);
    double value = 0;
    bool converts = false;
    bool overflow = false;
    if (r.real != nullptr) {
      converts = TryTextToReal(cell, separator, value, overflow) && !overflow;
    } else {
      // Whole-number rows leave `overflow` false, so any failed conversion here is told as no
      // whole number.
      std::int32_t whole = 0;
      converts = TryTextToInt(cell, whole);
      value = whole;
    }
    std::string reason;
    // Overflow is asked first because it also leaves `converts` false and would otherwise be told
    // as no number. The range is checked only once there is a value.
    if (overflow)
      reason = messages::EntryOutOfRange(cell);
    else if (!converts)
      reason = r.real != nullptr ? messages::EntryNotANumber(cell) : messages::EntryNotAWholeNumber(cell);
    else
      reason = InputRangeProblem(row, value);
    // The flag is true when the cell gave no usable number, overflow included, and false when the
    // number was read but is out of range.
    if (!reason.empty()) problems.push_back({row, !converts, messages::RowProblem(row, r.name, reason)});
  }
  return problems;
}

}  // namespace kerunda
