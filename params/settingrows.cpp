/*
 * Finds the optional setting rows by key, turns their cells into rules and check settings, and
 * writes texts back. ReadSettings locates the rows in one walk, hands each present cell to ReadRow
 * and finally lets ReadBand compare the stiffness ratios, which relies on the values and problems
 * ReadRow left. A cell ReadRow refuses becomes an entry in problems and leaves the preset value
 * standing. Rules are kept in the row's unit but check settings in SI, so reading and showing a
 * check setting converts while a rule passes unchanged.
 */
#include "params/settingrows.h"

#include "messages/windows.h"
#include "params/entry.h"
#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

namespace {

// The member pointer picks which name is compared, key or json_key. The match is exact, and the
// result points into the table passed in, not to a copy, which lookups by address depend on.
const TSettingRow* FindRow(std::span<const TSettingRow> rows, std::string_view key,
                           const char* TSettingRow::*field) {
  for (const TSettingRow& row : rows)
    if (key == row.*field) return &row;
  return nullptr;
}

// The key cell without a copy: the text before the first "=", empty without.
std::string_view KeyView(std::string_view line) {
  // A line without "=" and a line starting with "=" both give an empty key, which SettingRowLines
  // skips.
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

long double PowerOfTen(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;  // exact up to 10^27
  return p;
}

// The upper end always belongs to the range, the lower one only when low_open is false. A NaN
// fails the comparison with the low end and so is out of range.
bool InRange(double value, const TSettingRange& range) {
  const bool above_low = range.low_open ? value > range.low : value >= range.low;
  return above_low && value <= range.high;
}

// The Czech words for a cell the table's conversion refuses: the field's own
// reading when it takes the cell, or why the table does not.
std::string CzechNotANumber(const TSettingRow& row, const std::string& cell, char separator) {
  // Two cases: when the entry field can't read the cell either, its own error is used, widened to
  // mention auto where the row allows it. When the field can read it, only the table's separator
  // stands in the way, and the text says so.
  const TEnteredNumber entry = ReadEnteredNumber(cell);
  if (!entry.value) {
    if (row.AutoAllowed() && entry.error == messages::EntryNotANumber(cell))
      return messages::EntryNotANumberNorAuto(cell);
    return entry.error;
  }
  return separator == '.' ? messages::EntryNotReadByTable(cell) : messages::EntryNotReadByTableComma(cell);
}

const TSettingRow& RowOfRule(double TDesignRules::*member) {
  for (const TSettingRow& row : kRuleRows)
    if (row.rule == member) return row;
  return kRuleRows.front();  // every member has its row
}

// Ends in one of three ways: nothing changes for a blank optional cell, one value is stored, or
// one problem is added. Every refusal returns before the rules or checks are touched.
void ReadRow(const TSettingRow& row, const std::string& cell, char separator, char field_separator,
             TSettingsRead& read) {
  // A cell of spaces means "not given" only for an optional check setting. In the other rows it
  // goes on to the conversion like any text.
  if (row.optional_check != nullptr && cell.find_first_not_of(' ') == std::string::npos) return;
  // Has to precede the conversion, since the word is no number. The flag marks the mass as one to
  // iterate, and the start mass fills the value until then.
  if (row.AutoAllowed() && IsAutoCell(row, cell)) {
    read.rules.*row.auto_flag = true;
    read.rules.values.*row.rule = kAutoStartNestMass;
    return;
  }
  double value = 0;
  bool overflow = false;
  if (!TryTextToReal(cell, separator, value, overflow)) {
    const TSettingProblemKind kind =
        overflow ? TSettingProblemKind::BeyondNumbers : TSettingProblemKind::NotANumber;
    std::string message;
    if (row.IsRule())
      message = overflow ? messages::RuleNotPositive(row.key, cell)
                         : messages::RuleNotANumber(row.key, cell, row.AutoAllowed());
    else
      message = overflow ? std::string(messages::kOverflow) : messages::NotValidFloat(cell);
    read.problems.push_back(
        {&row, kind, std::move(message), CzechNotANumber(row, cell, separator)});
    return;
  }
  // The value is still in the row's unit here, so the ranges are in that unit too. Converting to
  // SI before this test would compare different units.
  if (!InRange(value, row.range)) {
    if (row.IsRule())
      read.problems.push_back(
          {&row, TSettingProblemKind::OutOfRange, messages::RuleNotPositive(row.key, cell),
           messages::RuleNotPositiveShown(row.name, FormatNumber(value, field_separator))});
    else
      read.problems.push_back({&row, TSettingProblemKind::OutOfRange,
                               messages::SettingOutOfRange(row.key, cell, SettingRangeText(row)),
                               messages::EntryOutsideRange(SettingRangeText(row, field_separator))});
    return;
  }
  // A rule is stored as typed, a check setting in SI. The last branch takes it for granted that a
  // row with neither rule nor check has optional_check.
  if (row.IsRule())
    read.rules.values.*row.rule = value;
  else if (row.check != nullptr)
    read.checks.*row.check = SettingSiValue(row, value);
  else
    (read.checks.*row.optional_check).emplace(SettingSiValue(row, value));
}

// The balance loop needs room between its ends, and a target it can reach:
// the stage targets of the load model aim at it. Checked where the rows
// involved are usable.
void ReadBand(char separator, char field_separator, TSettingsRead& read) {
  const TSettingRow& min = RowOfRule(&TDesignRules::stiffness_ratio_min);
  const TSettingRow& max = RowOfRule(&TDesignRules::stiffness_ratio_max);
  const TSettingRow& target = RowOfRule(&TDesignRules::stiffness_ratio_target);
  // A refused row still holds its preset value, so comparing it would report a band the engineer
  // never typed.
  if (read.ProblemOf(min) != nullptr || read.ProblemOf(max) != nullptr) return;
  const TDesignRules& v = read.rules.values;
  // Equal ends are refused as well: a minimum and maximum both at 1.5 leave no room.
  if (!(v.stiffness_ratio_min < v.stiffness_ratio_max)) {
    std::string message =
        messages::RuleBandEmpty(min.key, FormatNumber(v.stiffness_ratio_min, separator), max.key,
                            FormatNumber(v.stiffness_ratio_max, separator));
    std::string czech =
        messages::RuleBandEmptyShown(min.name, FormatNumber(v.stiffness_ratio_min, field_separator),
                                 max.name, FormatNumber(v.stiffness_ratio_max, field_separator));
    // Both rows get the problem, so ProblemOf finds it from either end. The minimum's entry copies
    // the texts before the maximum's moves them away.
    read.problems.push_back({&min, TSettingProblemKind::BandEmpty, message, czech});
    read.problems.push_back(
        {&max, TSettingProblemKind::BandEmpty, std::move(message), std::move(czech)});
    return;
  }
  if (read.ProblemOf(target) != nullptr) return;
  // A target equal to either end passes. A target row absent from the table is judged by its
  // preset value, so moving the band alone can bring up a problem on the target.
  if (v.stiffness_ratio_target < v.stiffness_ratio_min ||
      v.stiffness_ratio_target > v.stiffness_ratio_max)
    read.problems.push_back(
        {&target, TSettingProblemKind::TargetOutsideBand,
         messages::RuleTargetOutsideBand(target.key, FormatNumber(v.stiffness_ratio_target, separator),
                                     FormatNumber(v.stiffness_ratio_min, separator),
                                     FormatNumber(v.stiffness_ratio_max, separator)),
         messages::RuleTargetOutsideBandShown(target.name,
                                          FormatNumber(v.stiffness_ratio_target, field_separator),
                                          FormatNumber(v.stiffness_ratio_min, field_separator),
                                          FormatNumber(v.stiffness_ratio_max, field_separator))});
}

}  // namespace

const TSettingRow* SettingRowOf(std::string_view key) {
  return FindRow(kSettingRows, key, &TSettingRow::key);
}
const TSettingRow* SettingRowOfJsonKey(std::string_view json_key) {
  return FindRow(kSettingRows, json_key, &TSettingRow::json_key);
}
const TSettingRow* RuleRowOf(std::string_view key) {
  return FindRow(kRuleRows, key, &TSettingRow::key);
}
const TSettingRow* RuleRowOfJsonKey(std::string_view json_key) {
  return FindRow(kRuleRows, json_key, &TSettingRow::json_key);
}
const TSettingRow* CheckSettingOfRow(std::string_view key) {
  return FindRow(kCheckSettings, key, &TSettingRow::key);
}
const TSettingRow* CheckSettingOfKey(std::string_view json_key) {
  return FindRow(kCheckSettings, json_key, &TSettingRow::json_key);
}

// Works by address, so the row must be an element of kSettingRows itself; a copied TSettingRow
// would give a meaningless index.
std::size_t SettingIndex(const TSettingRow& row) {
  return static_cast<std::size_t>(&row - kSettingRows.data());
}

// Needs a result filled by ReadSettings, which sizes cells to the row table. An empty optional
// means the table had no such row, unlike a row with an empty cell.
const std::optional<std::string>& TSettingsRead::Cell(const TSettingRow& row) const {
  return cells[SettingIndex(row)];
}

// Rows are compared by address, not by key, so rows taken from kRuleRows must be the same objects
// as those in kSettingRows.
const TSettingProblem* TSettingsRead::ProblemOf(const TSettingRow& row) const {
  for (const TSettingProblem& problem : problems)
    if (problem.row == &row) return &problem;
  return nullptr;
}

// Problems stand in kSettingRows order with the band's after them, so a cell that can't be used is
// reported before a conflict between ratios.
const TSettingProblem* TSettingsRead::FirstRuleProblem() const {
  for (const TSettingProblem& problem : problems)
    if (problem.row->IsRule()) return &problem;
  return nullptr;
}

const TSettingProblem* TSettingsRead::FirstCheckProblem() const {
  for (const TSettingProblem& problem : problems)
    if (!problem.row->IsRule()) return &problem;
  return nullptr;
}

TSettingsRead ReadSettings(const TTableLines& lines, char separator,
                           char field_separator) {
  TSettingsRead read;
  std::vector<std::string_view> keys;
  // Same order as kSettingRows, so that found[i], cells[i] and row i belong together below.
  for (const TSettingRow& row : kSettingRows) keys.emplace_back(row.key);
  const std::vector<std::optional<std::size_t>> found = SettingRowLines(lines, keys);
  read.cells.resize(kSettingRows.size());
  for (std::size_t i = 0; i < kSettingRows.size(); ++i) {
    if (!found[i]) continue;
    read.cells[i] = LineValue(lines[*found[i]]);
    ReadRow(kSettingRows[i], *read.cells[i], separator, field_separator, read);
  }
  // Must come last: it compares three rows, and their values and problems are complete only after
  // the loop.
  ReadBand(separator, field_separator, read);
  return read;
}

// Only surrounding spaces are ignored and case counts. For " auto " first is 1 and last is 4, so
// the four characters from 1 are compared; "Auto" is not taken.
bool IsAutoCell(const TSettingRow& row, std::string_view cell) {
  if (!row.AutoAllowed()) return false;
  const std::size_t first = cell.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::size_t last = cell.find_last_not_of(' ');
  return cell.substr(first, last - first + 1) == kRuleAuto;
}

// A missing row shows its default. Text that is no number is shown unchanged, so the engineer sees
// what the table really holds.
std::string SettingFieldText(const TSettingRow& row, const std::optional<std::string>& cell,
                             char field_separator) {
  const std::string kept = cell.value_or(row.default_value);
  if (IsAutoCell(row, kept)) return kRuleAuto;
  const TEnteredNumber entry = ReadEnteredNumber(kept);
  return entry.value ? EnteredNumberText(*entry.value, field_separator) : kept;
}

// Unreadable text is passed on as typed instead of being dropped, which leaves it to ReadRow to
// refuse and explain it.
std::string SettingRowText(const TSettingRow& row, std::string_view typed, char separator) {
  if (IsAutoCell(row, typed)) return kRuleAuto;
  const TEnteredNumber entry = ReadEnteredNumber(typed);
  return entry.value ? EnteredNumberText(*entry.value, separator) : std::string(typed);
}

// With exponent 6, 720 becomes 720000000; with -3, 5 becomes 0.005. A rule is scaled in long
// double up to the final cast, a check setting in double, dividing for a negative exponent because
// powers such as 0.001 have no exact binary form.
double SettingSiValue(const TSettingRow& row, double value) {
  if (row.IsRule()) {
    const long double factor =
        row.si_exponent >= 0 ? PowerOfTen(row.si_exponent) : 1.0L / PowerOfTen(-row.si_exponent);
    return static_cast<double>(value * factor);
  }
  const double power =
      static_cast<double>(PowerOfTen(row.si_exponent >= 0 ? row.si_exponent : -row.si_exponent));
  return row.si_exponent >= 0 ? value * power : value / power;
}

// Inverse of the check setting branch of SettingSiValue: it divides where that multiplies, so
// 0.005 with exponent -3 gives 5 again.
double SettingRowUnitValue(const TSettingRow& row, double value_si) {
  const double power =
      static_cast<double>(PowerOfTen(row.si_exponent >= 0 ? row.si_exponent : -row.si_exponent));
  return row.si_exponent >= 0 ? value_si / power : value_si * power;
}

// A rule's default is already in the row's unit, while a check setting's is in SI and must be
// converted back. Nothing comes back for an optional setting that has no default.
std::optional<double> SettingDefault(const TSettingRow& row) {
  if (row.IsRule()) return TDesignRules{}.*row.rule;
  const std::optional<double> si = CheckSettingValue(TCheckSettings{}, row);
  if (!si) return std::nullopt;
  return SettingRowUnitValue(row, *si);
}

// The value stays in SI. A rule row gives nothing, as does an optional setting that is not given.
std::optional<double> CheckSettingValue(const TCheckSettings& settings, const TSettingRow& row) {
  if (row.check != nullptr) return settings.*row.check;
  if (row.optional_check != nullptr) return settings.*row.optional_check;
  return std::nullopt;
}

std::string CheckSettingText(const TCheckSettings& settings, const TSettingRow& row,
                             char separator) {
  const std::optional<double> si = CheckSettingValue(settings, row);
  return si ? FormatNumber(SettingRowUnitValue(row, *si), separator) : std::string();
}

std::string SettingRangeText(const TSettingRow& row, char separator) {
  const TSettingRange& r = row.range;
  const std::string high = FormatNumber(r.high, separator);
  // The short wording fits only an open end at 0. Any other range is written with both ends, even
  // when its low end is open.
  if (r.low_open && r.low == 0) return messages::RangeAboveZeroUpTo(high, row.unit);
  return messages::RangeBetween(FormatNumber(r.low, separator), high, row.unit);
}

std::optional<std::size_t> SettingRowLine(const TTableLines& lines,
                                          std::string_view key) {
  // The result has one element for each key asked for, so front() exists even when the row is
  // missing.
  return SettingRowLines(lines, {key}).front();
}

std::optional<std::string> SettingRowValue(const TTableLines& lines,
                                           std::string_view key) {
  const std::optional<std::size_t> line = SettingRowLine(lines, key);
  if (!line) return std::nullopt;
  return LineValue(lines[*line]);
}

// One walk serves all keys. The first line with a key wins, because a key already found is not
// matched again, and the walk stops once nothing is missing.
std::vector<std::optional<std::size_t>> SettingRowLines(const TTableLines& lines,
                                                        const std::vector<std::string_view>& keys) {
  std::vector<std::optional<std::size_t>> found(keys.size());
  std::size_t missing = keys.size();
  // A table of exactly 14 lines has nothing to search, and the walk below could not start at index
  // 14.
  if (lines.size() <= static_cast<std::size_t>(kParameterRows)) return found;
  const auto end = lines.end();
  // Index 14 is the 15th line. The rows before it are read by position, so a setting's key among
  // them is not taken for a setting.
  for (auto line = lines.At(kParameterRows); line != end && missing > 0; ++line) {
    const std::string_view key = KeyView(*line);
    if (key.empty()) continue;
    for (std::size_t k = 0; k < keys.size(); ++k)
      if (!found[k] && keys[k] == key) {
        found[k] = line.index();
        --missing;
        break;
      }
  }
  return found;
}

bool SetSettingRowText(TTableLines& lines, std::string_view key,
                       const std::string& value_text) {
  // Exactly 14 lines are enough here, unlike in the search: the appended line then gets index 14,
  // the first one SettingRowLines looks at.
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  if (const std::optional<std::size_t> line = SettingRowLine(lines, key))
    lines.Set(*line, LineWithValue(lines[*line], value_text));
  else
    lines.push_back(std::string(key) + "=" + value_text);
  return true;
}

bool SetSettingText(TTableLines& lines, const TSettingRow& row,
                    const std::string& value_text) {
  return SetSettingRowText(lines, row.key, value_text);
}

// The value is expected in the row's unit and is written without conversion or range check. The
// separator should be the one the table is later read with.
bool WriteSetting(TTableLines& lines, const TSettingRow& row, double value,
                  char separator) {
  return SetSettingText(lines, row, FormatNumber(value, separator));
}

}  // namespace kerunda
