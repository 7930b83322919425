/*
 * Fills the Czech sentences shown around the main form with the typed text, file name or limit
 * they speak of. Nearly all go through one helper that sets a value between two fixed pieces, so
 * the opening „ stands in the first piece and the closing “ in the last.
 */
#include "messages/windows.h"

namespace kerunda::messages {

namespace {

// The full length is reserved first, so the three appends need no further allocation.
std::string Join(std::string_view a, std::string_view b, std::string_view c) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

}  // namespace

std::string EntryNotANumber(std::string_view typed) { return Join("„", typed, "“ není číslo."); }

std::string EntryNotANumberNorAuto(std::string_view typed) {
  return Join("„", typed, "“ není číslo ani auto.");
}

std::string EntryOutOfRange(std::string_view typed) {
  return Join("„", typed, "“ je mimo rozsah čísel.");
}

std::string EntryNotReadByTable(std::string_view cell) {
  return Join("„", cell, "“ tabulka nepřečte: po prvním výpočtu čte čísla s desetinnou tečkou.");
}

std::string EntryNotAWholeNumber(std::string_view typed) {
  return Join("„", typed, "“ není celé číslo.");
}

std::string RowProblem(int row, std::string_view name, std::string_view reason) {
  // The reason is added after the join, which takes three pieces only. Row 5 named "Hmotnost
  // dvojkolí" gives "Řádek 5 (Hmotnost dvojkolí): " and then the reason.
  return Join("Řádek " + std::to_string(row) + " (", name, "): ") + std::string(reason);
}

std::string EntryNotReadByTableComma(std::string_view cell) {
  return Join("„", cell, "“ tabulka nepřečte: do prvního výpočtu čte čísla s desetinnou čárkou.");
}

std::string Quoted(std::string_view name) { return Join("„", name, "“"); }

std::string EntryOutsideRange(std::string_view range) {
  return Join("Mimo platný rozsah ", range, ".");
}

std::string ReplaceForcedExtension(std::string_view file_name) {
  return Join("Soubor „", file_name, "“ již existuje. Chcete ho nahradit?");
}

std::string ResultsOfAnotherDesign(std::string_view file_name) {
  // A table in no file has no name to show, so the brackets go as well.
  if (file_name.empty()) return "Výsledky patří k jinému návrhu, než je v tabulce";
  return Join("Výsledky patří k jinému návrhu (", file_name, "), než je v tabulce");
}

std::string AboveLimit(std::string_view limit) { return Join("Překračuje mez ", limit, "."); }

std::string BelowLimit(std::string_view limit) { return Join("Je pod mezí ", limit, "."); }

}  // namespace kerunda::messages
