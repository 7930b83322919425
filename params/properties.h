#pragma once
// The design's properties: what the report's title block says about the
// document (project, drawing number, author, checker, revision) and the
// springs' material for the order sheets. Free text kept in optional rows
// after the 14th, so Save and Open carry them and older files read them
// empty; Calculate and Export never look past row 14.

#include <array>
#include <string>
#include <vector>

namespace kerunda {

struct TDesignProperties {
  std::string project;
  std::string drawing_number;
  std::string author;
  std::string checker;
  std::string revision;
  std::string material;  // empty: not given

  bool operator==(const TDesignProperties&) const = default;
};

struct TPropertyRow {
  const char* key;   // of its parameter row
  const char* name;  // Czech, for the dialog and the title block
  std::string TDesignProperties::*member;
};

extern const std::array<TPropertyRow, 6> kPropertyRows;

// Each property from the first line after the 14th that has its key; a
// missing row reads as empty. Does not throw.
TDesignProperties ReadDesignProperties(const std::vector<std::string>& lines);

// Writes every property into its row: an existing row gets the new value, a
// missing one is appended after the last line unless its value is empty.
// Line breaks in a value become spaces (a row is one line). A table shorter
// than the 14 rows, where an appended line would be read as one of them,
// is left unchanged and gives false.
bool WriteDesignProperties(std::vector<std::string>& lines, const TDesignProperties& properties);

// The two tables differ in more than their property rows: the title block
// and the material change no result, so a table edited only there still
// holds the inputs of results calculated before.
bool DifferBeyondProperties(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace kerunda
