// Rounding, number texts and the conversions of typed parameter values.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "messages/errors.h"
#include "calc/numbers.h"
#include "tests/rows.h"

using namespace kerunda;

namespace {

// The rows print by their names here too, outside the namespace kerunda.
using rows::PrintTo;

struct HalfEvenCase {
  const char* what;
  long double x, expected;
};

// Ties go to the even neighbour on both sides of zero, while 2.4999999 and 2.5000001 show that
// only an exact half counts as a tie. 1e20 has no fraction bits left and is also beyond a 64-bit
// integer, so it has to come back unchanged.
const HalfEvenCase kHalfEvenCases[] = {
    {"2.5 down to 2", 2.5L, 2},
    {"3.5 up to 4", 3.5L, 4},
    {"minus 2.5 up to minus 2", -2.5L, -2},
    {"minus 3.5 down to minus 4", -3.5L, -4},
    {"a half down to 0", 0.5L, 0},
    {"1.5 up to 2", 1.5L, 2},
    {"just below a half", 2.4999999L, 2},
    {"just above a half", 2.5000001L, 3},
    {"minus 0.4", -0.4L, 0},
    {"a large tie down", 123456.5L, 123456},
    {"a large tie up", 123457.5L, 123458},
    {"zero", 0, 0},
    {"beyond the fractions", 1e20L, 1e20L},
};

class HalfEven : public ::testing::TestWithParam<HalfEvenCase> {};

// This comparison takes -0.0 and 0 as equal, so the row for minus 0.4 says nothing about the sign
// of its zero; the next test looks at that.
TEST_P(HalfEven, TiesGoToTheEvenNeighbour) { EXPECT_EQ(RoundHalfEven(GetParam().x), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(RoundHalfEven, HalfEven, ::testing::ValuesIn(kHalfEvenCases), TRowByWhat());

TEST(RoundHalfEven, SmallNegativesKeepTheirSign) {
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4L)));
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5L)));
}

// The number is divided by a factor f, rounded half to even and multiplied by f again. For three
// decimals f is 0.001, so 0.0025 gives 2.5, then 2, then 0.002, while 0.0035 gives 3.5, then 4,
// then 0.004.
TEST(RoundToDecimals, UsesTheDoubleNearestToTheDecimalFactor) {
  // 0.0025 and 0.0035 are not exact doubles; the quotient by the double
  // 0.001 lands on the half and goes to the even thousandth.
  EXPECT_EQ(RoundToDecimals(0.0025, 3), 0.002);
  EXPECT_EQ(RoundToDecimals(0.0035, 3), 0.004);
  // The quotient is a hair below 232 and rounds to it, so the noise in the last digits of the
  // double goes away.
  EXPECT_EQ(RoundToDecimals(0.23199999999999998, 3), 0.232);
  EXPECT_EQ(RoundToDecimals(57.92119, 2), 57.92);
  EXPECT_EQ(RoundToDecimals(-1.2345, 3), -1.234);  // -1.2345 is a hair above the half
  EXPECT_EQ(RoundToDecimals(0, 3), 0);
  // Whole hundreds: f is 100.
  EXPECT_EQ(RoundToDecimals(1234.5678, -2), 1200);
  // 1250 / 100 is exactly 12.5, a tie that goes to the even 12; rounding halves up would give
  // 1300.
  EXPECT_EQ(RoundToDecimals(1250, -2), 1200);
}

// Every int is taken as a number of decimals, even beyond the doubles.
std::string DecimalsName(const ::testing::TestParamInfo<int>& row) {
  if (row.param == std::numeric_limits<int>::max()) return "the_greatest_int";
  // This has to return before the negation below, because the least int has no positive
  // counterpart and negating it would overflow.
  if (row.param == std::numeric_limits<int>::min()) return "the_least_int";
  // Names of parameterized tests may hold only letters, digits and underscores, so the minus sign
  // is spelled out.
  return row.param < 0 ? "minus_" + std::to_string(-row.param) : std::to_string(row.param);
}

// More decimals than a double holds: x as it is.
class BeyondTheDecimals : public ::testing::TestWithParam<int> {};

// For 324 decimals the factor would be 1e-324, which is zero as a double, so there is nothing to
// divide by. Even 5e-324, the least positive double, has to survive unchanged.
TEST_P(BeyondTheDecimals, LeaveXAsItIs) {
  const int n = GetParam();
  EXPECT_EQ(RoundToDecimals(1234.5678, n), 1234.5678);
  EXPECT_EQ(RoundToDecimals(5e-324, n), 5e-324);
}

