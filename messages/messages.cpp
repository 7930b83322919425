#include "messages/messages.h"

namespace kerunda::text {

namespace {

std::string Join(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}, std::string_view e = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
  out.append(a).append(b).append(c).append(d).append(e);
  return out;
}

constexpr std::string_view kChangedTail = " mm. Nová hodnota: ";

}  // namespace

std::string NotValidFloat(std::string_view cell) {
  return Join("'", cell, "' is not a valid floating point value");
}

std::string NotValidInteger(std::string_view cell) {
  return Join("'", cell, "' is not a valid integer value");
}

std::string ListIndexOutOfBounds(long index) {
  return Join("List index out of bounds (", std::to_string(index), ")");
}

std::string CannotOpenFile(std::string_view full_path, std::string_view description) {
  return Join("Cannot open file \"", full_path, "\". ", description);
}

std::string CannotCreateFile(std::string_view full_path, std::string_view description) {
  return Join("Cannot create file \"", full_path, "\". ", description);
}

std::string CannotReadStandardInput(std::string_view description) {
  return Join("Cannot read standard input. ", description);
}

std::string CannotConvertTime(long long seconds, std::string_view description) {
  return Join("Cannot convert the time ", std::to_string(seconds), " to a local date. ", description);
}

std::string IoError(int io_code) {
  switch (io_code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(io_code);
  }
}

std::string PrimaryDiameterChanged(std::string_view typed, std::string_view now) {
  return Join(
      "Byl změněn zadaný průměr vnější pružiny v primárním vypružení, aby vyhověl poměr tuhostí "
      "jednotlivých stupňů vypružení! Původní hodnota: ",
      typed, kChangedTail, now, " mm.");
}

std::string SecondaryDiameterChanged(std::string_view typed, std::string_view now) {
  return Join(
      "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
      "jednotlivých stupňů vypružení! Původní hodnota: ",
      typed, kChangedTail, now, " mm.");
}

std::string AboutText(std::string_view version) {
  return Join("Kerunda ", version,
              "\n\nNávrh vertikálního vypružení osobního železničního vozu: "
              "duplexní šroubové pružiny primárního a sekundárního stupně.\n\n"
              "Licence: proprietární software, všechna práva vyhrazena.");
}

std::string ReportPage(int page, int pages) {
  return Join("Strana ", std::to_string(page), " z ", std::to_string(pages));
}

}  // namespace kerunda::text
