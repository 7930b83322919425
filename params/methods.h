#pragma once
// The stress correction coefficient methods: the drop-down's items, the
// protocol's line and the names the batch tool takes.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/design.h"
#include "messages/results.h"
#include "textio/tablelines.h"

namespace kerunda {

struct TMethodInfo {
  TCoefficientMethod method;  // also the drop-down's item index
  const char* item;           // text of the drop-down item
  const char* protocol_line;  // the protocol's coefficient line
  const char* batch_name;     // name on the batch tool's command line and in its CSV
};

inline constexpr std::array<TMethodInfo, 4> kMethods = {{
    {cmNone, messages::kMethodNoneItem, messages::kMethodNoneLine, "zadny"},
    {cmWahl, messages::kMethodWahlItem, messages::kMethodWahlLine, "wahl"},
    {cmSopwith, messages::kMethodSopwithItem, messages::kMethodSopwithLine, "sopwith"},
    {cmUIC, messages::kMethodUicItem, messages::kMethodUicLine, "uic"},
}};

// No item picked, as in a fresh window: the design keeps its method (no
// correction in a fresh state).
inline constexpr int kNoItem = -1;
inline constexpr const char* kNoItemBatchName = "none";

// The drop-down item of a batch name ("none" gives kNoItem); nothing for an
// unknown name.
std::optional<int> ItemOfBatchName(std::string_view name);
// The batch name of an item, kNoItemBatchName for kNoItem.
const char* BatchNameOfItem(int item);
// The protocol's line for a method; a value outside the four reads as none.
const char* ProtocolLineOf(TCoefficientMethod method);
// "none, zadny, wahl, sopwith, uic", for usage texts.
const char* BatchNameList();

// The name an engineer reads for an item: the drop-down's text, or the batch
// name of kNoItem.
const char* MethodDisplayName(int item);

// The coefficient travels with the design as the optional row
// "koeficient=<batch name>" after the 14th, found by key like the settings'
// rows (the first such line counts).
inline constexpr const char* kCoefficientRowKey = "koeficient";
// The item the row names; nothing without the row or for a name that is no
// method, so an old file leaves the drop-down as it is.
std::optional<int> CoefficientRowItem(const TTableLines& lines);
// The item a table just opened calculates with, in the window and in the
// batch tool alike: its row's, or no item (as in a fresh window) for a file
// without the row or with a name that is no method.
int OpenedCoefficientItem(const TTableLines& lines);
// Writes the item's batch name into the row, appending it when missing. A
// table short of its 14 rows (where an appended line would be read as one of
// them) is left alone and gives false.
bool WriteCoefficientRow(TTableLines& lines, int item);

}  // namespace kerunda
