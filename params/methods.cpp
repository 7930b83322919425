#include "params/methods.h"

#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

std::optional<int> ItemOfBatchName(std::string_view name) {
  if (name == kNoItemBatchName) return kNoItem;
  for (const TMethodInfo& m : kMethods)
    if (name == m.batch_name) return static_cast<int>(m.method);
  return std::nullopt;
}

const char* BatchNameOfItem(int item) {
  if (item >= 0 && item < static_cast<int>(kMethods.size())) return kMethods[item].batch_name;
  return kNoItemBatchName;
}

const char* ProtocolLineOf(TCoefficientMethod method) {
  for (const TMethodInfo& m : kMethods)
    if (m.method == method) return m.protocol_line;
  return kMethods[cmNone].protocol_line;
}

const char* BatchNameList() { return "none, zadny, wahl, sopwith, uic"; }

const char* MethodDisplayName(int item) {
  if (item >= 0 && item < static_cast<int>(kMethods.size())) return kMethods[item].item;
  return kNoItemBatchName;
}

namespace {

std::optional<std::size_t> CoefficientLine(const std::vector<std::string>& lines) {
  for (std::size_t i = kParameterRows; i < lines.size(); ++i)
    if (LineKey(lines[i]) == kCoefficientRowKey) return i;
  return std::nullopt;
}

}  // namespace

std::optional<int> CoefficientRowItem(const std::vector<std::string>& lines) {
  const std::optional<std::size_t> line = CoefficientLine(lines);
  if (!line) return std::nullopt;
  return ItemOfBatchName(LineValue(lines[*line]));
}

bool WriteCoefficientRow(std::vector<std::string>& lines, int item) {
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  const std::string value = BatchNameOfItem(item);
  if (const std::optional<std::size_t> line = CoefficientLine(lines))
    lines[*line] = LineWithValue(lines[*line], value);
  else
    lines.push_back(std::string(kCoefficientRowKey) + "=" + value);
  return true;
}

}  // namespace kerunda
