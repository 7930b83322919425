#pragma once
// The duplex pair sizing without walking every wire diameter search. Each
// 1 mm step of the inner diameter ends, in the plain sizing, with the wire
// diameters of its search rounded up to whole millimetres; this one tells
// those millimetres from the solved root of the target stress and replays a
// search only where the root lies too close to a millimetre, to the ends of
// the wire range, or where the fields a search leaves behind are kept. The
// design state, the outcome and any arithmetic fault are the plain sizing's,
// bit for bit; only the count of wire search iterations is smaller, as it
// counts the iterations walked.

#include "calc/design.h"
#include "calc/suspension.h"

namespace kerunda {

// How close to a decision the fast sizing still works through the exact
// formulas. Wider margins only make it walk more; values below the defaults
// are raised to them, as the defaults are what keeps it exact.
struct TFastSearchMargins {
  // Relative distance of the outer spring's stress from the target, at a
  // whole-millimetre wire, within which a step is walked instead of decided.
  double boundary = 1e-8;
  // Relative distance of a replayed midpoint from the solved root within
  // which its stress is evaluated instead of read from the root's side.
  double replay = 1e-9;
};

// SizeDuplexPair for one stage with the solved roots. Outside the range in
// which that is safe (see the source) it is the plain sizing.
bool SizeDuplexPairFast(TSuspensionDesign& s, TStage stage, TCalcContext& context,
                        const TFastSearchMargins& margins = {});

// FindCoilCount deciding most midpoints of its bisection from the solved
// gap; the count found, or the search's stall, is the plain search's.
bool FindCoilCountFast(TSpring& outer, TCalcContext& context);

}  // namespace kerunda
