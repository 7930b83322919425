// The spring formulas and the arithmetic faults they raise.

#include <gtest/gtest.h>

#include <cmath>

#include "messages/errors.h"
#include "messages/messages.h"
#include "calc/formulas.h"
#include "calc/fpu.h"
#include "tests/rows.h"

using namespace kerunda;

namespace {

// The rows print by their names here too, outside the namespace kerunda.
using rows::PrintTo;

// The parameterized fixtures LoadShares and ZeroDivisors derive from this class, so its SetUp runs
// before each of their rows too. No test then starts with float faults left over from an earlier
// one, which matters because some rows raise faults on purpose.
class Formulas : public ::testing::Test {
 protected:
  void SetUp() override { ClearFloatFaults(); }
};

// The index is 0.2 / 0.02. The stiffness agrees with 7.85e10 * d^4 / (8 * D^3 * n) for d = 0.03, D
// = 0.2, n = 5. The gap is (0.5 - 0.1 - 0.03) / 8 - 0.03 = 0.01625, and equal wires halve the
// force.
TEST_F(Formulas, HandExamples) {
  EXPECT_EQ(SpringIndex(0.2, 0.02), 10);
  EXPECT_DOUBLE_EQ(SpringStiffness(0.03, 0.2, 5), 198703.125);
  EXPECT_DOUBLE_EQ(CoilGap(0.5, 8, 0.03, 0.1), 0.01625);
  EXPECT_EQ(LoadShare(1000, 0.03, 0.03), 500);
}

// The wires of a pair, outer and inner.
struct WirePairCase {
  const char* what;
  double a, b;
};

const WirePairCase kWirePairCases[] = {
    {"34 and 18 mm", 0.034, 0.018},
    {"35 and 24 mm", 0.035, 0.024},
    {"50 and 10 mm", 0.05, 0.01},
};

// Formulas already is a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class LoadShares : public Formulas, public ::testing::WithParamInterface<WirePairCase> {};

// Swapping the two wires gives the share of the other one. The sum is compared with a tolerance
// because each share is rounded on its own.
TEST_P(LoadShares, OfAPairAddUpToTheDuplexForce) {
  const double F = 57921.19394;
  const double a = GetParam().a, b = GetParam().b;
  EXPECT_NEAR(LoadShare(F, a, b) + LoadShare(F, b, a), F, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Formulas, LoadShares, ::testing::ValuesIn(kWirePairCases), TRowByWhat());

// Halving the wire from 0.04 to 0.02 multiplies the stress by 2^3 = 8. The stress itself is near
// 5e8, so the absolute tolerance of 1e-3 is still a tight one.
TEST_F(Formulas, ShearStressGrowsWithTheCubeOfOneOverTheWire) {
  const double thick = ShearStress(50000, 0.25, 0.04, 1);
  const double thin = ShearStress(50000, 0.25, 0.02, 1);
  EXPECT_NEAR(thin / thick, 8, 1e-12);
  EXPECT_NEAR(thick, 8 * 50000 * 0.25 / (M_PI * 0.04 * 0.04 * 0.04), 1e-3);
}

// At C = 10 Wahl gives (4C - 1) / (4C - 4) + 0.615 / C, Sopwith (C + 0.2) / (C - 1), and UIC 1.1 *
// (1 + 5 / (4C) * (1 + 1 / C)) = 1.1 * 1.1375.
TEST_F(Formulas, CorrectionCoefficientByMethod) {
  EXPECT_EQ(CorrectionCoefficient(10, cmNone), 1);
  EXPECT_NEAR(CorrectionCoefficient(10, cmWahl), 39.0 / 36.0 + 0.0615, 1e-15);
  EXPECT_NEAR(CorrectionCoefficient(10, cmWahl), 1.144833, 1e-6);
  EXPECT_NEAR(CorrectionCoefficient(10, cmSopwith), 10.2 / 9.0, 1e-15);
  EXPECT_DOUBLE_EQ(CorrectionCoefficient(10, cmUIC), 1.25125);
  // Outside the four methods there is no correction.
  EXPECT_EQ(CorrectionCoefficient(10, static_cast<TCoefficientMethod>(4)), 1);
  EXPECT_EQ(CorrectionCoefficient(10, static_cast<TCoefficientMethod>(-1)), 1);
}

TEST_F(Formulas, UicIsClampedToItsBand) {
  EXPECT_EQ(UicCoefficient(5), 1.35);    // r = 1.43
  EXPECT_EQ(UicCoefficient(40), 1.15);   // r ~ 1.135234
  EXPECT_NEAR(UicCoefficient(8), 1.293359375, 1e-12);  // inside: unchanged
  EXPECT_EQ(UicCoefficient(8), 1.1 * (1 + (5.0 / 32.0) * (1 + 1.0 / 8.0)));
}

struct ZeroDivisorCase {
  const char* what;
  // A plain function pointer is enough because the lambdas capture nothing. It delays the call
  // until the test body, where the fault can be caught, instead of raising it while the table is
  // being built.
  double (*call)();
  const char* text;
};

// A nonzero number over zero is a division by zero, while 0/0 is an invalid operation. At C = 1
// both 4C - 4 and C - 1 vanish. In the last row 1e100 to the fourth power is already beyond the
// doubles.
const ZeroDivisorCase kZeroDivisorCases[] = {
    {"index of a zero wire", [] { return SpringIndex(0.2, 0); }, messages::kDivisionByZero},
    {"index 0/0", [] { return SpringIndex(0, 0); }, messages::kInvalidOperation},
    {"share of two zero wires", [] { return LoadShare(1000, 0, 0); }, messages::kInvalidOperation},
    {"stress of a zero wire", [] { return ShearStress(1000, 0.2, 0, 1); }, messages::kDivisionByZero},
    {"Wahl at C = 1", [] { return CorrectionCoefficient(1, cmWahl); }, messages::kDivisionByZero},
    {"Sopwith at C = 1", [] { return CorrectionCoefficient(1, cmSopwith); }, messages::kDivisionByZero},
    {"UIC at C = 0", [] { return CorrectionCoefficient(0, cmUIC); }, messages::kDivisionByZero},
    {"stiffness of zero coils", [] { return SpringStiffness(0.03, 0.2, 0); }, messages::kDivisionByZero},
    {"stiffness of a zero diameter", [] { return SpringStiffness(0.03, 0, 5); }, messages::kDivisionByZero},
    {"gap of zero coils", [] { return CoilGap(0.5, 0, 0.03, 0.1); }, messages::kDivisionByZero},
    {"stiffness beyond the double range", [] { return SpringStiffness(1e100, 1e-100, 1e-100); },
     messages::kOverflow},
};

class ZeroDivisors : public Formulas, public ::testing::WithParamInterface<ZeroDivisorCase> {};

TEST_P(ZeroDivisors, AreArithmeticFaults) {
  const ZeroDivisorCase& c = GetParam();
  try {
    c.call();
    ADD_FAILURE() << "no fault";
  } catch (const TFloatError& e) {
    EXPECT_STREQ(e.what(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, ZeroDivisors, ::testing::ValuesIn(kZeroDivisorCases), TRowByWhat());

// No correction divides by nothing.
TEST_F(Formulas, NoCorrectionAtAZeroIndexIsNoFault) {
  EXPECT_EQ(CorrectionCoefficient(0, cmNone), 1);
}

// The fourth power of 1e-100 is 1e-400, below the least positive double. The result may fall to
// zero, but it must not turn negative or throw.
TEST_F(Formulas, UnderflowIsNoFault) {
  EXPECT_NO_THROW(SpringStiffness(1e-100, 1, 1));
  EXPECT_GE(SpringStiffness(1e-100, 1, 1), 0);
}

}  // namespace
