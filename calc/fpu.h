#pragma once
// Arithmetic faults of the calculation. Every expression is evaluated in x87
// extended precision; a division by zero, an overflow or an invalid operation
// leaves a sticky status flag. The flags are tested where a value is stored
// as a double, so the field being computed is never written with an infinity
// or a NaN and the fields stored before it keep their values.

#include <cfenv>

#include "messages/errors.h"

namespace kerunda {

inline constexpr int kFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

[[noreturn]] void RaiseFloatFault(int flags);

#if defined(__GNUC__) && defined(__x86_64__)
// Both units' flags sit in the low six bits of their status words, where the
// library's masks name them; read straight from there, a test or a clearing
// costs a few instructions where the library's (which saves and loads the
// whole x87 environment to clear it) costs a few hundred cycles a car.
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 && (FE_ALL_EXCEPT & ~0x3F) == 0);

// Clears the sticky flags; the calculation starts with this. The SSE
// control word is loaded again only when a flag is up: loading it stalls.
// (The x87 unit's denormal and stack flags go too; no test reads them.)
inline void ClearFloatFaults() {
  __asm__ volatile("fnclex" : : : "memory");
  unsigned int mxcsr;
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  if (mxcsr & FE_ALL_EXCEPT) {
    mxcsr &= ~static_cast<unsigned int>(FE_ALL_EXCEPT);
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
  }
}

// The fault flags up in either unit.
inline int PendingFloatFaults() {
  unsigned short status;
  unsigned int mxcsr;
  __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
  __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return static_cast<int>((status | mxcsr) & kFaultFlags);
}
#else
inline void ClearFloatFaults() { std::feclearexcept(FE_ALL_EXCEPT); }

inline int PendingFloatFaults() { return std::fetestexcept(kFaultFlags); }
#endif

// Throws the error of any pending fault. A division by zero or an overflow
// comes first: an invalid operation that shows up together with them is
// their consequence (an infinity met again), never their cause.
inline void CheckFloatFaults() {
  const int flags = PendingFloatFaults();
  if (flags != 0) RaiseFloatFault(flags);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// The calculation's arithmetic is all x87: its status word alone tells a
// fault, and reading it costs far less than the library's test of both units.
// Masks of the x87 status word: invalid, zero divide, overflow.
inline constexpr unsigned kX87FaultBits = 0x01 | 0x04 | 0x08;

// Tests for a fault raised by working values that are not stored.
inline void CheckPendingFaults(const long double& value) {
  unsigned short status;
  __asm__ volatile("fnstsw %0" : "=am"(status) : "m"(value));
  if (status & kX87FaultBits) CheckFloatFaults();
}

// Rounds an extended value to the double that a design field stores, with the
// fault test in between. The memory operand makes the rounding (which itself
// raises the overflow flag) happen before the status word is read. No memory
// clobber: it would reload every field after each store, a fifth of the wire
// search's time, and the compiler keeps the following arithmetic after the
// volatile read as it stands (the fault tests check the fields left behind).
inline double Stored(long double value) {
  double rounded = static_cast<double>(value);
  unsigned short status;
  __asm__ volatile("fnstsw %0" : "=am"(status) : "m"(rounded));
  if (status & kX87FaultBits) CheckFloatFaults();
  return rounded;
}

// The calculation's arithmetic assumes the x87 unit at its 64-bit mantissa,
// rounding to nearest, faults masked (they only leave flags). Held for the
// duration of one calculation, whatever a library may have set before.
class TExtendedPrecisionScope {
 public:
  TExtendedPrecisionScope() {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    const unsigned short wanted = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
  }
  ~TExtendedPrecisionScope() { __asm__ volatile("fldcw %0" : : "m"(saved_) : "memory"); }
  TExtendedPrecisionScope(const TExtendedPrecisionScope&) = delete;
  TExtendedPrecisionScope& operator=(const TExtendedPrecisionScope&) = delete;

 private:
  unsigned short saved_ = 0;
};
#else
struct TExtendedPrecisionScope {};

inline void CheckPendingFaults(const long double&) { CheckFloatFaults(); }

inline double Stored(long double value) {
  volatile double rounded = static_cast<double>(value);
  CheckFloatFaults();
  return rounded;
}
#endif

}  // namespace kerunda
