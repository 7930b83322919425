// The spring checks to EN 13906-1: the figures of the default car against
// values worked out by hand, the warnings as their rules give them, buckling,
// and the settings kept in the parameter table's optional rows.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "calc/compare.h"
#include "checks/checks.h"
#include "checks/quantities.h"
#include "checks/rows.h"
#include "checks/settings.h"
#include "checks/text.h"
#include "core/calculation.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "params/methods.h"
#include "params/table.h"
#include "tests/default_car.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

// Turns a spring's key into its place in kSprings, which is also its place in TChecks::springs. An
// unknown key is recorded as a test failure, and 0 is still returned so that the caller has a
// valid index to go on with; whatever it then compares belongs to the first spring.
int SpringIndex(const char* key) {
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    if (std::string(kSprings[i].key) == key) return static_cast<int>(i);
  ADD_FAILURE() << "no spring " << key;
  return 0;
}

// Relative agreement to a few units in the last place of a double: the
// figures are plain double arithmetic on the state, the hand values exact.
void ExpectNear(double expected, double actual, const std::string& what) {
  // The tolerance scales with the expected value: for a mass of 33.8 kg it is about 3.4e-12 kg,
  // for a reserve of -0.0044 m about 4.4e-16 m. The fabs keeps it positive for negative figures.
  // An expected value of 0 would leave no tolerance and ask for exact equality.
  EXPECT_NEAR(actual, expected, 1e-13 * std::fabs(expected)) << what;
}

// The codes keep the order of the warnings in the checks, so a comparison with a list of codes
// tests that order as well as the content.
std::vector<std::string> Codes(const TSpringChecks& c) {
  std::vector<std::string> codes;
  for (TCheckWarning w : c.warnings) codes.push_back(WarningInfo(w).code);
  return codes;
}

// One spring of the default car per method, both stages and both roles
// covered; every figure worked out from the state's fields in 50-digit
// decimal arithmetic with E 2.06e11 Pa, density 7850 kg/m3, Rm 1600 MPa and
// seating 0.5. None of these stocky springs can buckle.
struct HandChecks {
  // Must be a name ItemOfBatchName knows, as the test dereferences its result straight away.
  const char* method;  // batch name
  // A key of kSprings, resolved through SpringIndex.
  const char* spring;
  // SI units throughout: kg, Hz, m, N and Pa. The rows below fill these members by position, and
  // as they are all doubles, two swapped values would still compile. A new figure needs its place
  // here, its value in each row and its own ExpectNear in the test.
  double mass, surge_frequency, solid_length, min_gap_sum_static, min_gap_sum_dynamic,
      solid_reserve, solid_force, tau_solid, tau_solid_limit, slenderness, working_deflection,
      bergstraesser, tau_k1, tau_k7, tau_k8, tau_k_stroke;
};

// Some columns can be cross-checked within a row. In the first one the dynamic gap sum 0.0532 m is
// twice the static 0.0266 m, the solid stress limit 896 MPa is 0.56 of Rm 1600 MPa, and
// tau_k_stroke 118.88 MPa is tau_k8 819.98 less tau_k7 701.10. The negative reserve of the second
// row is meant: that spring's F8 length is 4.4 mm shorter than its solid length.
const HandChecks kHandSprings[] = {
    {"zadny", "sek_outer", 33.76514246099331, 44.961218928701001, 0.21080000000000002,
     0.026599999999999999, 0.053199999999999997, 0.0032611918889106084, 45926.065446229644,
     690320210.52180183, 896000000, 1.851182580370732, 0.21541316675709918, 1.205811138014528,
     492851163.87831074, 701098134.53111815, 819981894.95739865, 118883760.42628053},
    {"wahl", "prim_outer", 28.672333353112126, 96.242319743815656, 0.15404999999999999, 0.01474,
     0.029480000000000003, -0.0043956216574482856, 52216.960079267679, 513326116.47670519,
     896000000, 1.0044316160207214, 0.080360461726193516, 1.244055068836045, 420454710.17696613,
     553932395.94743145, 675558186.29695642, 121625790.34952496},
    {"sopwith", "sek_inner", 10.141660046405377, 52.907543952603589, 0.214, 0.026409999999999979,
     0.052819999999999957, 0.027448482275637915, 16949.39104487417, 642023889.3910358, 896000000,
     3.2506716223625558, 0.14538144078550586, 1.2403846153846156, 402632765.76180708,
     572759286.50623262, 669880893.94635642, 97121607.440123811},
    {"uic", "prim_inner", 10.232331639400485, 96.87719215811191, 0.13625000000000001,
     0.014619999999999994, 0.029239999999999988, 0.014874167251002631, 25916.576490657768,
     620890557.13954389, 896000000, 1.5478277479514435, 0.076406511697859447, 1.2436647173489279,
     402080975.38152808, 529725729.47090209, 646036512.13451695, 116310782.66361484},
};

// Named by the method and the spring, wherever a row shows.
void PrintTo(const HandChecks& h, std::ostream* out) { *out << h.method << ' ' << h.spring; }

// The fixture is empty; it ties the row type to the suite name. Each row runs as a test of its
// own, so a failing method does not hide the others.
class HandChecksTable : public ::testing::TestWithParam<HandChecks> {};

TEST_P(HandChecksTable, FiguresAgreeWithHandValuesForEachMethod) {
  const HandChecks& h = GetParam();
  // The checks run on default settings, so the hand values hold just as long as those defaults
  // stay at the E, density, Rm and seating the table was worked out with. Changing a default means
  // working out the rows again.
  const TChecks checks = CheckSprings(DefaultCar(*ItemOfBatchName(h.method)), TCheckSettings{});
  const TSpringChecks& c = checks.springs[SpringIndex(h.spring)];
  ExpectNear(h.mass, c.mass, "mass");
  ExpectNear(h.surge_frequency, c.surge_frequency, "surge_frequency");
  ExpectNear(h.solid_length, c.solid_length, "solid_length");
  ExpectNear(h.min_gap_sum_static, c.min_gap_sum_static, "min_gap_sum_static");
  ExpectNear(h.min_gap_sum_dynamic, c.min_gap_sum_dynamic, "min_gap_sum_dynamic");
  ExpectNear(h.solid_reserve, c.solid_reserve, "solid_reserve");
  ExpectNear(h.solid_force, c.solid_force, "solid_force");
  ExpectNear(h.tau_solid, c.tau_solid, "tau_solid");
  ExpectNear(h.tau_solid_limit, c.tau_solid_limit, "tau_solid_limit");
  ExpectNear(h.slenderness, c.slenderness, "slenderness");
  ExpectNear(h.working_deflection, c.working_deflection, "working_deflection");
  // The table has no column for this figure because no row has one: the largest slenderness in it
  // is 3.25, well under the 5.3 or so from which a spring with clamped ends can buckle.
  EXPECT_FALSE(c.buckling_deflection.has_value());
  ExpectNear(h.bergstraesser, c.bergstraesser, "bergstraesser");
  ExpectNear(h.tau_k1, c.tau_k1, "tau_k1");
  ExpectNear(h.tau_k7, c.tau_k7, "tau_k7");
  ExpectNear(h.tau_k8, c.tau_k8, "tau_k8");
  ExpectNear(h.tau_k_stroke, c.tau_k_stroke, "tau_k_stroke");
  // 160 km/h on a 920 mm wheel.
  ExpectNear(15.377289187622738, checks.wheel_frequency, "wheel_frequency");
}