INSTANTIATE_TEST_SUITE_P(RoundToDecimals, BeyondTheDecimals,
                         ::testing::Values(324, 400, std::numeric_limits<int>::max()), DecimalsName);

// A unit above the largest double: zero of x's sign. -INT_MIN has no int.
class BeyondTheDoubles : public ::testing::TestWithParam<int> {};

// From -309 on the unit is at least 1e309, beyond the greatest double of about 1.8e308. Every
// finite double is then less than half a unit and rounds to zero. The sign needs signbit, since
// -0.0 equals 0, and a NaN must stay a NaN instead of becoming zero too.
TEST_P(BeyondTheDoubles, GiveZeroOfTheSign) {
  const int n = GetParam();
  EXPECT_EQ(RoundToDecimals(1234.5678, n), 0);
  EXPECT_TRUE(std::signbit(RoundToDecimals(-1.7e308, n)));
  EXPECT_TRUE(std::isnan(RoundToDecimals(std::numeric_limits<double>::quiet_NaN(), n)));
}

INSTANTIATE_TEST_SUITE_P(RoundToDecimals, BeyondTheDoubles,
                         ::testing::Values(-309, -400, std::numeric_limits<int>::min()), DecimalsName);

// 1e308 is still a double, so the ordinary path applies: 1e308 / 1e308 is 1 and comes back as
// 1e308, while 4e307 / 1e308 is 0.4 and rounds to 0.
TEST(RoundToDecimals, TheLastFactorsThatAreDoublesStillRound) {
  EXPECT_EQ(RoundToDecimals(1e308, -308), 1e308);
  EXPECT_EQ(RoundToDecimals(4e307, -308), 0);
}

struct FormatCase {
  const char* what;
  // Literals without an L are doubles first and widen exactly, so 0.1 arrives with the error of
  // its double and only the limit of fifteen digits hides it.
  long double x;
  const char* text;
};

// Numbers from 0.0001 up to fifteen whole digits are written plainly, and the rows outside that
// range with an E. Trailing zeros are dropped, the exponent has neither a plus nor padding, and
// minus zero loses its sign. Rounding comes before the choice of digits: 0.9999999999999999
// carries into 1, and 123456789012345678 keeps 1.23456789012346 because the 15th digit, 5, is
// followed by 678.
const FormatCase kFormatCases[] = {
    {"a whole number", 78, "78"},
    {"two thirds", 2.0 / 3.0, "0.666666666666667"},
    {"a ten thousandth", 0.0001, "0.0001"},
    {"below a ten thousandth", 0.00005, "5E-5"},
    {"digits below a ten thousandth", 0.00001234, "1.234E-5"},
    {"sixteen digits", 1e15, "1E15"},
    {"fifteen nines", 999999999999999.0, "999999999999999"},
    {"zero", 0, "0"},
    {"minus zero", -0.0, "0"},
    {"a quarter", 0.25, "0.25"},
    {"two", 2.0, "2"},
    {"a negative number", -1.5, "-1.5"},
    {"a tenth", 0.1, "0.1"},
    {"the 16th digit rounds the 15th up", 0.23199999999999998, "0.232"},
    {"eighteen digits", 123456789012345678.0, "1.23456789012346E17"},
    {"a carry through all digits", 0.9999999999999999, "1"},
    {"a small power", 1e-10, "1E-10"},
    {"a large negative number", -2.5e20, "-2.5E20"},
    {"an extended number", 1.5L, "1.5"},
    {"the greatest double", 1.7976931348623157e308, "1.79769313486232E308"},
};

