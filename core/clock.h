#pragma once
// The clock of the protocol's date line and the report. The window's Export
// and report and the batch tool take the moment through here, so a moment
// the system cannot convert, or a SOURCE_DATE_EPOCH that names no date they
// can write, is an error in all of them, never a file dated from nothing.

#include <ctime>
#include <string>

namespace kerunda {

// The local time of `when` (the time zone of TZ or the system's).
// Throws TKerundaError "Cannot convert the time <seconds> to a local date.
// <description>" when the system cannot convert it (a year beyond its range).
std::tm LocalTime(std::time_t when);

// The moment a protocol or report made now is dated: SOURCE_DATE_EPOCH when
// it is set (whole seconds since 1970, decimal digits only), so that the
// same design gives the same bytes; otherwise the clock. A moment whose year,
// in UTC or in local time, lies beyond 9999 is refused: the protocol's date
// and the PDF's creation date have four-digit years. Throws TKerundaError
// naming SOURCE_DATE_EPOCH for a value it cannot take.
std::tm ProtocolMoment();

// Only the check of SOURCE_DATE_EPOCH, for a program's start: the error's
// text, empty when the variable is unset or fine.
std::string SourceDateEpochError();

}  // namespace kerunda
