#pragma once
// The suspension calculation: the vehicle load model, the sizing of both
// duplex pairs, coil counts and lengths, and the loop that lowers the outer
// diameters until the primary/secondary stiffness ratio lies in the band of
// the design rules ([2, 2.5] by default).

#include "calc/design.h"
#include "calc/rules.h"

namespace kerunda {

class TStageReuse;

// What one calculation keeps besides the design state: counters that callers
// report. The calculation touches nothing else, so any number of them can
// run side by side on their own states.
struct CalcContext {
  int passes = 0;  // passes of the balance loop begun
  // Iterations of the wire diameter search walked. The plain sizing walks
  // every search; the fast one decides most inner diameters from the solved
  // root and walks only a few searches, so it counts far fewer.
  long long wire_iterations = 0;
  // Iterations of the coil count search walked; the fast path searches only
  // the stage whose outer diameter changed, so it counts fewer.
  long long coil_iterations = 0;
  // Calculate by walking every wire diameter and coil count search for both
  // stages in every pass, as the reference for the fast path (same results,
  // bit for bit).
  bool plain_search = false;
  // The rules this calculation sizes to.
  TDesignRules rules;
  // Stage passes of earlier calculations on this thread (calc/reuse.h),
  // reused where a stage's inputs are the same bits, and kept for later
  // ones; none for a calculation on its own. The state, outcome and fault
  // are the same either way; the iteration counters count only what was
  // walked. Not with plain_search.
  TStageReuse* reuse = nullptr;
};

// The whole calculation. True when a design within the stiffness ratio band
// was found; false when a stage has no fitting pair (the engineer is told
// messages::kNoFittingPair). Arithmetic faults throw FloatError; the design keeps
// the fields stored before the fault.
bool CalculateSuspension(TSuspensionDesign& s, CalcContext& context);

// Its phases, in the order of one calculation.
void ComputeLoadModel(TSuspensionDesign& s, const TDesignRules& rules = {});
void StartPass(TSuspensionDesign& s);
// The fast sizing (calc/fastsearch.h), or the plain one when the context
// asks for it.
bool SizeDuplexPair(TSuspensionDesign& s, TStage stage, CalcContext& context);
// The plain sizing: one whole wire diameter search per inner diameter.
bool SizeDuplexPairPlain(TSuspensionDesign& s, TStage stage, CalcContext& context);
void ComputeSpringForces(TSuspensionDesign& s);
void SetInstalledLengths(TSuspensionDesign& s);
bool FindCoilCount(TSpring& outer, CalcContext& context);
void ComputeSpringLengths(TSuspensionDesign& s);
void EqualisePairLengths(TSpring& outer, TSpring& inner, double& length_shift);
void RoundUpCoilGaps(TSuspensionDesign& s);
// Duplex and stage stiffnesses, frequencies, buffer displacement; then the
// ratio test. True when the ratio lies in the band; otherwise one outer
// diameter has been lowered by 1 mm.
bool BalanceStages(TSuspensionDesign& s, const TDesignRules& rules = {});

}  // namespace kerunda