INSTANTIATE_TEST_SUITE_P(ChecksDefaultCar, HandChecksTable, ::testing::ValuesIn(kHandSprings),
                         [](const ::testing::TestParamInfo<HandChecks>& row) {
                           // Method and spring together tell the rows apart; googletest needs a
                           // distinct name for each instance of a suite. The method is made a
                           // std::string first, since two character pointers cannot be joined with
                           // +.
                           return RowName(std::string(row.param.method) + " " + row.param.spring);
                         });

// The default car's springs are all stocky and all sit too close to solid
// at F8; the primary outer spring has only 2.75 active coils. The same for
// every method, and for no item picked.
std::vector<int> ItemsAndNone() {
  // The list is built from kMethods, so a method added there is tested without a change here, and
  // is then expected to give the same warnings as the others.
  std::vector<int> items = {kNoItem};
  for (const TMethodInfo& m : kMethods) items.push_back(m.method);
  return items;
}

class WarningsOfItemTable : public ::testing::TestWithParam<int> {};

// Runs the whole default car under one item and compares the warnings of its four springs, content
// and order. Since the expected lists do not depend on the item, a method whose result moved a
// spring across one of the limits would show here.
TEST_P(WarningsOfItemTable, WarningsAsTheRulesGiveThem) {
  // One list per spring in the order of kSprings, indexed by the loop below: both secondary
  // springs, then the primary outer with its second warning, then the primary inner. A spring
  // added to kSprings needs an entry here.
  const std::vector<std::vector<std::string>> expected = {
      {"solid_reserve"}, {"solid_reserve"}, {"solid_reserve", "coils"}, {"solid_reserve"}};
  const TSuspensionDesign state = DefaultCar(GetParam());
  const TChecks checks = CheckSprings(state, TCheckSettings{});
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    SCOPED_TRACE(kSprings[i].key);
    const TSpringChecks& c = checks.springs[i];
    EXPECT_EQ(Codes(c), expected[i]);
    // The condition behind the solid_reserve warning: what is left between the length at F8 and
    // the solid length is less than the dynamic gap sum. For the first row of the hand values that
    // is 3.3 mm against 53.2 mm.
    EXPECT_LT(c.solid_reserve, c.min_gap_sum_dynamic);
  }
  // The reason for the extra "coils" entry of the third spring: the rule warns below 3 active
  // coils, and 3 itself passes.
  EXPECT_LT(state.prim_outer.nc, 3);
}

INSTANTIATE_TEST_SUITE_P(ChecksDefaultCar, WarningsOfItemTable, ::testing::ValuesIn(ItemsAndNone()),
                         [](const ::testing::TestParamInfo<int>& row) { return RowName(BatchNameOfItem(row.param)); });

// A nest's mass is its outer plus its inner spring, and a stage's is that times the number of
// nests, here four: 4 x 42.063 kg gives 168.252 kg for the secondary stage and 4 x 32.726 kg gives
// 130.905 kg for the primary.
TEST(ChecksDefaultCar, NestAndStageMasses) {
  const TChecks checks = CheckSprings(DefaultCar(cmNone), TCheckSettings{});
  ExpectNear(42.0630386390309, checks.sek.nest_mass, "sek nest");
  ExpectNear(168.2521545561236, checks.sek.stage_mass, "sek stage");
  ExpectNear(32.72616948327326, checks.prim.nest_mass, "prim nest");
  ExpectNear(130.90467793309304, checks.prim.stage_mass, "prim stage");
  // No rules are passed to CheckSprings here, so the assumed mass is the default rule set's 100 kg
  // for either stage. Against real nests of about 42 and 33 kg both are flagged as differing.
  for (const TStageChecks* s : {&checks.sek, &checks.prim}) {
    EXPECT_EQ(s->assumed_nest_mass, 100);
    EXPECT_TRUE(s->nest_mass_differs);
  }
}

// A set mass must be the nest's own to agree; an auto one, iterated to
// 0.01 kg, agrees within that.
struct AssumedNestCase {
  const char* name;
  // A function of the nest's mass and not a number, because the mass is only known once the test
  // has calculated the car. The lambdas of the table capture nothing, which lets them convert to
  // this plain pointer.
  double (*assumed)(double nest);
  // Whether the rules mark the mass as auto, which decides between exact comparison and the 0.01
  // kg tolerance.
  bool is_auto;
  bool differs;
};

// The set mass is tried one representable double below the nest's own, which must already count as
// different. The auto masses bracket the tolerance at 9.9 and 10.1 g on both sides; exactly 10 g
// is left out, since adding 0.01 to 42.063 rounds and could land on either side of the limit.
const AssumedNestCase kAssumedNestCases[] = {
    {"set to the nest's own", [](double nest) { return nest; }, false, false},
    {"set one step below it", [](double nest) { return std::nextafter(nest, 0.0); }, false, true},
    {"auto 9.9 g above", [](double nest) { return nest + 0.0099; }, true, false},
    {"auto 9.9 g below", [](double nest) { return nest - 0.0099; }, true, false},
    {"auto 10.1 g above", [](double nest) { return nest + 0.0101; }, true, true},
    {"auto 10.1 g below", [](double nest) { return nest - 0.0101; }, true, true},
    {"auto at the start of 100 kg", [](double) { return 100.0; }, true, true},
};

class AssumedNestTable : public ::testing::TestWithParam<AssumedNestCase> {};

// Feeds the nest's own mass, shifted as the row says, back in as the assumed one, then looks at
// the flag. The design is not recalculated with the new mass, so the real nest mass stays the same
// in every row.
TEST_P(AssumedNestTable, NestMassAgainstTheMassTheLoadModelUsed) {
  const AssumedNestCase& c = GetParam();
  const TSuspensionDesign car = DefaultCar(cmNone);
  // The density must equal the default of TCheckSettings, which the check further down uses. With
  // another value the mass worked out here would not be the one the check finds, and the row set
  // to the nest's own mass would fail.
  const double nest = NestMass(car, TStage::Secondary, 7850);
  ExpectNear(42.0630386390309, nest, "sek nest");
  const double assumed = c.assumed(nest);
  TRuleSet rules;
  // Just the secondary stage's rule is changed. The primary one keeps its default, which lets the
  // last expectation show that each stage is compared with its own assumed mass.
  rules.values.sek_nest_mass = assumed;
  rules.sek_nest_auto = c.is_auto;
  const TChecks checks = CheckSprings(car, TCheckSettings{}, rules);
  EXPECT_EQ(checks.sek.assumed_nest_mass, assumed);
  EXPECT_EQ(checks.sek.nest_mass_differs, c.differs);
  EXPECT_TRUE(checks.prim.nest_mass_differs);  // still the 100 kg of the rules
}

