#include "messages/report.h"

namespace kerunda::messages {

std::string SpringTitle(std::string_view stage, std::string_view role) {
  std::string out(stage);
  out += ", ";
  // "Vnější" heads a column; in a sentence it is "vnější pružina".
  std::string lower(role);
  if (lower.rfind("V", 0) == 0) lower[0] = 'v';
  out += lower;
  out += " pružina";
  return out;
}

std::string ReportGeneratedLine(std::string_view moment) { return std::string(kReportGenerated) + std::string(moment); }

}  // namespace kerunda::messages
