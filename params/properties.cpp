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
    {"projekt", text::kPropertyProject, TPage::Document, KERUNDA_MEMBER(project)},
    {"cislo_vykresu", text::kPropertyDrawing, TPage::Document, KERUNDA_MEMBER(drawing_number)},
    {"vypracoval", text::kPropertyAuthor, TPage::Document, KERUNDA_MEMBER(author)},
    {"kontroloval", text::kPropertyChecker, TPage::Document, KERUNDA_MEMBER(checker)},
    {"schvalil", text::kPropertyApprover, TPage::Document, KERUNDA_MEMBER(approver)},
    {"revize", text::kPropertyRevision, TPage::Document, KERUNDA_MEMBER(revision)},
    {"material", text::kPropertyMaterial, TPage::Document, KERUNDA_MEMBER(material)},
    {"tolerance", text::kPropertyTolerance, TPage::Production, KERUNDA_MEMBER(tolerance)},
    {"povrchova_ochrana", text::kPropertySurface, TPage::Production, KERUNDA_MEMBER(surface_protection)},
    {"kulickovani", text::kPropertyShotPeening, TPage::Production, KERUNDA_MEMBER(shot_peening)},
    {"tvrdost", text::kPropertyHardness, TPage::Production, KERUNDA_MEMBER(hardness)},
    {"predlisovani", text::kPropertyPresetting, TPage::Production, KERUNDA_MEMBER(presetting)},
    {"zkouska_trhlin", text::kPropertyCrackTest, TPage::Production, KERUNDA_MEMBER(crack_test)},
    {"trideni", text::kPropertySorting, TPage::Production, KERUNDA_MEMBER(sorting)},
    {"cislo_dilu_sek_vnejsi", text::kPropertyPartSekOuter, TPage::Production, KERUNDA_MEMBER(part_number[0])},
    {"cislo_dilu_sek_vnitrni", text::kPropertyPartSekInner, TPage::Production, KERUNDA_MEMBER(part_number[1])},
    {"cislo_dilu_prim_vnejsi", text::kPropertyPartPrimOuter, TPage::Production, KERUNDA_MEMBER(part_number[2])},
    {"cislo_dilu_prim_vnitrni", text::kPropertyPartPrimInner, TPage::Production, KERUNDA_MEMBER(part_number[3])},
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
