#include "params/properties.h"

#include "messages/report.h"
#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

namespace {

using TPage = TPropertyPage;

}  // namespace

// The member of each row, as a function: the part numbers are elements of
// one array, which a pointer to member cannot name.
#define KERUNDA_MEMBER(expr) [](TDesignProperties& p) -> std::string& { return p.expr; }

const std::array<TPropertyRow, 18> kPropertyRows = {{
    {"projekt", messages::kPropertyProject, TPage::Document, KERUNDA_MEMBER(project)},
    {"cislo_vykresu", messages::kPropertyDrawing, TPage::Document, KERUNDA_MEMBER(drawing_number)},
    {"vypracoval", messages::kPropertyAuthor, TPage::Document, KERUNDA_MEMBER(author)},
    {"kontroloval", messages::kPropertyChecker, TPage::Document, KERUNDA_MEMBER(checker)},
    {"schvalil", messages::kPropertyApprover, TPage::Document, KERUNDA_MEMBER(approver)},
    {"revize", messages::kPropertyRevision, TPage::Document, KERUNDA_MEMBER(revision)},
    {"material", messages::kPropertyMaterial, TPage::Document, KERUNDA_MEMBER(material)},
    {"tolerance", messages::kPropertyTolerance, TPage::Production, KERUNDA_MEMBER(tolerance)},
    {"povrchova_ochrana", messages::kPropertySurface, TPage::Production, KERUNDA_MEMBER(surface_protection)},
    {"kulickovani", messages::kPropertyShotPeening, TPage::Production, KERUNDA_MEMBER(shot_peening)},
    {"tvrdost", messages::kPropertyHardness, TPage::Production, KERUNDA_MEMBER(hardness)},
    {"predlisovani", messages::kPropertyPresetting, TPage::Production, KERUNDA_MEMBER(presetting)},
    {"zkouska_trhlin", messages::kPropertyCrackTest, TPage::Production, KERUNDA_MEMBER(crack_test)},
    {"trideni", messages::kPropertySorting, TPage::Production, KERUNDA_MEMBER(sorting)},
    {"cislo_dilu_sek_vnejsi", messages::kPropertyPartSekOuter, TPage::Production, KERUNDA_MEMBER(part_number[0])},
    {"cislo_dilu_sek_vnitrni", messages::kPropertyPartSekInner, TPage::Production, KERUNDA_MEMBER(part_number[1])},
    {"cislo_dilu_prim_vnejsi", messages::kPropertyPartPrimOuter, TPage::Production, KERUNDA_MEMBER(part_number[2])},
    {"cislo_dilu_prim_vnitrni", messages::kPropertyPartPrimInner, TPage::Production, KERUNDA_MEMBER(part_number[3])},
}};

#undef KERUNDA_MEMBER

bool IsPropertyKey(const std::string& key) {
  for (const TPropertyRow& row : kPropertyRows)
    if (key == row.key) return true;
  return false;
}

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
    if (line < lines.size()) row.member(properties) = LineValue(lines[line]);
  }
  return properties;
}

bool WriteDesignProperties(std::vector<std::string>& lines, const TDesignProperties& properties) {
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  for (const TPropertyRow& row : kPropertyRows) {
    const std::string value = OneLine(row.Of(properties));
    const std::size_t line = RowLine(lines, row);
    if (line < lines.size())
      lines[line] = LineWithValue(lines[line], value);
    else if (!value.empty())
      lines.push_back(std::string(row.key) + "=" + value);
  }
  return true;
}

}  // namespace kerunda
