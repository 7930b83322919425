#include "cli/state_json.h"

#include "calc/design_fields.h"

namespace kerunda {

nlohmann::ordered_json SpringJson(const TSpring& x) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
#define KERUNDA_SPRING_JSON(f) j[#f] = x.f;
  KERUNDA_SPRING_FIELDS(KERUNDA_SPRING_JSON)
#undef KERUNDA_SPRING_JSON
  return j;
}

nlohmann::ordered_json StateJson(const TSuspensionDesign& s) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const TSpringInfo& spring : kSprings) j[spring.key] = SpringJson(s.*spring.member);
  j["coefficient_method"] = static_cast<int>(s.coefficient_method);
#define KERUNDA_DESIGN_JSON(f) j[#f] = s.f;
  KERUNDA_DESIGN_FIELDS(KERUNDA_DESIGN_JSON)
#undef KERUNDA_DESIGN_JSON
  return j;
}

}  // namespace kerunda
