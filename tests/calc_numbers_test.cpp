// Rounding, number texts and the conversions of typed parameter values.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "messages/errors.h"
#include "calc/numbers.h"

using namespace kerunda;

namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  struct Case { long double x, expected; } cases[] = {
      {2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {0.5L, 0}, {1.5L, 2},
      {2.4999999L, 2}, {2.5000001L, 3}, {-0.4L, 0}, {123456.5L, 123456}, {123457.5L, 123458},
      {0, 0}, {1e20L, 1e20L},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.expected) << static_cast<double>(c.x);
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.4L)));
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5L)));
}

TEST(RoundToDecimals, UsesTheDoubleNearestToTheDecimalFactor) {
  // 0.0025 and 0.0035 are not exact doubles; the quotient by the double
  // 0.001 lands on the half and goes to the even thousandth.
  EXPECT_EQ(RoundToDecimals(0.0025, 3), 0.002);
  EXPECT_EQ(RoundToDecimals(0.0035, 3), 0.004);
  EXPECT_EQ(RoundToDecimals(0.23199999999999998, 3), 0.232);
  EXPECT_EQ(RoundToDecimals(57.92119, 2), 57.92);
  EXPECT_EQ(RoundToDecimals(-1.2345, 3), -1.234);  // -1.2345 is a hair above the half
  EXPECT_EQ(RoundToDecimals(0, 3), 0);
  // Whole hundreds: f is 100.
  EXPECT_EQ(RoundToDecimals(1234.5678, -2), 1200);
  EXPECT_EQ(RoundToDecimals(1250, -2), 1200);
}

TEST(RoundToDecimals, EveryIntIsTakenEvenBeyondTheDoubles) {
  const int most = std::numeric_limits<int>::max();
  const int least = std::numeric_limits<int>::min();
  // More decimals than a double holds: x as it is.
  for (const int n : {324, 400, most}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(RoundToDecimals(1234.5678, n), 1234.5678);
    EXPECT_EQ(RoundToDecimals(5e-324, n), 5e-324);
  }
  // A unit above the largest double: zero of x's sign. -INT_MIN has no int.
  for (const int n : {-309, -400, least}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(RoundToDecimals(1234.5678, n), 0);
    EXPECT_TRUE(std::signbit(RoundToDecimals(-1.7e308, n)));
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::numeric_limits<double>::quiet_NaN(), n)));
  }
  // The last factors that are doubles still round.
  EXPECT_EQ(RoundToDecimals(1e308, -308), 1e308);
  EXPECT_EQ(RoundToDecimals(4e307, -308), 0);
}

TEST(FormatNumber, FifteenSignificantDigitsAndTheTwoNotations) {
  struct Case { long double x; const char* text; } cases[] = {
      {78, "78"},
      {2.0 / 3.0, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00005, "5E-5"},
      {0.00001234, "1.234E-5"},
      {1e15, "1E15"},
      {999999999999999.0, "999999999999999"},
      {0, "0"},
      {-0.0, "0"},
      {0.25, "0.25"},
      {2.0, "2"},
      {-1.5, "-1.5"},
      {0.1, "0.1"},
      {0.23199999999999998, "0.232"},  // the 16th digit rounds the 15th up
      {123456789012345678.0, "1.23456789012346E17"},
      {0.9999999999999999, "1"},  // carry through all digits
      {1e-10, "1E-10"},
      {-2.5e20, "-2.5E20"},
      {1.5L, "1.5"},
      {1.7976931348623157e308, "1.79769313486232E308"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.x, '.'), c.text) << c.text;
}

TEST(FormatNumber, WritesTheGivenSeparatorWhateverTheCLocale) {
  // printf would write a comma here.
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr)
    GTEST_SKIP() << "no cs_CZ.UTF-8 locale on this system (scripts/setup.sh makes it)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FormatNumber(0.232, '.'), "0.232");
  EXPECT_EQ(FormatNumber(1.234e-5, ','), "1,234E-5");
  EXPECT_EQ(FormatNumber(2.5L), "2.5");  // results are always written with "."
  std::setlocale(LC_ALL, "C");
}

TEST(TextToReal, AcceptsTheForms) {
  struct Case { const char* text; char sep; double value; } cases[] = {
      {"78", '.', 78},
      {"160.5", '.', 160.5},
      {"160,5", ',', 160.5},
      {"5.", '.', 5},
      {".5", '.', 0.5},
      {"  1.5  ", '.', 1.5},
      {"+3", '.', 3},
      {"-3.25", '.', -3.25},
      {"1e5", '.', 1e5},
      {"1E-5", '.', 1e-5},
      {"2.5e+3", '.', 2500},
      {"0.1", '.', 0.1},  // rounded once, straight from the decimal text
      {"2.2250738585072011e-308", '.', 2.2250738585072011e-308},
      {"1e-400", '.', 0},  // an underflow is no error
      {"000229", '.', 229},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToReal(c.text, c.sep), c.value) << c.text;
}

TEST(TextToReal, RejectsWhatIsNoNumberWithTheCellText) {
  const char* bad[] = {"", " ", ".", "abc", "16x", "1,5", "1.5.2", "e5", "1e", "1e+",
                       "0x10", "inf", "nan", "1 5", "--1", "1.5\t", "\t1"};
  for (const char* text : bad) {
    try {
      TextToReal(text, '.');
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const TKerundaError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid floating point value");
    }
  }
  // With a decimal comma the full stop is the foreign character.
  EXPECT_THROW(TextToReal("160.5", ','), TKerundaError);
}

TEST(TextToReal, BeyondTheDoubleRangeIsAnOverflow) {
  for (const char* text : {"1e400", "-1e309", "1e99999999999999999999"}) {
    try {
      TextToReal(text, '.');
      ADD_FAILURE() << text;
    } catch (const TKerundaError& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
  }
}

TEST(TextToReal, FollowsTheGivenSeparator) {
  EXPECT_EQ(TextToReal("160,5", ','), 160.5);
  EXPECT_THROW(TextToReal("160.5", ','), TKerundaError);
}

TEST(TextToInt, ThirtyTwoBitWholeNumbers) {
  struct Case { const char* text; std::int32_t value; } good[] = {
      {"229", 229}, {" 229", 229}, {"+5", 5}, {"-17", -17}, {"0", 0},
      {"2147483647", 2147483647}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"00000000000000000042", 42},
  };
  for (const auto& c : good) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;

  const char* bad[] = {"", " ", "229 ", "229.5", "2147483648", "-2147483649", "99999999999999999999",
                       "0x10", "$10", "1e3", "+", "-", "2 29", "abc"};
  for (const char* text : bad) {
    try {
      TextToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const TKerundaError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("'") + text + "' is not a valid integer value");
    }
  }
}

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
  std::string saved_value = saved ? saved : "";
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  EXPECT_EQ(RegionalDecimalSeparator(), ',');
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(RegionalDecimalSeparator(), '.');
  setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);  // an unknown locale falls back to "."
  EXPECT_EQ(RegionalDecimalSeparator(), '.');
  if (saved) setenv("LC_ALL", saved_value.c_str(), 1); else unsetenv("LC_ALL");
}

}  // namespace
