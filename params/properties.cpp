/*
 * Ties each free-text property to a key, a dialog page and a member of TDesignProperties, and
 * moves the texts between that struct and the table's optional rows. Reading and writing both
 * locate all rows first through RowLines and then go through kPropertyRows by the same index.
 * DifferBeyondProperties walks two tables side by side and passes over property rows, so only
 * other differences count.
 */
#include "params/properties.h"

#include "messages/report.h"
#include "params/rows.h"
#include "params/settingrows.h"
#include "params/table.h"

namespace kerunda {

namespace {

using TPage = TPropertyPage;

}  // namespace

// The member of each row, as a function: the part numbers are elements of
// one array, which a pointer to member cannot name.
#define KERUNDA_MEMBER(expr) [](TDesignProperties& p) -> std::string& { return p.expr; }

// The order matters beyond display: RowLines returns its lines in this order, and missing rows are
// appended to a table in it. The count 18 is repeated in the header's declaration and must change
// with it.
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

// The 0-based line of every property's row after the 14th, in
// kPropertyRows order: found in one walk over the table.
std::vector<std::optional<std::size_t>> RowLines(const TTableLines& lines) {
  std::vector<std::string_view> keys;
  for (const TPropertyRow& row : kPropertyRows) keys.emplace_back(row.key);
  return SettingRowLines(lines, keys);
}

// Each break character is replaced on its own, so "\r\n" becomes two spaces and the length stays
// the same.
std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

// Only an exact key before the first "=" counts. A line without "=" is no property row and
// therefore takes part in the comparison.
bool IsPropertyRow(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = line.substr(0, eq);
  for (const TPropertyRow& row : kPropertyRows)
    if (key == row.key) return true;
  return false;
}

}  // namespace

// Property rows are skipped in each table independently, so their number and place don't matter:
// "projekt=A", "koeficient=wahl" after row 14 equals a lone "koeficient=wahl" there. The first 14
// lines are compared whatever their key, because they are read by position.
bool DifferBeyondProperties(const TTableLines& a, const TTableLines& b) {
  auto i = a.begin();
  auto j = b.begin();
  const std::size_t rows = kParameterRows;
  for (;;) {
    while (i.index() < a.size() && i.index() >= rows && IsPropertyRow(*i)) ++i;
    while (j.index() < b.size() && j.index() >= rows && IsPropertyRow(*j)) ++j;
    // Tested after the skipping, so trailing property rows don't count as a difference. The tables
    // agree only when both ran out together.
    if (i.index() == a.size() || j.index() == b.size()) return i.index() != a.size() || j.index() != b.size();
    if (*i != *j) return true;
    ++i;
    ++j;
  }
}

TDesignProperties ReadDesignProperties(const TTableLines& lines) {
  TDesignProperties properties;
  const std::vector<std::optional<std::size_t>> found = RowLines(lines);
  for (std::size_t r = 0; r < kPropertyRows.size(); ++r)
    if (found[r]) kPropertyRows[r].member(properties) = LineValue(lines[*found[r]]);
  return properties;
}

bool WriteDesignProperties(TTableLines& lines, const TDesignProperties& properties) {
  if (lines.size() < static_cast<std::size_t>(kParameterRows)) return false;
  // The line numbers found here hold for the whole loop, since it only replaces lines in place or
  // appends behind them.
  const std::vector<std::optional<std::size_t>> found = RowLines(lines);
  for (std::size_t r = 0; r < kPropertyRows.size(); ++r) {
    const TPropertyRow& row = kPropertyRows[r];
    const std::string value = OneLine(row.Of(properties));
    // An existing row takes an empty value too, otherwise clearing a property would leave its old
    // text in the table.
    if (found[r])
      lines.Set(*found[r], LineWithValue(lines[*found[r]], value));
    else if (!value.empty())
      lines.push_back(std::string(row.key) + "=" + value);
  }
  return true;
}

}  // namespace kerunda
