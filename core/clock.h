#pragma once
// The clock of the protocol's date line. Both the window's Export and the
// batch tool turn a moment into the local date through here, so a moment the
// system cannot convert is an error in both, never a protocol dated from an
// empty record.

#include <ctime>

namespace kerunda {

// The local time of `when` (the time zone of TZ or the system's).
// Throws KerundaError "Cannot convert the time <seconds> to a local date.
// <description>" when the system cannot convert it (a year beyond its range).
std::tm LocalTime(std::time_t when);

}  // namespace kerunda
