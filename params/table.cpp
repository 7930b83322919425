#include "table.h"

#include "errors.h"
#include "numbers.h"

namespace kerunda {

std::vector<std::string> DefaultParameterLines() {
  return {
      "sezeni=78",
      "stani=62",
      "m_prazdna_skrin_bez_sek=14000",
      "m_cel_podvozek=6500",
      "m_dvojkoli=1100",
      "max_v=160",
      "prim_n_pruzin=4",
      "sek_n_pruzin=4",
      "prim_l1=180",
      "sek_l1=300",
      "prim_d=229",
      "sek_d=250",
      "naprav=2",
      "m_h2o=400",
  };
}

std::string LineKey(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return {};
  return line.substr(0, eq);
}

std::string LineValue(const std::string& line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string::npos) return line;
  return line.substr(eq + 1);
}

std::string LineWithValue(const std::string& line, const std::string& value) {
  return LineKey(line) + "=" + value;
}

const std::vector<std::string>& CoefficientItems() {
  static const std::vector<std::string> items = {
      "žádný",
      "podle Wahla",
      "podle Sopwitha",
      "podle UIC",
  };
  return items;
}

namespace {

// The value cell of table row `row` (1-based). An empty table reads as empty
// cells; a table that has some lines but not this one has no such row.
std::string ValueCell(const std::vector<std::string>& lines, int row) {
  if (lines.empty()) return {};
  const std::size_t index = static_cast<std::size_t>(row - 1);
  if (index >= lines.size()) throw KerundaError(ListIndexOutOfBoundsText(static_cast<long>(lines.size())));
  return LineValue(lines[index]);
}

}  // namespace

void ReadInputs(const std::vector<std::string>& lines, int selected_item, TSuspensionDesign& s) {
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;

  // Rows by position, each stored as soon as it converts: the key is never
  // looked at, so a file with its lines in another order feeds the inputs of
  // the rows its values land in.
  double* const reals_1_to_8[] = {
      &s.sezeni,       &s.stani,      &s.m_prazdna_skrin_bez_sek, &s.m_cel_podvozek,
      &s.m_dvojkoli,   &s.max_v,      &s.prim_n_pruzin,           &s.sek_n_pruzin,
  };
  int row = 1;
  for (double* field : reals_1_to_8) *field = TextToReal(ValueCell(lines, row++));

  std::int32_t* const integers_9_to_12[] = {&s.prim_l1, &s.sek_l1, &s.prim_d, &s.sek_d};
  for (std::int32_t* field : integers_9_to_12) *field = TextToInt(ValueCell(lines, row++));

  s.naprav = TextToReal(ValueCell(lines, row++));
  s.m_h2o = TextToReal(ValueCell(lines, row++));

  if (selected_item >= cmNone && selected_item <= cmUIC)
    s.coefficient_method = static_cast<TCoefficientMethod>(selected_item);
}

}  // namespace kerunda
