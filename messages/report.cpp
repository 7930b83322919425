/*
 * Joins the report's captions and date parts into finished Czech phrases.
 */
#include "messages/report.h"

#include <cstdio>

namespace kerunda::messages {

std::string SpringTitle(std::string_view stage, std::string_view role) {
  std::string out(stage);
  out += ", ";
  // "Vnější" heads a column; in a sentence it is "vnější pružina".
  std::string lower(role);
  // V is one byte, so the letters after it stay intact; an empty role passes unchanged.
  if (lower.rfind("V", 0) == 0) lower[0] = 'v';
  out += lower;
  out += " pružina";
  return out;
}

std::string CzechMoment(const std::tm& t) {
  char buffer[64];
  // tm counts months from 0 and years from 1900: 11 and 126 give "12. 2026".
  std::snprintf(buffer, sizeof buffer, "%d. %d. %d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                t.tm_hour, t.tm_min);
  return buffer;
}

std::string ReportGeneratedLine(std::string_view moment) { return std::string(kReportGenerated) + std::string(moment); }

}  // namespace kerunda::messages
