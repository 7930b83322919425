#pragma once
// The design's properties: what the report's title block says about the
// document (project, drawing number, author, checker, approver, revision),
// the springs' material, and what the spring maker must be told beyond the
// geometry (tolerances, surface treatment, testing, load classes, part
// numbers). Free text kept in optional rows after the 14th, so Save and Open
// carry them and older files read them empty; Calculate and Export never
// look past row 14.

#include <array>
#include <string>
#include <vector>

#include "textio/tablelines.h"

namespace kerunda {

struct TDesignProperties {
  std::string project;
  std::string drawing_number;
  std::string author;
  std::string checker;
  std::string revision;
  std::string approver;
  std::string material;  // empty: not given
  // For the maker; each empty when not given.
  std::string tolerance;         // of the test load, "EN 15800 stupeň 2", "±3 %"
  std::string surface_protection;
  std::string shot_peening;
  std::string hardness;
  std::string presetting;
  std::string crack_test;
  std::string sorting;           // load classes and their colour marks
  std::array<std::string, 4> part_number;  // of each spring, in kSprings order

  bool operator==(const TDesignProperties&) const = default;
};

// The dialog's page a row is edited on.
enum class TPropertyPage { Document, Production };

struct TPropertyRow {
  const char* key;   // of its parameter row
  const char* name;  // Czech, for the dialog and the title block
  TPropertyPage page;
  std::string& (*member)(TDesignProperties&);

  const std::string& Of(const TDesignProperties& p) const {
    return member(const_cast<TDesignProperties&>(p));
  }
};

extern const std::array<TPropertyRow, 18> kPropertyRows;

// Whether a parameter row's key is one of the properties: such a row is
// free text that no calculation reads.
bool IsPropertyKey(const std::string& key);

// Each property from the first line after the 14th that has its key; a
// missing row reads as empty. Does not throw.
TDesignProperties ReadDesignProperties(const TTableLines& lines);

// Writes every property into its row: an existing row gets the new value, a
// missing one is appended after the last line unless its value is empty.
// Line breaks in a value become spaces (a row is one line). A table shorter
// than the 14 rows, where an appended line would be read as one of them,
// is left unchanged and gives false.
bool WriteDesignProperties(TTableLines& lines, const TDesignProperties& properties);

// The two tables differ in more than their property rows: the title block
// and the material change no result, so a table edited only there still
// holds the inputs of results calculated before.
bool DifferBeyondProperties(const TTableLines& a, const TTableLines& b);

}  // namespace kerunda
