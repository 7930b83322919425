#include "params/properties.h"

#include "messages/report.h"
#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

const std::array<TPropertyRow, 6> kPropertyRows = {{
    {"projekt", text::kPropertyProject, &TDesignProperties::project},
    {"cislo_vykresu", text::kPropertyDrawing, &TDesignProperties::drawing_number},
    {"vypracoval", text::kPropertyAuthor, &TDesignProperties::author},
    {"kontroloval", text::kPropertyChecker, &TDesignProperties::checker},
    {"revize", text::kPropertyRevision, &TDesignProperties::revision},
    {"material", text::kPropertyMaterial, &TDesignProperties::material},
}};

namespace {

// The 0-based line of a property's row after the 14th, or lines.size().
std::size_t RowLine(const std::vector<std::string>& lines, const TPropertyRow& row) {
  for (std::size_t i = kParameterRows; i < lines.size(); ++i)
    if (LineKey(lines[i]) == row.key) return i;
  return lines.size();
}

std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

bool IsPropertyLine(const std::vector<std::string>& lines, std::size_t i) {
  if (i < static_cast<std::size_t>(kParameterRows)) return false;
  const std::string key = LineKey(lines[i]);
  for (const TPropertyRow& row : kPropertyRows)
    if (key == row.key) return true;
  return false;
}

}  // namespace

bool DifferBeyondProperties(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && IsPropertyLine(a, i)) ++i;
    while (j < b.size() && IsPropertyLine(b, j)) ++j;
    if (i == a.size() || j == b.size()) return i != a.size() || j != b.size();
    if (a[i] != b[j]) return true;
    ++i;
    ++j;
  }
}

TDesignProperties ReadDesignProperties(const std::vector<std::string>& lines) {
  TDesignProperties properties;
  for (const TPropertyRow& row : kPropertyRows) {
    const std::size_t line = RowLine(lines, row);
    if (line < lines.size()) properties.*row.member = LineValue(lines[line]);
  }
  return properties;
}

bool WriteDesignProperties(std::vector<std::string>& lines, const TDesignProperties& properties) {
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  for (const TPropertyRow& row : kPropertyRows) {
    const std::string value = OneLine(properties.*row.member);
    const std::size_t line = RowLine(lines, row);
    if (line < lines.size())
      lines[line] = LineWithValue(lines[line], value);
    else if (!value.empty())
      lines.push_back(std::string(row.key) + "=" + value);
  }
  return true;
}

}  // namespace kerunda
