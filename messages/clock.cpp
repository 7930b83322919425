/*
 * Builds the error texts for SOURCE_DATE_EPOCH; three quote the rejected value, the fourth passes
 * on the conversion's own error.
 */
#include "messages/clock.h"

namespace kerunda::messages {

namespace {

// "12x" gives: SOURCE_DATE_EPOCH is no whole number of seconds: '12x'.
std::string Quoted(std::string_view what, std::string_view value) {
  return std::string(kSourceDateEpoch) + " " + std::string(what) + ": '" + std::string(value) + "'";
}

}  // namespace

std::string EpochNoWholeNumber(std::string_view value) { return Quoted("is no whole number of seconds", value); }
std::string EpochBeyondClock(std::string_view value) { return Quoted("is beyond the clock's range", value); }
std::string EpochBeyondYears(std::string_view value) { return Quoted("is beyond the year 9999", value); }
std::string EpochNoLocalDate(std::string_view conversion_error) {
  return std::string(kSourceDateEpoch) + ": " + std::string(conversion_error);
}

}  // namespace kerunda::messages
