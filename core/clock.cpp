/*
 * Gives generated documents their local date, from SOURCE_DATE_EPOCH when it is set and from the
 * system clock otherwise. LocalTime does the conversion for both. FixedMoment first checks the
 * variable's text and range, and SourceDateEpochError runs the same checks but returns the error's
 * text instead of throwing.
 */
#include "core/clock.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "messages/clock.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "textio/files.h"

namespace kerunda {

namespace {

// 9999-12-31 23:59:59 UTC.
constexpr long long kLastSecondOfYear9999 = 253402300799LL;
constexpr int kLastYear = 9999;

std::tm FixedMoment(std::string_view value) {
  // Needed because from_chars accepts a leading minus and stops quietly at a letter: "-5", "12a"
  // and an empty value are all refused here.
  const bool digits_only = !value.empty() && value.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits_only) throw KerundaError(messages::EpochNoWholeNumber(value));
  long long seconds = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end != value.data() + value.size() ||
      static_cast<long long>(static_cast<std::time_t>(seconds)) != seconds)
    throw KerundaError(messages::EpochBeyondClock(value));
  // The limit itself passes; 253402300800, one second later, is refused before any conversion.
  if (seconds > kLastSecondOfYear9999) throw KerundaError(messages::EpochBeyondYears(value));
  std::tm local{};
  try {
    local = LocalTime(static_cast<std::time_t>(seconds));
  } catch (const KerundaError& error) {
    throw KerundaError(messages::EpochNoLocalDate(error.what()));
  }
  // A zone east of UTC can carry the last hours of 9999 into 10000.
  if (local.tm_year + 1900 > kLastYear) throw KerundaError(messages::EpochBeyondYears(value));
  return local;
}

}  // namespace

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  // A successful call need not reset errno, so an old value could otherwise be reported as the
  // cause.
  errno = 0;
  if (::localtime_r(&when, &local) == nullptr) {
    // glibc says EOVERFLOW for a year past the range of int.
    const int err = errno != 0 ? errno : EOVERFLOW;
    throw KerundaError(messages::CannotConvertTime(static_cast<long long>(when), SystemErrorText(err)));
  }
  return local;
}

std::tm ProtocolMoment() {
  // A variable that is set but empty also goes to FixedMoment, which refuses it; only an unset one
  // means the clock.
  if (const char* epoch = std::getenv(messages::kSourceDateEpoch)) return FixedMoment(epoch);
  return LocalTime(std::time(nullptr));
}

std::string SourceDateEpochError() {
  const char* epoch = std::getenv(messages::kSourceDateEpoch);
  if (epoch == nullptr) return {};
  try {
    FixedMoment(epoch);
  } catch (const KerundaError& error) {
    return error.what();
  }
  return {};
}

}  // namespace kerunda
