#pragma once
// What the program says about SOURCE_DATE_EPOCH, the fixed moment that
// replaces the clock in the protocol's date line and the report.

#include <string>
#include <string_view>

namespace kerunda::messages {

inline constexpr const char* kSourceDateEpoch = "SOURCE_DATE_EPOCH";
std::string EpochNoWholeNumber(std::string_view value);
std::string EpochBeyondClock(std::string_view value);
// A moment whose date (in UTC or in the local time zone) falls after the
// year 9999: the protocol's date and the report's creation date have four
// digits for the year.
std::string EpochBeyondYears(std::string_view value);
// The system could not convert the moment to a local date.
std::string EpochNoLocalDate(std::string_view conversion_error);

}  // namespace kerunda::messages
