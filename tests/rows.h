#pragma once
// Table tests: each row is a test of its own, named by the row, so that a
// failing row can be run alone (--gtest_filter='*/Suite.Test/row_name') and
// ctest lists it by that name.

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kerunda {

// Google Test takes letters, digits and underscores: every other run of
// characters (spaces, signs, letters beyond ASCII) becomes one underscore.
inline std::string RowName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char ch : text) {
    const bool word = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!word) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += ch;
  }
  return name.empty() ? std::string("row") : name;
}

// The name generator of a table whose rows carry their `name`.
struct TRowByName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return RowName(row.param.name);
  }
};

// ... or their `what`.
struct TRowByWhat {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& row) const {
    return RowName(row.param.what);
  }
};

// A row prints as its name where Google Test shows the parameter (the test
// list, a failure), not as the bytes of its record.
namespace rows {

template <class Case>
  requires requires(const Case& row) {
    { row.name } -> std::convertible_to<std::string_view>;
  }
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.name;
}

template <class Case>
  requires requires(const Case& row) {
    { row.what } -> std::convertible_to<std::string_view>;
  }
void PrintTo(const Case& row, std::ostream* out) {
  *out << row.what;
}

}  // namespace rows

// The tables live in the tests' unnamed namespaces, where Google Test's
// lookup of PrintTo finds these.
namespace {
using rows::PrintTo;
}  // namespace

namespace testing {
namespace {
using rows::PrintTo;
}  // namespace
}  // namespace testing

}  // namespace kerunda