INSTANTIATE_TEST_SUITE_P(ChecksDefaultCar, AssumedNestTable, ::testing::ValuesIn(kAssumedNestCases), TRowByName());

// A design built by hand: four springs of round figures, three secondary and
// five primary nests.
TSpring HandSpring(double d, double D, double nc, double l0, double l8, double k) {
  // Fills the fields directly, without running a calculation. The forces follow from one
  // deflection, l0 - l8: for the secondary outer spring 210000 N/m x 0.11 m gives F8 = 23100 N,
  // with F7 at 80 % (18480 N) and F1 at 50 % (11550 N) of it.
  TSpring x;
  x.d = d;
  x.D = D;
  x.C = D / d;
  x.nc = nc;
  // The same 1.5 coils beyond the active ones that the default car's springs have. The solid
  // length depends on this total: 10.5 coils of 18 mm wire come to 0.1836 m, that is 10.2 wire
  // diameters.
  x.ncelk = nc + 1.5;
  x.l0 = l0;
  x.l8 = l8;
  x.k = k;
  x.F1 = 0.5 * k * (l0 - l8);
  x.F7 = 0.8 * k * (l0 - l8);
  x.F8 = k * (l0 - l8);
  return x;
}

// Both springs of a pair share their free length and their length at F8, as in a real nest. The
// tests change single fields of this design and check it as it stands, so nothing recalculates the
// remaining fields to fit a change.
TSuspensionDesign HandBuiltDesign() {
  TSuspensionDesign s;
  s.sek_outer = HandSpring(0.034, 0.232, 5, 0.43, 0.32, 210000);
  s.sek_inner = HandSpring(0.018, 0.123, 9, 0.43, 0.32, 60000);
  s.prim_outer = HandSpring(0.035, 0.229, 4, 0.25, 0.20, 445000);
  s.prim_inner = HandSpring(0.024, 0.157, 5, 0.25, 0.20, 210000);
  // The two counts differ from each other and from the default car's four, so a stage that took
  // the other's count, or a fixed one, would give a wrong stage mass.
  s.sek_n_pruzin = 3;
  s.prim_n_pruzin = 5;
  s.max_v = 120;
  return s;
}

// Ties each stage to its own pair and its own number of nests by comparing the masses with sums
// and products of the checks' own figures, so no hand value is needed here.
TEST(ChecksStages, EachStagePairsItsOwnSpringsAndCounts) {
  const TChecks checks = CheckSprings(HandBuiltDesign(), TCheckSettings{});
  EXPECT_DOUBLE_EQ(checks.sek.nest_mass, checks.springs[0].mass + checks.springs[1].mass);
  EXPECT_DOUBLE_EQ(checks.sek.stage_mass, 3 * checks.sek.nest_mass);
  EXPECT_DOUBLE_EQ(checks.prim.nest_mass, checks.springs[2].mass + checks.springs[3].mass);
  EXPECT_DOUBLE_EQ(checks.prim.stage_mass, 5 * checks.prim.nest_mass);
  // Speed in km/h over 3.6 gives m/s, and the wheel's circumference turns that into revolutions
  // per second: 33.33 m/s over 2.890 m is about 11.53 Hz. The 0.92 m is the default wheel diameter
  // of the settings.
  ExpectNear(120 / 3.6 / (std::numbers::pi * 0.92), checks.wheel_frequency, "wheel_frequency");
}

// Buckling, by the slenderness and the seating: with both ends clamped
// (0.5) a spring stockier than about 5.3 free lengths per diameter cannot
// buckle at any deflection; a slender one buckles at its critical
// deflection, and warns when the working deflection reaches it.
struct BucklingCase {
  const char* name;
  double D, l0, l8;
  // The factor on the free length, 0.5 for both ends clamped up to 2 for one end free. It is set
  // for the secondary stage alone.
  double seating_sek;
  // Empty when the spring cannot buckle at any deflection, which is a different result from a
  // critical deflection of 0.
  std::optional<double> deflection;  // worked out by hand
  bool warned;
};

const BucklingCase kBucklingCases[] = {
    {"stocky, clamped: r < 0", 0.232, 0.43, 0.32, 0.5, std::nullopt, false},
    {"stocky, seating 1: still r < 0", 0.232, 0.43, 0.32, 1.0, std::nullopt, false},
    {"5 free lengths per diameter: r just below 0", 0.1, 0.5, 0.3, 0.5, std::nullopt, false},
    {"stocky, one end free (2)", 0.232, 0.43, 0.32, 2.0, 0.10286557095517575, true},
    {"slender, working deflection short of it", 0.1, 0.6, 0.4, 0.5, 0.2524284700176385, false},
    {"slender, working deflection beyond it", 0.1, 0.6, 0.3, 0.5, 0.2524284700176385, true},
};

class BucklingTable : public ::testing::TestWithParam<BucklingCase> {};

// Checks three separate outcomes: no critical deflection at all, one that the spring does not
// reach in work, and one that it does. The other springs of the design serve as a control.
TEST_P(BucklingTable, CannotBuckleCanBuckleAndWarns) {
  const BucklingCase& c = GetParam();
  TSuspensionDesign s = HandBuiltDesign();
  // Wire, coils and rate are the same for every row, so the rows differ just in diameter, lengths
  // and seating.
  s.sek_outer = HandSpring(0.02, c.D, 6, c.l0, c.l8, 50000);
  TCheckSettings settings;
  settings.seating_sek = c.seating_sek;
  const TChecks checks = CheckSprings(s, settings);
  const TSpringChecks& outer = checks.springs[0];
  // Fatal on purpose: the next line dereferences the checks' figure whenever the row has one.
  ASSERT_EQ(outer.buckling_deflection.has_value(), c.deflection.has_value());
  if (c.deflection) ExpectNear(*c.deflection, *outer.buckling_deflection, "buckling_deflection");
  EXPECT_EQ(outer.Has(TCheckWarning::Buckling), c.warned);
  // The secondary seating leaves the primary springs as they were.
  EXPECT_FALSE(checks.springs[2].buckling_deflection.has_value());
  // Both primary springs keep the default seating. They would gain a critical deflection only if
  // the secondary setting reached the wrong stage.
  EXPECT_FALSE(checks.springs[3].buckling_deflection.has_value());
}

