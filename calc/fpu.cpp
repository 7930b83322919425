#include "calc/fpu.h"

#include "messages/messages.h"

namespace kerunda {

void RaiseFloatFault(int flags) {
  ClearFloatFaults();
  if (flags & FE_DIVBYZERO) throw FloatError(text::kDivisionByZero);
  if (flags & FE_OVERFLOW) throw FloatError(text::kOverflow);
  throw FloatError(text::kInvalidOperation);
}

}  // namespace kerunda
