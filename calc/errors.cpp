/*
 * Builds error texts and turns floating-point fault flags into a thrown FloatError.
 */
#include "errors.h"

#include "fpu.h"

namespace kerunda {

std::string ListIndexOutOfBoundsText(long index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string ErrorBoxText(const std::string& text) {
  // A final ")" sorts below "." and gains no full stop; unsigned keeps UTF-8 bytes above it.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
    return text + ".";
  return text;
}

void RaiseFloatFault(int flags) {
  ClearFloatFaults();
  // With several flags set, division by zero wins over overflow.
  if (flags & FE_DIVBYZERO) throw FloatError(kDivisionByZeroText);
  if (flags & FE_OVERFLOW) throw FloatError(kOverflowText);
  throw FloatError(kInvalidOperationText);
}

}  // namespace kerunda