INSTANTIATE_TEST_SUITE_P(ChecksBuckling, BucklingTable, ::testing::ValuesIn(kBucklingCases), TRowByName());

// Each rule on its own limit: a value on the limit passes, one beyond warns.
struct RuleLimitCase {
  const char* name;
  // Takes the spring and the settings, as a limit can be crossed from either side: most rows
  // change one field of the spring, the last one lowers the steel's strength instead.
  void (*change)(TSpring&, TCheckSettings&);
  TCheckWarning warning;
  bool warned;
};

// Each row changes one stored field and leaves the others, even where they no longer fit: C
// becomes 3 while D / d stays 6.83, which works because the index rule reads the stored C. The
// solid stress of the last rows comes from 60000 N/m x (0.43 - 0.1836) m = 14784 N, or 8 F D / (pi
// d^3), about 794 MPa; the limits are 0.56 Rm, 896 and 672 MPa.
const RuleLimitCase kRuleLimitCases[] = {
    {"C 3", [](TSpring& x, TCheckSettings&) { x.C = 3; }, TCheckWarning::Index, false},
    {"C below 3", [](TSpring& x, TCheckSettings&) { x.C = 2.99; }, TCheckWarning::Index, true},
    {"C 12", [](TSpring& x, TCheckSettings&) { x.C = 12; }, TCheckWarning::Index, false},
    {"C above 12", [](TSpring& x, TCheckSettings&) { x.C = 12.01; }, TCheckWarning::Index, true},
    {"3 coils", [](TSpring& x, TCheckSettings&) { x.nc = 3; }, TCheckWarning::Coils, false},
    {"2.75 coils", [](TSpring& x, TCheckSettings&) { x.nc = 2.75; }, TCheckWarning::Coils, true},
    {"wire 8 mm", [](TSpring& x, TCheckSettings&) { x.d = 0.008; }, TCheckWarning::Wire, false},
    {"wire 7.9 mm", [](TSpring& x, TCheckSettings&) { x.d = 0.0079; }, TCheckWarning::Wire, true},
    {"wire 60 mm", [](TSpring& x, TCheckSettings&) { x.d = 0.06; }, TCheckWarning::Wire, false},
    {"wire 61 mm", [](TSpring& x, TCheckSettings&) { x.d = 0.061; }, TCheckWarning::Wire, true},
    {"D 460 mm", [](TSpring& x, TCheckSettings&) { x.D = 0.46; }, TCheckWarning::Diameter, false},
    {"D 461 mm", [](TSpring& x, TCheckSettings&) { x.D = 0.461; }, TCheckWarning::Diameter, true},
    {"l0 900 mm", [](TSpring& x, TCheckSettings&) { x.l0 = 0.9; }, TCheckWarning::FreeLength,
     false},
    {"l0 901 mm", [](TSpring& x, TCheckSettings&) { x.l0 = 0.901; }, TCheckWarning::FreeLength,
     true},
    // Solid 0.1836 m and dynamic gap sum 0.05076 m: 0.23436 m at F8 is needed.
    {"l8 above solid plus gaps", [](TSpring& x, TCheckSettings&) { x.l8 = 0.2345; },
     TCheckWarning::SolidReserve, false},
    {"l8 below solid plus gaps", [](TSpring& x, TCheckSettings&) { x.l8 = 0.2342; },
     TCheckWarning::SolidReserve, true},
    // About 794 MPa at solid length: a weaker steel's limit (672 MPa) lies below it.
    {"Rm 1600 MPa", [](TSpring&, TCheckSettings&) {}, TCheckWarning::TauSolid, false},
    {"Rm 1200 MPa", [](TSpring&, TCheckSettings& s) { s.Rm = 1.2e9; }, TCheckWarning::TauSolid,
     true},
};

class RuleLimitTable : public ::testing::TestWithParam<RuleLimitCase> {};

// Looks for the row's own warning and ignores others, since one change can trip several rules. A
// 60 mm wire passes the wire rule, yet its solid length of 10.2 x 0.06 = 0.612 m is far beyond the
// 0.32 m at F8.
TEST_P(RuleLimitTable, EachRuleAtItsLimit) {
  const RuleLimitCase& c = GetParam();
  TSuspensionDesign s = HandBuiltDesign();
  TCheckSettings settings;
  // The starting point has to be free of warnings, otherwise a warning found after the change
  // might have been there before it.
  EXPECT_TRUE(CheckSprings(s, settings).springs[1].warnings.empty()) << "as built";
  c.change(s.sek_inner, settings);
  EXPECT_EQ(CheckSprings(s, settings).springs[1].Has(c.warning), c.warned);
}

INSTANTIATE_TEST_SUITE_P(ChecksWarnings, RuleLimitTable, ::testing::ValuesIn(kRuleLimitCases), TRowByName());

