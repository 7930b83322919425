/*
 * Puts together the study window's Czech captions and errors that depend on a value.
 */
#include "messages/studywindow.h"

namespace kerunda::messages {

// Axes count from 0 in the code and from 1 on screen: axis 0 gives "1. parametr".
std::string StudyAxisCaption(std::size_t axis) { return std::to_string(axis + 1) + ". parametr"; }

std::string StudyNoRankedPicture(std::string_view variants, std::string_view cells) {
  return std::string("Studie nad ").append(variants).append(
      " variant si pamatuje jen nejlepší řádky: obrázkem je jen mapa dvou parametrů do ")
      .append(cells).append(" buněk.");
}

std::string WithUnit(std::string_view name, std::string_view unit) {
  std::string out(name);
  // Without a unit the empty brackets are left out too.
  if (!unit.empty()) out.append(" [").append(unit).append("]");
  return out;
}

std::string StudyFieldError(std::string_view key, std::string_view field, std::string_view error) {
  std::string out(key);
  out.append(", ").append(field).append(": ").append(error);
  return out;
}

}  // namespace kerunda::messages
