#pragma once
// The design state as JSON: every field under its own name, the springs as
// objects. nlohmann::json writes doubles with the shortest text that reads
// back as the same double, so scripts get the engine's last bit.

#include <nlohmann/json.hpp>

#include "calc/design.h"

namespace kerunda {

nlohmann::ordered_json SpringJson(const TSpring& x);
nlohmann::ordered_json StateJson(const TSuspensionDesign& s);

}  // namespace kerunda