// Appends the rows to the default table, which puts them after its 14 design rows, where the
// optional settings are looked for. The lines are fresh copies, so cases cannot affect each other.
std::vector<std::string> WithRows(std::vector<std::string> extra) {
  std::vector<std::string> lines = DefaultParameterLines();
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

struct SettingsReadCase {
  const char* name;
  std::vector<std::string> lines;
  char separator;
  // Compared as a whole, so a case also requires each setting it does not mention to stay at its
  // default.
  TCheckSettings expected;
};

// Values in the rows are in display units and the expected ones in SI: 1800 MPa becomes 1.8e9 Pa,
// 850 mm becomes 0.85 m. In the case of two equal keys the second row holds no number, which shows
// that it is not even converted.
std::vector<SettingsReadCase> SettingsReadCases() {
  TCheckSettings all;
  all.Rm = 1.8e9;
  all.seating_sek = 0.7;
  all.seating_prim = 1;
  all.wheel_diameter = 0.85;
  TCheckSettings sek_only;
  sek_only.seating_sek = 0.7;
  std::vector<std::string> on_row_14 = DefaultParameterLines();
  // Overwrites the last design row in place, so the table still has 14 rows and the key stands
  // where no setting is read. The setting must stay at its default and not raise an error.
  on_row_14[13] = "prumer_kola=850";
  return {
      {"an older file: defaults", DefaultParameterLines(), '.', TCheckSettings{}},
      {"every row, any order, among other lines",
       WithRows({"poznamka=vuz B", "prumer_kola=850", "ulozeni_prim=1", "mez_pevnosti=1800",
                 "ulozeni_sek=0.7"}),
       '.', all},
      {"the first of two rows counts", WithRows({"ulozeni_sek=0.7", "ulozeni_sek=abc"}), '.',
       sek_only},
      {"the regional separator", WithRows({"ulozeni_sek= 0,7 "}), ',', sek_only},
      {"a key among the 14 rows is a design row", on_row_14, '.', TCheckSettings{}},
      {"a line without '=' has no key", WithRows({"prumer_kola"}), '.', TCheckSettings{}},
      {"a table shorter than 14 rows", {"sezeni=78", "ulozeni_sek=0.7"}, '.', TCheckSettings{}},
  };
}

class SettingsReadTable : public ::testing::TestWithParam<SettingsReadCase> {};

TEST_P(SettingsReadTable, ReadFromTheRowsAfterTheFourteenth) {
  const SettingsReadCase& c = GetParam();
  const TCheckSettingsRead read = ReadCheckSettings(c.lines, c.separator);
  // Stops before the dereference below and shows the reader's own error text as the reason.
  ASSERT_TRUE(read.settings.has_value()) << read.error;
  EXPECT_EQ(*read.settings, c.expected);
}

INSTANTIATE_TEST_SUITE_P(ChecksSettings, SettingsReadTable, ::testing::ValuesIn(SettingsReadCases()),
                         TRowByName());

struct BadSettingsCase {
  const char* name;
  std::vector<std::string> lines;
  char separator;
  std::string error;
};

// The separator is strict both ways: a comma is refused where the full stop counts and the
// reverse. An empty value after '=' is an error too, unlike the line without '=' in the table
// above, which is passed over. One bad row is enough to lose all settings, even after a good one.
std::vector<BadSettingsCase> BadSettingsCases() {
  return {
      {"strength in words", WithRows({"mez_pevnosti=abc"}), '.', messages::NotValidFloat("abc")},
      {"wheel diameter empty", WithRows({"prumer_kola="}), '.', messages::NotValidFloat("")},
      {"comma where the full stop counts", WithRows({"ulozeni_sek=0,7"}), '.', messages::NotValidFloat("0,7")},
      {"full stop where the comma counts", WithRows({"ulozeni_prim=0.5"}), ',', messages::NotValidFloat("0.5")},
      {"second row bad", WithRows({"ulozeni_sek=0.5", "ulozeni_prim=x"}), '.', messages::NotValidFloat("x")},
      {"strength beyond the numbers", WithRows({"mez_pevnosti=1e999"}), '.', messages::kOverflow},
  };
}

class BadSettingsTable : public ::testing::TestWithParam<BadSettingsCase> {};

// Follows a bad row through both ways in, the settings reader and the check of a whole table. Both
// must give the same text and no figures, while the calculation of the design goes on untouched.
TEST_P(BadSettingsTable, BadRowsGiveTheConversionTextInPlaceOfTheFigures) {
  const BadSettingsCase& c = GetParam();
  const TSuspensionDesign state = DefaultCar(cmNone);
  const TCheckSettingsRead read = ReadCheckSettings(c.lines, c.separator);
  EXPECT_FALSE(read.settings.has_value());
  EXPECT_EQ(read.error, c.error);
  // Takes the finished design and the raw lines, and reads the settings itself. Its error
  // therefore has to be the one the reader gave above.
  const TChecksRun run = CheckSpringsOfTable(state, c.lines, c.separator);
  EXPECT_FALSE(run.checks.has_value());
  EXPECT_EQ(run.error, c.error);
  // Calculate reads the 14 rows only: the design is the same.
  TSuspensionDesign again;
  // The full stop is passed even for the case with a comma, so that the 14 design rows are read
  // alike in every case and can be compared with the default car.
  EXPECT_EQ(CalculateTable(c.lines, cmNone, '.', again).kind, TOutcomeKind::Ok);
  EXPECT_TRUE(DifferingFields(state, again).empty());
}

INSTANTIATE_TEST_SUITE_P(ChecksSettings, BadSettingsTable, ::testing::ValuesIn(BadSettingsCases()), TRowByName());

// A value at either end of a closed range counts; past it, or at the open
// end, is the settings error naming the row and the range.
struct SettingRangeCase {
  // Serves as the test's input and, through SettingRangeRowName, as its name.
  const char* name;  // the row as written
  bool valid;
};

// Limits are in the units of the rows, not in SI. The strength 1e308 is still a number a double
// can hold, so it is answered with the range error, where 1e999 above gives the overflow text. It
// could not be converted to Pa, as 1e314 is beyond a double.
const SettingRangeCase kSettingRangeCases[] = {
    {"modul_pruznosti=100000", true},  {"modul_pruznosti=300000", true},
    {"modul_pruznosti=99999", false},  {"modul_pruznosti=300001", false},
    {"modul_pruznosti=0.4", false},    {"hustota=1000", true},
    {"hustota=20000", true},           {"hustota=999", false},
    {"hustota=20001", false},          {"hustota=0", false},
    {"mez_pevnosti=5000", true},       {"mez_pevnosti=0.001", true},
    {"mez_pevnosti=0", false},         {"mez_pevnosti=5000.001", false},
    {"mez_pevnosti=1e308", false},     {"ulozeni_sek=2", true},
    {"ulozeni_sek=0", false},          {"ulozeni_sek=2.01", false},
    {"ulozeni_prim=-0.5", false},      {"ulozeni_prim=0.01", true},
    {"prumer_kola=300", true},         {"prumer_kola=1500", true},
    {"prumer_kola=299.9", false},      {"prumer_kola=1501", false},
    {"prumer_kola=0", false},          {"prumer_kola=-0.5", false},
    {"prumer_kola=0.4", false},
};

class SettingRangeTable : public ::testing::TestWithParam<SettingRangeCase> {};

// The expected message is put together from the row itself: LineKey and LineValue split the text
// at '=', so the value appears in the message as it was typed, and the range comes from the
// setting's entry in the table.
TEST_P(SettingRangeTable, EachSettingWithinItsStatedRange) {
  const SettingRangeCase& c = GetParam();
  const TCheckSettingsRead read = ReadCheckSettings(WithRows({c.name}), '.');
  EXPECT_EQ(read.settings.has_value(), c.valid) << read.error;
  // A valid row has no error text to compare.
  if (c.valid) return;
  const std::string key = LineKey(c.name);
  const TSettingRow& setting = *CheckSettingOfRow(key);
  EXPECT_EQ(read.error, messages::SettingOutOfRange(key, LineValue(c.name), SettingRangeText(setting)));
}

// Named by the row's text, a minus sign spelt out so that -0.5 and 0.5 differ.
std::string SettingRangeRowName(const ::testing::TestParamInfo<SettingRangeCase>& row) {
  std::string text;
  // Each '-' becomes the word, so "prumer_kola=-0.5" reads "prumer_kola= minus 0.5" before RowName
  // makes a test name of it. Without this the sign could be lost and two rows end up with one
  // name.
  for (const char ch : std::string_view(row.param.name)) text += ch == '-' ? std::string(" minus ") : std::string(1, ch);
  return RowName(text);
}

INSTANTIATE_TEST_SUITE_P(ChecksSettings, SettingRangeTable, ::testing::ValuesIn(kSettingRangeCases),
                         SettingRangeRowName);

TEST(ChecksSettings, RangesReadAsTextAndValuesInSiUnits) {
  // The wording tells closed from open ends: "od ... do ..." includes both limits, while "větší
  // než 0" leaves the lower one out. A ratio such as the seating ends without a unit.
  EXPECT_EQ(SettingRangeText(*CheckSettingOfRow("prumer_kola")), "od 300 do 1500 mm");
  EXPECT_EQ(SettingRangeText(*CheckSettingOfRow("mez_pevnosti")), "větší než 0 a nejvýše 5000 MPa");
  EXPECT_EQ(SettingRangeText(*CheckSettingOfRow("ulozeni_sek")), "větší než 0 a nejvýše 2");
  // The values read in SI units.
  const TCheckSettingsRead steel =
      ReadCheckSettings(WithRows({"hustota=7800", "modul_pruznosti=210000"}), '.');
  ASSERT_TRUE(steel.settings.has_value()) << steel.error;
  // 210000 MPa must come out as exactly 2.1e11 Pa, with no tolerance for the conversion. The
  // density needs no conversion, as its row is already in kg/m3.
  EXPECT_EQ(steel.settings->E, 2.1e11);
  EXPECT_EQ(steel.settings->density, 7800);
}

// One table is carried through the whole test, and each step builds on the lines the one before
// left, so the order of the writes decides which rows are appended and where they end up.
TEST(ChecksSettings, WrittenBackIntoTheirRows) {
  const TSettingRow& rm = *CheckSettingOfRow("mez_pevnosti");
  const TSettingRow& wheel = *CheckSettingOfRow("prumer_kola");
  const TSettingRow& sek = *CheckSettingOfRow("ulozeni_sek");

  // A missing row is appended, an existing one rewritten where it stands.
  TTableLines lines = WithRows({"poznamka=x", "prumer_kola=900"});
  // The number is given in the row's own unit, 1750 for MPa, and not in Pa. The wheel row written
  // next already exists and keeps its place, so this row is the first appended one.
  ASSERT_TRUE(WriteSetting(lines, rm, 1750));
  ASSERT_TRUE(WriteSetting(lines, wheel, 930));
  ASSERT_TRUE(WriteSetting(lines, sek, 0.75, ','));
  EXPECT_EQ(lines, WithRows({"poznamka=x", "prumer_kola=930", "mez_pevnosti=1750",
                             "ulozeni_sek=0,75"}));
  // Rewrites the row that was just written with a comma, now with the default full stop. The
  // reading below depends on it: with '.' as separator, "0,75" would be an error.
  ASSERT_TRUE(WriteSetting(lines, sek, 0.6));
  EXPECT_EQ(lines.back(), "ulozeni_sek=0.6");

  // What is written reads back as the same setting.
  const TCheckSettingsRead read = ReadCheckSettings(lines, '.');
  ASSERT_TRUE(read.settings.has_value()) << read.error;
  EXPECT_EQ(read.settings->Rm, 1.75e9);
  EXPECT_EQ(read.settings->wheel_diameter, 0.93);
  EXPECT_EQ(read.settings->seating_sek, 0.6);

  // The text as typed, even one that is no number: the checks then show why.
  ASSERT_TRUE(SetSettingText(lines, rm, "tisic"));
  // The text is stored without being checked, and the error surfaces on reading. The bad row stays
  // in the table for the rest of the test, which is why the lines are compared directly from here
  // on.
  EXPECT_EQ(ReadCheckSettings(lines, '.').error, messages::NotValidFloat("tisic"));

  // The steel's constants have rows as every other setting.
  ASSERT_TRUE(WriteSetting(lines, *CheckSettingOfKey("E"), 210000));
  ASSERT_TRUE(WriteSetting(lines, *CheckSettingOfKey("density"), 7800));
  // Neither key had a row yet, so both are appended in the order they were written.
  EXPECT_EQ(lines[lines.size() - 2], "modul_pruznosti=210000");
  EXPECT_EQ(lines.back(), "hustota=7800");

  // No row to write in a table short of its 14 rows, where an appended line
  // would be read as one of them.
  TTableLines short_table = {"sezeni=78"};
  // The refusal must leave the lines as they were. Appended to this single row, the strength would
  // have become the second of the 14 design rows.
  EXPECT_FALSE(WriteSetting(short_table, rm, 1750));
  EXPECT_EQ(short_table, std::vector<std::string>{"sezeni=78"});
}

struct FigureCase {
  const char* name;
  double si;
  // Unit, power of ten from SI to that unit, and number of decimals.
  TDisplay display;
  std::string text;
};

// The first row traced: 0.2108 m x 10^3 is 210.8, shown with one decimal. The force, 45926.065 N x
// 10^-3, is 45.926 and rounds to 45.93. The small negative length is -0.01 mm, which rounds to
// zero at one decimal and has to lose its sign as well.
const FigureCase kFigureCases[] = {
    {"metres in mm", 0.2108, {"mm", 3, 1}, "210.8"},
    {"pascals in MPa", 1.6e9, {"MPa", -6, 0}, "1600"},
    {"newtons in kN", 45926.065, {"kN", -3, 2}, "45.93"},
    {"negative mm", -0.0043956, {"mm", 3, 1}, "-4.4"},
    {"negative rounded to zero", -0.00001, {"mm", 3, 1}, "0.0"},  // no "-0.0"
    {"ratio without a unit", 1.2058111, {"", 0, 4}, "1.2058"},
    {"infinite", HUGE_VAL, {"Hz", 0, 2}, "inf"},
};

class FigureTable : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureTable, FiguresInTheirUnits) {
  const FigureCase& c = GetParam();
  EXPECT_EQ(FormatFigure(c.si, c.display), c.text) << c.si;
}

