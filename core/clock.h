#pragma once
// The local date and time of the protocol's date line.

#include <ctime>

namespace kerunda {

// `when` as local time. Throws KerundaError when the system cannot convert it.
std::tm LocalTimeOf(std::time_t when);

}  // namespace kerunda
