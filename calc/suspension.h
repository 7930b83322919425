#pragma once
// The suspension calculation: the vehicle load model, the sizing of both
// duplex pairs, coil counts and lengths, and the loop that lowers the outer
// diameters until the primary/secondary stiffness ratio lies in [2, 2.5].

#include <functional>
#include <string>

#include "design.h"

namespace kerunda {

inline constexpr const char* kNoFittingPairText =
    "Pro zadané parametry nebyla nalezena vhodná kombinace pružin.";
// The Calculate command's second box after a calculation that found no pair.
inline constexpr const char* kNoCombinationText =
    "Vstupním parametrům neodpovídá žádná kombinace pružin.";

// What one calculation needs besides the design state: the seam through which
// it shows its failure message (the window turns it into a modal box), and
// counters that callers report.
struct CalcContext {
  std::function<void(const std::string&)> show_message;
  int passes = 0;                 // passes of the balance loop begun
  long long wire_iterations = 0;  // iterations of the wire diameter search
  long long coil_iterations = 0;  // iterations of the coil count search
};

enum class TStage { Secondary, Primary };

// The whole calculation. True when a design within the stiffness ratio band
// was found; false after the failure message was shown. Arithmetic faults
// throw FloatError; the design keeps the fields stored before the fault.
bool CalculateSuspension(TSuspensionDesign& s, CalcContext& context);

// Its phases, in the order of one calculation.
void ComputeLoadModel(TSuspensionDesign& s);
void StartPass(TSuspensionDesign& s);
bool SizeDuplexPair(TSuspensionDesign& s, TStage stage, CalcContext& context);
void ComputeSpringForces(TSuspensionDesign& s);
void SetInstalledLengths(TSuspensionDesign& s);
bool FindCoilCount(TSpring& outer, CalcContext& context);
void ComputeSpringLengths(TSuspensionDesign& s);
void EqualisePairLengths(TSpring& outer, TSpring& inner, double& length_shift);
void RoundUpCoilGaps(TSuspensionDesign& s);
// Duplex and stage stiffnesses, frequencies, buffer displacement; then the
// ratio test. True when the ratio lies in the band; otherwise one outer
// diameter has been lowered by 1 mm.
bool BalanceStages(TSuspensionDesign& s);

}  // namespace kerunda
