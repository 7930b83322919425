/*
 * Reads typed numbers with either decimal mark and writes numbers back with the separator asked
 * for.
 */
#include "params/entry.h"

#include "calc/numbers.h"
#include "messages/windows.h"

namespace kerunda {

TEnteredNumber ReadEnteredNumber(std::string_view text) {
  const bool comma = text.find(',') != std::string_view::npos;
  const bool point = text.find('.') != std::string_view::npos;
  TEnteredNumber entry;
  double value = 0;
  bool overflow = false;
  // The mark found in the text decides how it is read. "1.234,5" has both, so it is never
  // converted and ends as not a number.
  if (!(comma && point) && TryTextToReal(text, comma ? ',' : '.', value, overflow)) {
    entry.value = value;
    return entry;
  }
  entry.error = overflow ? messages::EntryOutOfRange(text) : messages::EntryNotANumber(text);
  return entry;
}

std::string EnteredNumberText(long double x, char separator) { return FormatNumber(x, separator); }

std::string RegionalCellText(std::string_view text, char separator) {
  double value = 0;
  bool overflow = false;
  // Only text that converts as a number is changed: "0.077" becomes "0,077", while words keep
  // their points.
  if (separator == '.' || !TryTextToReal(text, '.', value, overflow)) return std::string(text);
  std::string shown(text);
  for (char& c : shown)
    if (c == '.') c = separator;
  return shown;
}

}  // namespace kerunda
