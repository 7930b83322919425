#include "core/clock.h"

#include "messages/errors.h"
#include "messages/messages.h"

namespace kerunda {

std::tm LocalTimeOf(std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) throw KerundaError(text::kClockNotConvertible);
  return local;
}

}  // namespace kerunda
