#pragma once
// What a spring maker builds and tests a spring from, beyond its geometry:
// the forces at the lengths the nest's two plates really take, the same for
// both springs of a pair, and the figures of the checks a maker quotes from.
// In double precision, SI units, from the final design state.

#include <cstddef>
#include <string>
#include <vector>

#include "calc/design.h"
#include "checks/checks.h"

namespace kerunda {

// The plate lengths of a stage's nest. Both springs stand between the same
// two plates, so a test at a length of one spring alone (shifted by the
// pair's equalisation) tests a state that never occurs in the bogie.
struct TPlateLengths {
  double empty = 0;   // the stage's installed length
  double loaded = 0;  // the installed length less the nest's deflection under
                      // the load the loaded car adds, shared by both rates
  double f8 = 0;      // the pair's common length under the largest force
};
TPlateLengths PlateLengths(const TSuspensionDesign& final_state, TStage stage);

struct TTestPoint {
  double length = 0;  // m
  double force = 0;   // N, k (l0 - length)
};

// One spring's forces at its nest's plate lengths, from its own rate and
// free length.
struct TMakerPoints {
  TTestPoint empty;
  TTestPoint loaded;  // the designated test point
  TTestPoint f8;
};
TMakerPoints MakerPoints(const TSuspensionDesign& final_state, std::size_t spring_index);

// The closed end coils at each end: the coils beyond the active ones,
// shared by the two ends.
double EndCoilsPerEnd(const TSpring& spring);

// The pitch of the active coils when the spring stands `length` (any unit)
// between its seats: the closed end coils take a wire's thickness, so the
// active ones share the length less one wire; 0 without active coils.
double ActivePitch(const TSpring& spring, double length, double wire);

// The springs of this kind in one car: the stage's spring count.
double QuantityPerCar(const TSuspensionDesign& final_state, TStage stage);

// The Czech short names of every check the spring fails, in the order of the
// checks' warnings, then those its stage's nest fails; empty when it passes.
std::vector<std::string> FailedChecks(const TChecks& checks, std::size_t spring_index);

}  // namespace kerunda
