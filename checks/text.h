#pragma once
// The checks as a plain UTF-8 table for a terminal or a text file: the
// springs' figures, the stages, the warnings with their explanations and the
// settings, from the tables of quantities.h.

#include <string>

#include "checks/checks.h"

namespace kerunda {

// Lines end in "\n". A figure that one of its spring's warnings concerns is
// followed by " !"; every warning is explained below the tables.
std::string ChecksText(const TChecks& checks);

}  // namespace kerunda
