#include "core/clock.h"

#include <cerrno>

#include "messages/errors.h"
#include "messages/messages.h"
#include "textio/files.h"

namespace kerunda {

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  errno = 0;
  if (::localtime_r(&when, &local) == nullptr) {
    // glibc says EOVERFLOW for a year past the range of int.
    const int err = errno != 0 ? errno : EOVERFLOW;
    throw KerundaError(text::CannotConvertTime(static_cast<long long>(when), SystemErrorText(err)));
  }
  return local;
}

}  // namespace kerunda
