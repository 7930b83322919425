#pragma once
// The fast and the plain pair sizing side by side: random cars, realistic and
// far beyond, each calculated through both and compared field for field;
// and random studies, each variant calculated through one reuse of stage
// passes after the variants before it, as a study's thread calculates it,
// against its plain calculation alone. Used by the differential test, the
// long comparison tool and the fuzzer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/compare.h"
#include "calc/design.h"
#include "calc/design_fields.h"
#include "calc/reuse.h"
#include "calc/suspension.h"
#include "messages/errors.h"

namespace kerunda::fastcheck {

// What one path leaves: the state, the outcome, the error text.
struct PathRun {
  TSuspensionDesign state;
  bool ok = false;
  bool faulted = false;
  std::string error;
  CalcContext context;
};

inline PathRun RunPath(const TSuspensionDesign& start, bool plain, const TDesignRules& rules = {},
                       TStageReuse* reuse = nullptr) {
  PathRun run;
  run.state = start;
  run.context.plain_search = plain;
  run.context.rules = rules;
  run.context.reuse = reuse;
  try {
    run.ok = CalculateSuspension(run.state, run.context);
  } catch (const KerundaError& e) {
    run.faulted = true;
    run.error = e.what();
  }
  return run;
}

// How the two runs differ, empty when they agree in everything but the
// counts of wire and coil search iterations walked (which the fast path may
// lower, never raise; a reuse whose entries were replaced may size a stage's
// pass again, so `counts` false leaves them out).
inline std::string Differences(const PathRun& plain, const PathRun& fast, bool counts = true) {
  std::string out;
  auto note = [&out](const std::string& what) {
    if (!out.empty()) out += ", ";
    out += what;
  };
  if (plain.ok != fast.ok) note("outcome");
  if (plain.faulted != fast.faulted) note("fault");
  if (plain.error != fast.error) note("error text '" + plain.error + "' vs '" + fast.error + "'");
  if (plain.context.passes != fast.context.passes) note("passes");
  if (counts && fast.context.coil_iterations > plain.context.coil_iterations) note("more coil iterations");
  if (counts && fast.context.wire_iterations > plain.context.wire_iterations) note("more wire iterations");
  for (const std::string& field : DifferingFields(plain.state, fast.state)) note(field);
  return out;
}

// Both paths from one start; the differences as Differences gives them.
inline std::string CompareBothPaths(const TSuspensionDesign& start, PathRun* plain_run = nullptr,
                                    PathRun* fast_run = nullptr, const TDesignRules& rules = {}) {
  PathRun plain = RunPath(start, true, rules);
  PathRun fast = RunPath(start, false, rules);
  std::string out = Differences(plain, fast);
  if (plain_run) *plain_run = std::move(plain);
  if (fast_run) *fast_run = std::move(fast);
  return out;
}

// The 14 inputs, the method and the rules that differ from their defaults,
// as a line for a failure report.
inline std::string DescribeInputs(const TSuspensionDesign& s, const TDesignRules& rules = {}) {
  std::string out;
  auto add = [&out](const char* name, const std::string& value) {
    out += name;
    out += '=';
    out += value;
    out += ' ';
  };
  auto real = [](double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return std::string(text);
  };
  add("sezeni", real(s.sezeni));
  add("stani", real(s.stani));
  add("m_prazdna_skrin_bez_sek", real(s.m_prazdna_skrin_bez_sek));
  add("m_cel_podvozek", real(s.m_cel_podvozek));
  add("m_dvojkoli", real(s.m_dvojkoli));
  add("max_v", real(s.max_v));
  add("prim_n_pruzin", real(s.prim_n_pruzin));
  add("sek_n_pruzin", real(s.sek_n_pruzin));
  add("prim_l1", std::to_string(s.prim_l1));
  add("sek_l1", std::to_string(s.sek_l1));
  add("prim_d", std::to_string(s.prim_d));
  add("sek_d", std::to_string(s.sek_d));
  add("naprav", real(s.naprav));
  add("m_h2o", real(s.m_h2o));
  add("method", std::to_string(static_cast<int>(s.coefficient_method)));
  const TDesignRules defaults;
  auto rule = [&](const char* name, double TDesignRules::*member) {
    if (!(rules.*member == defaults.*member)) add(name, real(rules.*member));
  };
  rule("passenger_mass", &TDesignRules::passenger_mass);
  rule("sek_nest_mass", &TDesignRules::sek_nest_mass);
  rule("prim_nest_mass", &TDesignRules::prim_nest_mass);
  rule("target_frequency", &TDesignRules::target_frequency);
  rule("stiffness_ratio_target", &TDesignRules::stiffness_ratio_target);
  rule("stiffness_ratio_min", &TDesignRules::stiffness_ratio_min);
  rule("stiffness_ratio_max", &TDesignRules::stiffness_ratio_max);
  rule("target_stress", &TDesignRules::target_stress);
  rule("target_coil_gap", &TDesignRules::target_coil_gap);
  return out;
}

// Every derived field and spring field set to a value of its own, the same
// in both runs: a field one path writes and the other keeps shows.
inline void FillWithMarks(TSuspensionDesign& s, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> mark(-1000, 1000);
  for (const TSpringInfo& info : kSprings) {
    TSpring& x = s.*info.member;
#define KERUNDA_MARK_SPRING(f) x.f = mark(rng);
    KERUNDA_SPRING_FIELDS(KERUNDA_MARK_SPRING)
#undef KERUNDA_MARK_SPRING
  }
#define KERUNDA_MARK_FIELD(f) s.f = static_cast<decltype(s.f)>(mark(rng));
  KERUNDA_DESIGN_FIELDS(KERUNDA_MARK_FIELD)
#undef KERUNDA_MARK_FIELD
}

enum class DesignRange {
  kCars,      // the ranges of CI's random designs: cars that could be built
  kWide,      // any input now and then zero, negative, tiny, huge or fractional
  kVariants,  // the default car with every input varied a little, as a study does
};

// One random design: the inputs of the range, the design constants of the
// program, the other fields marked.
inline TSuspensionDesign RandomDesign(std::mt19937_64& rng, DesignRange range) {
  auto whole = [&rng](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(rng);
  };
  auto kg = [&](double lo_t, double hi_t) {  // masses to the 10 kg
    return static_cast<double>(whole(static_cast<long long>(lo_t * 100), static_cast<long long>(hi_t * 100)) * 10);
  };
  TSuspensionDesign s{};
  FillWithMarks(s, rng);
  s.stiffness_ratio_target = 2.25;
  s.target_frequency = 1.4;
  if (range == DesignRange::kVariants) {
    auto near = [&](double value, double spread) {
      return value * std::uniform_real_distribution<double>(1 - spread, 1 + spread)(rng);
    };
    s.sezeni = static_cast<double>(whole(60, 96));
    s.stani = static_cast<double>(whole(40, 84));
    s.m_prazdna_skrin_bez_sek = near(14000, 0.15);
    s.m_cel_podvozek = near(6500, 0.1);
    s.m_dvojkoli = near(1100, 0.1);
    s.max_v = static_cast<double>(whole(120, 200));
    s.prim_n_pruzin = 4;
    s.sek_n_pruzin = 4;
    s.prim_l1 = static_cast<std::int32_t>(whole(160, 200));
    s.sek_l1 = static_cast<std::int32_t>(whole(270, 330));
    s.prim_d = static_cast<std::int32_t>(whole(200, 260));
    s.sek_d = static_cast<std::int32_t>(whole(220, 280));
    s.naprav = 2;
    s.m_h2o = near(400, 0.5);
    s.coefficient_method = static_cast<TCoefficientMethod>(whole(0, 3));
    return s;
  }
  s.sezeni = static_cast<double>(whole(0, 120));
  s.stani = static_cast<double>(whole(0, 150));
  s.m_prazdna_skrin_bez_sek = kg(8, 60);
  s.m_cel_podvozek = kg(3, 12);
  s.m_dvojkoli = kg(0.8, 2);
  s.max_v = static_cast<double>(whole(40, 250));
  s.prim_n_pruzin = static_cast<double>(whole(2, 8));
  s.sek_n_pruzin = static_cast<double>(whole(2, 8));
  s.prim_l1 = static_cast<std::int32_t>(whole(120, 450));
  s.sek_l1 = static_cast<std::int32_t>(whole(120, 450));
  s.prim_d = static_cast<std::int32_t>(whole(120, 400));
  s.sek_d = static_cast<std::int32_t>(whole(120, 400));
  s.naprav = static_cast<double>(whole(1, 6));
  s.m_h2o = kg(0, 1.5);
  s.coefficient_method = static_cast<TCoefficientMethod>(whole(0, 3));
  if (range == DesignRange::kCars) return s;

  // Each input leaves its car range with a chance of one in four.
  auto odd_real = [&](double usual) -> double {
    switch (whole(0, 11)) {
      case 0: return 0.0;
      case 1: return -usual;
      case 2: return -std::ldexp(1.0, static_cast<int>(whole(-1074, 1023)));
      case 3: return std::ldexp(1.0, static_cast<int>(whole(-1074, 1023)));  // tiny to huge
      case 4: return usual * std::uniform_real_distribution<double>(0, 0.05)(rng);
      case 5: return usual * std::uniform_real_distribution<double>(1, 30)(rng);
      case 6: return usual + std::uniform_real_distribution<double>(-0.5, 0.5)(rng);
      case 7: return std::uniform_real_distribution<double>(0, 3)(rng);
      case 8: return usual * (1 + 1e-12 * static_cast<double>(whole(-1000, 1000)));
      case 9: return 1e300;
      case 10: return std::uniform_real_distribution<double>(-10, 10)(rng);
      default: {
        double d;
        std::uint64_t bits = rng();
        std::memcpy(&d, &bits, sizeof d);
        return std::isfinite(d) ? d : usual;
      }
    }
  };
  auto odd_whole = [&](std::int32_t usual) -> std::int32_t {
    switch (whole(0, 7)) {
      case 0: return 0;
      case 1: return -usual;
      case 2: return static_cast<std::int32_t>(whole(-20, 20));
      case 3: return static_cast<std::int32_t>(whole(1, 150));
      case 4: return static_cast<std::int32_t>(whole(400, 3000));
      case 5: return static_cast<std::int32_t>(whole(-2147483648LL, 2147483647LL));
      case 6: return usual + static_cast<std::int32_t>(whole(-3, 3));
      default: return static_cast<std::int32_t>(whole(75, 90));  // around the index of 1.6
    }
  };
  auto maybe = [&](auto& field, auto change) {
    if (whole(0, 3) == 0) field = change(field);
  };
  maybe(s.sezeni, odd_real);
  maybe(s.stani, odd_real);
  maybe(s.m_prazdna_skrin_bez_sek, odd_real);
  maybe(s.m_cel_podvozek, odd_real);
  maybe(s.m_dvojkoli, odd_real);
  maybe(s.max_v, odd_real);
  maybe(s.prim_n_pruzin, odd_real);
  maybe(s.sek_n_pruzin, odd_real);
  maybe(s.prim_l1, odd_whole);
  maybe(s.sek_l1, odd_whole);
  maybe(s.prim_d, odd_whole);
  maybe(s.sek_d, odd_whole);
  maybe(s.naprav, odd_real);
  maybe(s.m_h2o, odd_real);
  if (whole(0, 19) == 0) s.coefficient_method = static_cast<TCoefficientMethod>(whole(-3, 9));
  return s;
}

// Rules for a random design: the defaults now and then, otherwise some of
// them drawn from what an engineer might set (and, for the wide range, now
// and then zero, negative, no number, or beyond what the fast sizing
// decides from the root). The design's target frequency and stiffness
// ratio target follow the rules, as the parameter reader writes them.
inline TDesignRules RandomRules(std::mt19937_64& rng, DesignRange range, TSuspensionDesign& s) {
  auto whole = [&rng](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(rng);
  };
  auto tenths = [&](long long lo, long long hi) { return static_cast<double>(whole(lo, hi)) / 10; };
  TDesignRules r;
  if (whole(0, 2) == 0) return r;
  auto maybe = [&](double& rule, double value) {
    if (whole(0, 1) == 0) return;
    rule = value;
    if (range != DesignRange::kWide || whole(0, 5) != 0) return;
    switch (whole(0, 5)) {
      case 0: rule = 0; break;
      case 1: rule = -value; break;
      case 2: rule = std::nan(""); break;
      case 3: rule = value * 1e6; break;
      case 4: rule = value * 1e-6; break;
      default: rule = value * (1 + 1e-12 * static_cast<double>(whole(-1000, 1000))); break;
    }
  };
  maybe(r.passenger_mass, tenths(300, 1000));
  maybe(r.sek_nest_mass, tenths(200, 2000));
  maybe(r.prim_nest_mass, whole(0, 3) == 0 ? r.sek_nest_mass : tenths(200, 2000));
  maybe(r.target_frequency, tenths(8, 25));
  const double low = static_cast<double>(whole(150, 250)) / 100;
  maybe(r.stiffness_ratio_min, low);
  maybe(r.stiffness_ratio_max, low + static_cast<double>(whole(10, 100)) / 100);
  maybe(r.stiffness_ratio_target, (r.stiffness_ratio_min + r.stiffness_ratio_max) / 2);
  // Mostly steels of 400 to 1200 MPa; the wide range also tries the ends
  // of what the fast sizing decides from its root, and beyond them (the
  // last beyond the doubles once in Pa).
  static constexpr double kStressEnds[] = {0.5, 1, 1.0000001, 99999.99, 1e5, 2e5, 5e6, -1e305};
  maybe(r.target_stress, range == DesignRange::kWide && whole(0, 3) == 0
                             ? kStressEnds[whole(0, 7)]
                             : static_cast<double>(whole(400, 1200)));
  maybe(r.target_coil_gap, tenths(1, 200));
  s.target_frequency = r.target_frequency;
  s.stiffness_ratio_target = r.stiffness_ratio_target;
  return r;
}

// One variant of a study: its design and rules.
struct StudyVariant {
  TSuspensionDesign design;
  TDesignRules rules;
};

// A random study over one random design: one to three of its inputs (the
// outer diameters and installed lengths in whole millimetres, the target
// stress, the coil gap, the secondary nest mass) varied over two to six
// neighbouring values each, the last axis fastest, as a study lays out its
// variants; diameters a few millimetres apart make the balance loop of one
// variant walk through the start of another.
inline std::vector<StudyVariant> RandomStudy(std::mt19937_64& rng, DesignRange range) {
  auto whole = [&rng](long long lo, long long hi) {
    return std::uniform_int_distribution<long long>(lo, hi)(rng);
  };
  StudyVariant base;
  base.design = RandomDesign(rng, range);
  base.rules = RandomRules(rng, range, base.design);
  struct Axis {
    int kind = 0;
    long long count = 0;
    double step = 0;
  };
  std::vector<Axis> axes;
  std::vector<int> kinds = {0, 1, 2, 3, 4, 5, 6};
  std::shuffle(kinds.begin(), kinds.end(), rng);
  for (long long a = 0, n = whole(1, 3); a < n; ++a) {
    static constexpr double kMillimetres[] = {-10, -5, -1, 1, 2, 10};
    static constexpr double kStresses[] = {-50, 10, 50};
    static constexpr double kGaps[] = {-0.5, 0.5, 1};
    static constexpr double kMasses[] = {-25, 0.5, 40};
    const int kind = kinds[static_cast<std::size_t>(a)];
    const double step = kind < 4 ? kMillimetres[whole(0, 5)] : kind == 4 ? kStresses[whole(0, 2)]
                                                          : kind == 5 ? kGaps[whole(0, 2)]
                                                                      : kMasses[whole(0, 2)];
    axes.push_back({kind, whole(2, 6), step});
  }
  std::vector<StudyVariant> variants = {base};
  for (const Axis& axis : axes) {
    std::vector<StudyVariant> next;
    for (const StudyVariant& v : variants) {
      for (long long i = 0; i < axis.count; ++i) {
        StudyVariant x = v;
        const double by = axis.step * static_cast<double>(i);
        const auto mm = static_cast<std::int32_t>(by);
        switch (axis.kind) {
          case 0: x.design.sek_d += mm; break;
          case 1: x.design.prim_d += mm; break;
          case 2: x.design.sek_l1 += mm; break;
          case 3: x.design.prim_l1 += mm; break;
          case 4: x.rules.target_stress += by; break;
          case 5: x.rules.target_coil_gap += by; break;
          default: x.rules.sek_nest_mass += by; break;
        }
        next.push_back(x);
      }
    }
    variants = std::move(next);
  }
  return variants;
}

// A reuse of the study's size, or now and then one of a few slots, whose
// entries are replaced all the time.
inline std::unique_ptr<TStageReuse> RandomReuse(std::mt19937_64& rng) {
  if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) return std::make_unique<TStageReuse>();
  return std::make_unique<TStageReuse>(4, 8, 2);
}

}  // namespace kerunda::fastcheck
