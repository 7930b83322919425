#include "calc/fpu.h"

#include "messages/messages.h"

namespace kerunda {

void RaiseFloatFault(int flags) {
  ClearFloatFaults();
  if (flags & FE_DIVBYZERO) throw TFloatError(messages::kDivisionByZero);
  if (flags & FE_OVERFLOW) throw TFloatError(messages::kOverflow);
  throw TFloatError(messages::kInvalidOperation);
}

}  // namespace kerunda
