#pragma once
// Arithmetic faults of the calculation. Every expression is evaluated in x87
// extended precision; a division by zero, an overflow or an invalid operation
// leaves a sticky status flag. The flags are tested where a value is stored
// as a double, so the field being computed is never written with an infinity
// or a NaN and the fields stored before it keep their values.

#include <cfenv>

#include "errors.h"

namespace kerunda {

inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// Clears the sticky flags; the calculation starts with this.
inline void ClearFloatFaults() { std::feclearexcept(FE_ALL_EXCEPT); }

[[noreturn]] void RaiseFloatFault(int flags);

// Throws the error of any pending fault. A division by zero or an overflow
// comes first: an invalid operation that shows up together with them is
// their consequence (an infinity met again), never their cause.
inline void CheckFloatFaults() {
  const int flags = std::fetestexcept(kFaultFlags);
  if (flags != 0) RaiseFloatFault(flags);
}

// Rounds an extended value to the double that a design field stores, with the
// fault test in between. The volatile keeps the compiler from moving the
// rounding (which itself raises the overflow flag) past the test.
inline double Stored(long double value) {
  volatile double rounded = static_cast<double>(value);
  CheckFloatFaults();
  return rounded;
}

}  // namespace kerunda