class NumberText : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberText, FifteenSignificantDigitsAndTheTwoNotations) {
  EXPECT_EQ(FormatNumber(GetParam().x, '.'), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(FormatNumber, NumberText, ::testing::ValuesIn(kFormatCases), TRowByWhat());

TEST(FormatNumber, WritesTheGivenSeparatorWhateverTheCLocale) {
  // printf would write a comma here.
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr)
    GTEST_SKIP() << "no cs_CZ.UTF-8 locale on this system (scripts/setup.sh makes it)";
  // Makes sure the locale really writes a comma; otherwise the expectations below would pass
  // without proving anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FormatNumber(0.232, '.'), "0.232");
  EXPECT_EQ(FormatNumber(1.234e-5, ','), "1,234E-5");
  EXPECT_EQ(FormatNumber(2.5L), "2.5");  // results are always written with "."
  // The C locale belongs to the whole process, so it is set back for the tests that run after this
  // one.
  std::setlocale(LC_ALL, "C");
}

struct RealTextCase {
  const char* what;
  const char* text;
  char sep;
  double value;
};

// Values are compared exactly, without a tolerance. Digits may be missing on one side of the
// separator, and blanks are allowed at both ends. A text too small for a double becomes 0, whereas
// one too large is an error, as kOverflowTexts shows.
const RealTextCase kRealTextCases[] = {
    {"a whole number", "78", '.', 78},
    {"a full stop", "160.5", '.', 160.5},
    {"a decimal comma", "160,5", ',', 160.5},
    {"nothing after the stop", "5.", '.', 5},
    {"nothing before the stop", ".5", '.', 0.5},
    {"blanks around", "  1.5  ", '.', 1.5},
    {"a plus", "+3", '.', 3},
    {"a minus", "-3.25", '.', -3.25},
    {"an exponent", "1e5", '.', 1e5},
    {"a negative exponent", "1E-5", '.', 1e-5},
    {"an exponent with a plus", "2.5e+3", '.', 2500},
    {"a tenth rounded once", "0.1", '.', 0.1},  // straight from the decimal text
    {"the least normal double", "2.2250738585072011e-308", '.', 2.2250738585072011e-308},
    {"an underflow", "1e-400", '.', 0},  // no error
    {"leading zeros", "000229", '.', 229},
};

class RealText : public ::testing::TestWithParam<RealTextCase> {};

TEST_P(RealText, IsAccepted) { EXPECT_EQ(TextToReal(GetParam().text, GetParam().sep), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(TextToReal, RealText, ::testing::ValuesIn(kRealTextCases), TRowByWhat());

// Shared by the rejected real texts, the overflowing ones and the rejected whole numbers. The
// expected message is not in the row but in the test that reads it.
struct BadTextCase {
  const char* what;
  const char* text;
};

// The whole text has to be a decimal number with at least one digit, and an exponent needs digits
// of its own. strtod alone would be too lenient: it takes hexadecimal, inf, nan and a leading tab,
// and it stops quietly at the x of 16x. Only blanks may surround the number, not tabs.
const BadTextCase kBadRealTexts[] = {
    {"nothing", ""},
    {"a blank", " "},
    {"a full stop alone", "."},
    {"letters", "abc"},
    {"a letter after digits", "16x"},
    {"a comma", "1,5"},
    {"two full stops", "1.5.2"},
    {"an exponent alone", "e5"},
    {"an exponent without digits", "1e"},
    {"an exponent sign without digits", "1e+"},
    {"hexadecimal", "0x10"},
    {"infinity", "inf"},
    {"not a number", "nan"},
    {"a blank between digits", "1 5"},
    {"two minus signs", "--1"},
    {"a tab after", "1.5\t"},
    {"a tab before", "\t1"},
};

class BadRealText : public ::testing::TestWithParam<BadTextCase> {};

// The message quotes the text as it was passed in, not a trimmed copy, so a single blank is
// reported as ' ' between the quotes.
TEST_P(BadRealText, IsRejectedWithTheCellText) {
  const char* text = GetParam().text;
  try {
    TextToReal(text, '.');
    ADD_FAILURE() << "accepted '" << text << "'";
  } catch (const TKerundaError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(TextToReal, BadRealText, ::testing::ValuesIn(kBadRealTexts), TRowByWhat());

TEST(TextToReal, WithADecimalCommaTheFullStopIsForeign) {
  EXPECT_THROW(TextToReal("160.5", ','), TKerundaError);
}

// These texts are well formed, so they get the overflow message instead of the one for an invalid
// number. The last exponent does not fit an int either; it must not wrap round to a small power
// and be accepted.
const BadTextCase kOverflowTexts[] = {
    {"beyond the greatest double", "1e400"},
    {"beyond the least double", "-1e309"},
    {"an exponent beyond the ints", "1e99999999999999999999"},
};

class OverflowText : public ::testing::TestWithParam<BadTextCase> {};

TEST_P(OverflowText, BeyondTheDoubleRangeIsAnOverflow) {
  try {
    TextToReal(GetParam().text, '.');
    ADD_FAILURE() << GetParam().text;
  } catch (const TKerundaError& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
}

INSTANTIATE_TEST_SUITE_P(TextToReal, OverflowText, ::testing::ValuesIn(kOverflowTexts), TRowByWhat());

TEST(TextToReal, FollowsTheGivenSeparator) {
  EXPECT_EQ(TextToReal("160,5", ','), 160.5);
  EXPECT_THROW(TextToReal("160.5", ','), TKerundaError);
}

struct IntTextCase {
  const char* what;
  const char* text;
  std::int32_t value;
};

// A blank may stand before the number but not after it, unlike in TextToReal. The twenty
// characters of the last row still make 42, so the length of a text says nothing about its range.
const IntTextCase kIntTextCases[] = {
    {"a number", "229", 229},
    {"a blank before", " 229", 229},
    {"a plus", "+5", 5},
    {"a minus", "-17", -17},
    {"zero", "0", 0},
    {"the greatest", "2147483647", 2147483647},
    {"the least", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"many leading zeros", "00000000000000000042", 42},
};

class IntText : public ::testing::TestWithParam<IntTextCase> {};

TEST_P(IntText, IsAThirtyTwoBitWholeNumber) { EXPECT_EQ(TextToInt(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(TextToInt, IntText, ::testing::ValuesIn(kIntTextCases), TRowByWhat());

// Both limits are tested one step outside the range. Twenty nines exceed even 64 bits, so a
// wrapped intermediate value must not slip through as a valid number.
const BadTextCase kBadIntTexts[] = {
    {"nothing", ""},
    {"a blank", " "},
    {"a blank after", "229 "},
    {"a fraction", "229.5"},
    {"beyond the greatest", "2147483648"},
    {"beyond the least", "-2147483649"},
    {"twenty digits", "99999999999999999999"},
    {"hexadecimal", "0x10"},
    {"a dollar sign", "$10"},
    {"an exponent", "1e3"},
    {"a plus alone", "+"},
    {"a minus alone", "-"},
    {"a blank between digits", "2 29"},
    {"letters", "abc"},
};

class BadIntText : public ::testing::TestWithParam<BadTextCase> {};

// A number out of range gets this same message; there is no separate overflow text as there is for
// reals.
TEST_P(BadIntText, IsRejectedWithTheCellText) {
  const char* text = GetParam().text;
  try {
    TextToInt(text);
    ADD_FAILURE() << "accepted '" << text << "'";
  } catch (const TKerundaError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
  }
}

INSTANTIATE_TEST_SUITE_P(TextToInt, BadIntText, ::testing::ValuesIn(kBadIntTexts), TRowByWhat());

// The last character decides, by its code. Letters and digits lie above '.', so a full stop is
// added; ')' and '-' lie below it and '.' is equal to it, so those texts stay as they are. An
// empty text has no last character and stays empty.
TEST(ErrorBoxText, FullStopOnlyAfterCharactersAboveTheFullStop) {
  EXPECT_EQ(ErrorBoxText("Floating point division by zero"), "Floating point division by zero.");
  EXPECT_EQ(ErrorBoxText("'16x' is not a valid floating point value"),
            "'16x' is not a valid floating point value.");
  EXPECT_EQ(ErrorBoxText("List index out of bounds (3)"), "List index out of bounds (3)");
  EXPECT_EQ(ErrorBoxText("Done."), "Done.");
  EXPECT_EQ(ErrorBoxText("I/O error 32"), "I/O error 32.");
  EXPECT_EQ(ErrorBoxText("ends with a dash -"), "ends with a dash -");  // '-' is below '.'
  EXPECT_EQ(ErrorBoxText(""), "");
}

TEST(RegionalDecimalSeparator, ReadsTheLocaleOfTheEnvironment) {
  const char* saved = std::getenv("LC_ALL");
  // The value is copied at once because setenv may invalidate the pointer from getenv. Afterwards
  // the pointer serves only to tell whether the variable was set.
  std::string saved_value = saved ? saved : "";
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(RegionalDecimalSeparator(), ',');
  // The environment has to be read again on each call; a separator kept from the first call would
  // still be the comma.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(RegionalDecimalSeparator(), '.');
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // an unknown locale falls back to "."
  EXPECT_EQ(RegionalDecimalSeparator(), '.');
  // A variable that was not set is removed again instead of being left empty, so later tests see
  // the environment as it was.
  if (saved) setenv("LC_ALL", saved_value.c_str(), 1); else unsetenv("LC_ALL");
}

}  // namespace
