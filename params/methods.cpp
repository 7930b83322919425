/*
 * Converts a coefficient choice between drop-down index, method and batch name through kMethods,
 * and keeps it in an optional table row, read through ItemOfBatchName and written through
 * BatchNameOfItem.
 */
#include "params/methods.h"

#include "params/rules.h"
#include "params/table.h"

namespace kerunda {

std::optional<int> ItemOfBatchName(std::string_view name) {
  if (name == kNoItemBatchName) return kNoItem;
  // "zadny" gives cmNone, a picked item, while "none" above gives -1, no pick at all.
  for (const TMethodInfo& m : kMethods)
    if (name == m.batch_name) return static_cast<int>(m.method);
  return std::nullopt;
}

const char* BatchNameOfItem(int item) {
  // The item is used directly as the array index, so kMethods must stay in enum order. Both -1 and
  // 4 fall through to "none".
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

std::optional<int> CoefficientRowItem(const TTableLines& lines) {
  const std::optional<std::size_t> line = SettingRowLine(lines, kCoefficientRowKey);
  if (!line) return std::nullopt;
  return ItemOfBatchName(LineValue(lines[*line]));
}

int OpenedCoefficientItem(const TTableLines& lines) {
  return CoefficientRowItem(lines).value_or(kNoItem);
}

bool WriteCoefficientRow(TTableLines& lines, int item) {
  return SetSettingRowText(lines, kCoefficientRowKey, BatchNameOfItem(item));
}

}  // namespace kerunda