INSTANTIATE_TEST_SUITE_P(ChecksDisplay, FigureTable, ::testing::ValuesIn(kFigureCases), TRowByName());

// Equality is exact on purpose. 0.001 has no exact double, so a conversion that multiplied by it
// could end a step away from 0.92, and a setting written to the table would not read back as the
// same value.
TEST(ChecksDisplay, SettingsUnitsConvertExactlyBothWays) {
  EXPECT_EQ(FromDisplay(920, 3), 0.92);
  EXPECT_EQ(FromDisplay(1600, -6), 1.6e9);
  EXPECT_EQ(ToDisplay(0.92, 3), 920);
  EXPECT_EQ(ToDisplay(1.6e9, -6), 1600);
}

// The tables every view reads: names unique, each figure read from one
// member, each warning's red figure one of the figures.
TEST(ChecksTables, KeysAndMembersHangTogether) {
  std::vector<std::string> keys;
  // The two tables may differ in length, so the loop goes over pointers to their first entries and
  // picks the matching size by address. A third table would need its own branch in that choice.
  for (const auto* table : {&kSpringQuantities[0], &kLateralQuantities[0]}) {
    const std::size_t size =
        table == &kSpringQuantities[0] ? kSpringQuantities.size() : kLateralQuantities.size();
    for (const TQuantityInfo& q : std::span(table, size)) {
      keys.push_back(q.key);
      // Exactly one of the two member pointers is set: a figure is either a plain one or one that
      // may be missing.
      EXPECT_NE(q.value == nullptr, q.optional_value == nullptr) << q.key;
      // A figure that may be missing needs the text to show in its place, and a plain one must not
      // have any.
      EXPECT_EQ(q.optional_value != nullptr, q.if_none != nullptr) << q.key;
    }
  }
  std::vector<std::string> stage_keys;
  // Gathered apart from the springs' keys, as a stage's warning has to point at a stage's figure.
  // The warnings below are looked up among these lateral figures alone.
  for (const TStageQuantityInfo& q : kStageLateralQuantities) {
    stage_keys.push_back(q.key);
    EXPECT_NE(q.value == nullptr, q.optional_value == nullptr) << q.key;
    EXPECT_EQ(q.optional_value != nullptr, q.if_none != nullptr) << q.key;
  }
  for (const TStageWarningInfo& w : kStageWarnings) {
    // Compares addresses, not contents: looking up the warning must lead back to this very entry.
    // A second entry for the same warning, or one filed under the wrong value, fails here.
    EXPECT_EQ(&StageWarningInfo(w.warning), &w) << w.code;
    EXPECT_NE(std::find(stage_keys.begin(), stage_keys.end(), w.quantity), stage_keys.end()) << w.code;
  }
  for (const TWarningInfo& w : kCheckWarnings) {
    EXPECT_EQ(&WarningInfo(w.warning), &w) << w.code;
    // A warning may have no figure to mark, as with the coils, and then has nothing to look up.
    if (w.quantity != nullptr) {
      EXPECT_NE(std::find(keys.begin(), keys.end(), w.quantity), keys.end()) << w.code;
    }
  }
  // Sorting brings equal keys together, so adjacent_find sees any duplicate. The keys of both
  // spring tables are in one list, hence a key may not appear in one and again in the other
  // either.
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

// The rows every front end lays out: each figure of the tables in exactly
// one row, named and shown as its table says, the wheel's frequency right
// below the springs' own.
TEST(ChecksRows, EveryFigureOnceTheWheelBelowTheSurgeFrequency) {
  // Holds the addresses of the rows in the tables themselves; the spans are just views, so the
  // pointers stay good after the loop.
  std::vector<const TCheckRow*> rows;
  for (std::span<const TCheckRow> section : {std::span<const TCheckRow>(kSpringCheckRows),
                                             std::span<const TCheckRow>(kStageCheckRows),
                                             std::span<const TCheckRow>(kLateralSpringCheckRows),
                                             std::span<const TCheckRow>(kLateralStageCheckRows),
                                             std::span<const TCheckRow>(kCarCheckRows)})
    for (const TCheckRow& row : section) rows.push_back(&row);
  auto count = [&](auto matches) { return std::count_if(rows.begin(), rows.end(), matches); };
  auto same_look = [](const TCheckRow& row, const char* key, const char* name, const TDisplay& display) {
    EXPECT_STREQ(row.key, key);
    EXPECT_STREQ(row.name, name);
    EXPECT_STREQ(row.display.unit, display.unit) << key;
    EXPECT_EQ(row.display.exponent, display.exponent) << key;
    EXPECT_EQ(row.display.decimals, display.decimals) << key;
  };
  for (const auto& table :
       {std::span<const TQuantityInfo>(kSpringQuantities), std::span<const TQuantityInfo>(kLateralQuantities)})
    for (const TQuantityInfo& q : table) {
      // Matched by address: a row must refer to the table's own entry, and a copy with the same
      // key would count as 0. A figure laid out twice would count as 2.
      EXPECT_EQ(count([&](const TCheckRow* r) { return r->spring == &q; }), 1) << q.key;
    }
  for (const auto& table : {std::span<const TStageQuantityInfo>(kStageQuantities),
                            std::span<const TStageQuantityInfo>(kStageLateralQuantities)})
    for (const TStageQuantityInfo& q : table) {
      EXPECT_EQ(count([&](const TCheckRow* r) { return r->stage == &q; }), 1) << q.key;
    }
  for (const TCarFigureInfo& f : kLateralFrequencies) {
    EXPECT_EQ(count([&](const TCheckRow* r) { return r->car == &f; }), 1) << f.figure.key;
  }
  for (const TCheckRow* r : rows) {
    // A row draws on at most one source. The sum of the three comparisons is 0 for the wheel's
    // row, which has none of them.
    EXPECT_LE((r->spring != nullptr) + (r->stage != nullptr) + (r->car != nullptr), 1) << r->key;
    if (r->spring) same_look(*r, r->spring->key, r->spring->name, r->spring->display);
    if (r->stage) same_look(*r, r->stage->key, r->stage->name, r->stage->display);
    if (r->car) same_look(*r, r->car->figure.key, r->car->figure.name, r->car->figure.display);
  }
  // Exactly one row without a source is allowed, so a row whose source was forgotten cannot pass
  // for the wheel's.
  ASSERT_EQ(count([](const TCheckRow* r) { return !r->spring && !r->stage && !r->car; }), 1);
  const auto surge = std::find_if(kSpringCheckRows.begin(), kSpringCheckRows.end(), [](const TCheckRow& r) {
    return r.spring && r.spring->value == &TSpringChecks::surge_frequency;
  });
  // Makes sure a row follows the surge frequency before it is read below.
  ASSERT_NE(surge + 1, kSpringCheckRows.end());
  same_look(*(surge + 1), kWheelFrequency.key, kWheelFrequency.name, kWheelFrequency.display);
}

// A row's cells: one per spring, stage or the car, each with its figure and
// the explanations of just the warnings that mark it. The default car with
// its assumed nest masses and a clearance no nest keeps.
TEST(ChecksRows, CellsCarryTheirFigureAndTheWarningsThatMarkIt) {
  TCheckSettings settings;
  // 50 mm, a clearance chosen so large that the nests fall short of it. Together with the assumed
  // 100 kg this gives the stages something to mark.
  settings.min_solid_clearance = 0.05;
  const TChecks checks = CheckSprings(DefaultCar(cmNone), settings);
  ASSERT_TRUE(checks.sek.nest_mass_differs);
  ASSERT_FALSE(checks.sek.warnings.empty());
  using TWarnings = std::vector<std::string>;
  // The cells hold character pointers, so they are copied into strings to compare the texts and
  // not the addresses. On the way each cell's Warned() is checked against whether it has any text.
  auto warnings_of = [](const TCheckCell& cell) {
    TWarnings texts(cell.warnings.begin(), cell.warnings.end());
    EXPECT_EQ(cell.Warned(), !texts.empty());
    return texts;
  };

  for (const TCheckRow& row : kSpringCheckRows) {
    const std::vector<TCheckCell> cells = CheckRowCells(checks, row);
    ASSERT_EQ(cells.size(), kSprings.size()) << row.key;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const TSpringChecks& c = checks.springs[i];
      // The wheel's row has no spring entry to read, so its cells repeat the car's one figure
      // under each spring.
      if (row.spring == nullptr) {  // the wheel: the car's one figure, never marked
        EXPECT_EQ(cells[i].text, FormatFigure(checks.wheel_frequency, kWheelFrequency.display));
        EXPECT_FALSE(cells[i].Warned());
        continue;
      }
      EXPECT_EQ(cells[i].text, QuantityText(c, *row.spring)) << row.key;
      // Rebuilt from the spring's own list: the explanations of those warnings whose figure is
      // this row's, in the order they were raised. The null test has to come first, as a warning
      // without a figure cannot be turned into a string.
      TWarnings expected;
      for (TCheckWarning w : c.warnings)
        if (WarningInfo(w).quantity && std::string(WarningInfo(w).quantity) == row.key)
          expected.push_back(WarningInfo(w).explanation);
      EXPECT_EQ(warnings_of(cells[i]), expected) << row.key << " " << kSprings[i].key;
    }
  }
  // The primary inner spring's reserve, and no cell for the coils' warning,
  // which no figure shows.
  const auto reserve = std::find_if(kSpringCheckRows.begin(), kSpringCheckRows.end(),
                                    [](const TCheckRow& r) { return std::string(r.key) == "solid_reserve"; });
  ASSERT_NE(reserve, kSpringCheckRows.end());
  // Exactly this one explanation is expected: the cell must not collect the other warnings of its
  // spring or those of its neighbours.
  EXPECT_EQ(warnings_of(CheckRowCells(checks, *reserve)[static_cast<std::size_t>(SpringIndex("prim_inner"))]),
            TWarnings{messages::kWarnSolidReserve});
  for (const auto& section :
       {std::span<const TCheckRow>(kSpringCheckRows), std::span<const TCheckRow>(kLateralSpringCheckRows)})
    for (const TCheckRow& row : section)
      for (const TCheckCell& cell : CheckRowCells(checks, row))
        for (const char* w : cell.warnings) EXPECT_STRNE(w, messages::kWarnCoils) << row.key;

  // The stages: the nest mass marked for its difference, the clearance for
  // its warning; the car's frequencies one cell each.
  for (const TCheckRow& row : kStageCheckRows) {
    const std::vector<TCheckCell> cells = CheckRowCells(checks, row);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].text, StageQuantityText(checks.sek, *row.stage));
    EXPECT_EQ(cells[1].text, StageQuantityText(checks.prim, *row.stage));
    // The nest mass is marked through the flag nest_mass_differs and not through an entry in the
    // stage's warnings, so it is recognised by its member. The other rows of this section must
    // stay unmarked.
    const bool nest_mass = row.stage->value == &TStageChecks::nest_mass;
    EXPECT_EQ(warnings_of(cells[0]), nest_mass ? TWarnings{messages::kCheckNestMassDiffers} : TWarnings{});
  }
  for (const TCheckRow& row : kLateralStageCheckRows) {
    const std::vector<TCheckCell> cells = CheckRowCells(checks, row);
    ASSERT_EQ(cells.size(), 2u);
    const bool clearance = std::string(row.key) == "nest_clearance_solid";
    EXPECT_EQ(warnings_of(cells[0]), clearance ? TWarnings{messages::kWarnNestClearance} : TWarnings{}) << row.key;
  }
  for (const TCheckRow& row : kCarCheckRows) {
    const std::vector<TCheckCell> cells = CheckRowCells(checks, row);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text, CarFigureText(checks, *row.car));
    EXPECT_FALSE(cells[0].Warned());
  }
}

