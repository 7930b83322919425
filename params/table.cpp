#include "params/table.h"

#include <cstring>

#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/methods.h"

namespace kerunda {

int ParameterRowOf(const char* key) {
  for (std::size_t i = 0; i < kParameterTable.size(); ++i)
    if (std::strcmp(kParameterTable[i].key, key) == 0) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<std::string> DefaultParameterLines() {
  std::vector<std::string> lines;
  lines.reserve(kParameterTable.size());
  for (const TParameterRow& row : kParameterTable)
    lines.push_back(std::string(row.key) + "=" + row.default_value);
  return lines;
}

std::string LineKey(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return std::string(line.substr(0, eq));
}

std::string LineValue(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::string(line);
  return std::string(line.substr(eq + 1));
}

std::string LineWithValue(std::string_view line, std::string_view value) {
  std::string out = LineKey(line);
  out += '=';
  out += value;
  return out;
}

namespace {

void StartInputs(TSuspensionDesign& s, const TDesignRules& rules) {
  s.stiffness_ratio_target = rules.stiffness_ratio_target;
  s.target_frequency = rules.target_frequency;
}

void StoreInput(const TParameterRow& field, const TInputValue& value, TSuspensionDesign& s) {
  if (field.real != nullptr)
    s.*field.real = value.real;
  else
    s.*field.whole = value.whole;
}

void SelectMethod(int selected_item, TSuspensionDesign& s) {
  if (selected_item >= cmNone && selected_item <= cmUIC)
    s.coefficient_method = static_cast<TCoefficientMethod>(selected_item);
}

}  // namespace

TInputValue ConvertInput(const TParameterRow& row, std::string_view cell, char separator) {
  TInputValue value;
  if (row.real != nullptr)
    value.real = TextToReal(cell, separator);
  else
    value.whole = TextToInt(cell);
  return value;
}

void ReadInputs(const TTableLines& lines, int selected_item, char separator,
                TSuspensionDesign& s, const TDesignRules& rules) {
  StartInputs(s, rules);
  // Rows by position, each stored as soon as it converts: the key is never
  // looked at, so a file with its lines in another order feeds the inputs of
  // the rows its values land in. An empty table reads as empty cells; a
  // table that has some lines but not this one has no such row.
  auto line = lines.begin();
  for (const TParameterRow& field : kParameterTable) {
    std::string cell;
    if (!lines.empty()) {
      if (line.index() >= lines.size())
        throw TKerundaError(messages::ListIndexOutOfBounds(static_cast<long>(lines.size())));
      cell = LineValue(*line++);
    }
    StoreInput(field, ConvertInput(field, cell, separator), s);
  }
  SelectMethod(selected_item, s);
}

void StoreInputs(const std::array<TInputValue, kParameterRows>& values, int selected_item, TSuspensionDesign& s,
                 const TDesignRules& rules) {
  StartInputs(s, rules);
  for (std::size_t i = 0; i < kParameterTable.size(); ++i) StoreInput(kParameterTable[i], values[i], s);
  SelectMethod(selected_item, s);
}

}  // namespace kerunda
