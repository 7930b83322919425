/*
 * Sizes the suspension from one parameter table and, where a nest mass is auto, repeats until the
 * mass assumed agrees with that of the springs found. CalculateTable only binds the table's lines
 * to a reader; CalculateRead does the work. The design is written into the caller's state, while
 * outcome, messages and counters come back in a TCalcRun. A TKerundaError from reading or sizing
 * ends up there as well.
 */
#include "core/calculation.h"

#include <cmath>
#include <exception>

#include "checks/checks.h"
#include "checks/settings.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/rules.h"
#include "params/table.h"

namespace kerunda {

namespace {

// With the tolerance of 0.01 kg, 92.400 assumed and 92.408 found is settled; 92.400 and 92.420 is
// not.
bool Settled(double assumed, double found) {
  return std::fabs(assumed - found) <= kAutoNestMassTolerance;
}

void Fail(TCalcRun& run, std::string text) {
  run.kind = TOutcomeKind::Error;
  run.error = std::move(text);
  run.messages.push_back({true, run.error});
}

}  // namespace

TCalcRun CalculateTable(const TTableLines& lines, int coefficient_item,
                        char separator, TSuspensionDesign& state, TStageReuse* reuse) {
  return CalculateRead(
      ReadDesignSettings(lines, separator),
      [&](TSuspensionDesign& s, const TDesignRules& rules) { ReadInputs(lines, coefficient_item, separator, s, rules); },
      state, reuse);
}

TCalcRun CalculateRead(const TDesignSettings& settings, const TReadInputs& read_inputs, TSuspensionDesign& state,
                       TStageReuse* reuse) {
  TCalcRun run;
  if (!settings.rules.rules) {
    Fail(run, settings.rules.error);
    return run;
  }
  TRuleSet rules = *settings.rules.rules;
  // The auto masses are the springs' own, weighed with the checks' density.
  if (rules.AnyAuto() && !settings.checks.settings) {
    Fail(run, settings.checks.error);
    return run;
  }
  // Each calculation of an auto iteration starts from the state as it came:
  // the result is what one Calculate with the settled masses gives, and no
  // field an earlier calculation left (a length shift) leaks into it.
  const TSuspensionDesign start = rules.AnyAuto() ? state : TSuspensionDesign{};
  try {
    for (;;) {
      if (run.runs > 0) state = start;
      read_inputs(state, rules.values);
      // Set after read_inputs, which may throw, so the flag means that the inputs converted.
      run.calculation_started = true;
      // Copied before the masses change further down, so run.rules holds the ones this pass used.
      run.rules = rules;
      run.counters = TCalcContext{};
      run.counters.rules = rules.values;
      run.counters.reuse = reuse;
      ++run.runs;
      if (!CalculateSuspension(state, run.counters)) {
        run.kind = TOutcomeKind::NoCombination;
        run.messages.push_back({false, messages::kNoFittingPair});
        run.messages.push_back({false, messages::kNoCombination});
        return run;
      }
      if (!rules.AnyAuto()) break;
      const double density = settings.checks.settings->density;
      const double sek = NestMass(state, TStage::Secondary, density);
      const double prim = NestMass(state, TStage::Primary, density);
      const bool settled = (!rules.sek_nest_auto || Settled(rules.values.sek_nest_mass, sek)) &&
                           (!rules.prim_nest_auto || Settled(rules.values.prim_nest_mass, prim));
      if (settled) break;
      // Tested after the settled check, so a last permitted calculation that settles still counts
      // as a success.
      if (run.runs >= kAutoMaxCalculations) {
        Fail(run, messages::NestMassesUnsettled(run.runs));
        return run;
      }
      // The mass found becomes the next assumption: 100 kg assumed and 92.4 found means that the
      // next pass sizes with 92.4. A mass that is not auto keeps the table's value.
      if (rules.sek_nest_auto) rules.values.sek_nest_mass = sek;
      if (rules.prim_nest_auto) rules.values.prim_nest_mass = prim;
    }
    run.kind = TOutcomeKind::Ok;
  } catch (const TKerundaError& error) {
    Fail(run, error.what());
  }
  return run;
}

}  // namespace kerunda
