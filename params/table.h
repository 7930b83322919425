#pragma once
// The parameter table: a list of key=value lines, read by position. The
// window shows it as two columns; Open, Save, the protocol and the diameter
// write-back all work on the lines by their row number (row 1 = lines[0]).
// Texts are UTF-8 in memory; files hold them in Windows-1250.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "calc/rules.h"
#include "params/rows.h"
#include "textio/tablelines.h"

namespace kerunda {

// The 14 lines of a fresh window, "sezeni=78" to "m_h2o=400".
std::vector<std::string> DefaultParameterLines();

// The key cell: the text before the line's first "="; empty without "=".
std::string LineKey(std::string_view line);
// The value cell: the text after the first "="; the whole line without "=".
std::string LineValue(std::string_view line);
// The line with its value cell replaced: key, "=", value.
std::string LineWithValue(std::string_view line, std::string_view value);

// Writes the target frequency and stiffness ratio of the rules, converts rows
// 1 to 14 into the design inputs in turn (each stored at once, so a failing
// row leaves the earlier ones written) and takes over the drop-down's
// selected item (kNoItem keeps the method). Conversion texts use `separator`.
// Throws TKerundaError: "'%s' is not a valid floating point value",
// "'%s' is not a valid integer value", "Floating point overflow",
// "List index out of bounds (%d)" (with the number of lines present).
void ReadInputs(const TTableLines& lines, int selected_item, char separator,
                TSuspensionDesign& s, const TDesignRules& rules = {});

// A row's cell converted as ReadInputs converts it, and throwing as it does.
struct TInputValue {
  double real = 0;
  std::int32_t whole = 0;
};
TInputValue ConvertInput(const TParameterRow& row, std::string_view cell, char separator);

// ReadInputs of rows 1 to 14 converted already, in their order.
void StoreInputs(const std::array<TInputValue, kParameterRows>& values, int selected_item, TSuspensionDesign& s,
                 const TDesignRules& rules = {});

}  // namespace kerunda