// Characters, not bytes: a name with Czech letters keeps its columns.
std::size_t Columns(const std::string& s) {
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which the mask finds
  // and leaves out. The letter "ě" is the bytes C4 9B: C4 counts, 9B does not. The unsigned type
  // keeps the bytes above 7F from turning negative.
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Splits at each newline and keeps empty lines, so positions in the result match the lines of the
// text. Anything after the last newline is dropped, which means the text has to end with one for
// its last line to be seen.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

TEST(ChecksText, OneAlignedRowPerFigureAndEveryWarningExplained) {
  const TChecks checks = CheckSprings(DefaultCar(cmNone), TCheckSettings{});
  const std::vector<std::string> lines = SplitLines(ChecksText(checks));
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], messages::kChecksTitle);

  // The springs' table: two heading rows, the figures and the wheel, right
  // aligned to one column whether or not a figure carries " !".
  const std::size_t first = 2, last = first + 2 + kSpringQuantities.size() + 1;
  // The first heading row sets the width for the whole table. The loop covers two headings, one
  // row per spring figure and the wheel's row; a marked row is two columns wider because " !"
  // stands after the aligned number.
  const std::size_t width = Columns(lines[first]);
  for (std::size_t i = first; i < last; ++i) {
    const bool marked = lines[i].ends_with(" !");
    EXPECT_EQ(Columns(lines[i]), marked ? width + 2 : width) << lines[i];
  }
  for (const TQuantityInfo& q : kSpringQuantities) {
    const auto row = std::find_if(lines.begin(), lines.end(),
                                  [&](const std::string& l) { return l.starts_with(q.name); });
    ASSERT_NE(row, lines.end()) << q.name;
    if (q.value == &TSpringChecks::solid_reserve) {
      // The primary inner spring is the last column, so its figure, in mm, and its mark close the
      // line.
      EXPECT_TRUE(row->ends_with("12.4 !")) << *row;  // the primary inner spring's reserve
    }
    if (q.optional_value != nullptr) {
      EXPECT_NE(row->find(messages::kCheckCannotBuckle), std::string::npos) << *row;
    }
  }
  // Looks for the whole line, so the spring's or stage's name, the colon and the explanation all
  // have to match.
  auto has_line = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Czech text: the warning's explanation, never its JSON code.
  EXPECT_TRUE(has_line(std::string("Primár, vnější: ") + messages::kWarnCoils));
  // Searches the whole text for the code in brackets, so it would be found in a table row as well
  // as among the explanations.
  for (const std::string& line : lines) EXPECT_EQ(line.find("(coils)"), std::string::npos) << line;
  EXPECT_TRUE(has_line(std::string("Sekundár: ") + messages::kCheckNestMassDiffers));
  EXPECT_FALSE(has_line(messages::kChecksNoWarnings));
}

}  // namespace
}  // namespace kerunda
