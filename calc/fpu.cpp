/*
 * Turns fault flags into one FloatError, clearing them before the throw so later tests start
 * fresh.
 */
#include "calc/fpu.h"

#include "messages/messages.h"

namespace kerunda {

void RaiseFloatFault(int flags) {
  ClearFloatFaults();
  if (flags & FE_DIVBYZERO) throw FloatError(messages::kDivisionByZero);
  if (flags & FE_OVERFLOW) throw FloatError(messages::kOverflow);
  throw FloatError(messages::kInvalidOperation);
}

}  // namespace kerunda
