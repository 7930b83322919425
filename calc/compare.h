#pragma once
// Two design states compared field by field, bit for bit (so -0 differs from
// 0 and a NaN equals the same NaN); padding between fields is no part of it.

#include <cstring>
#include <string>
#include <vector>

#include "calc/design.h"
#include "calc/design_fields.h"

namespace kerunda {

// The names of the fields that differ, "sek_outer.d" for a spring's; empty
// when the states are the same.
inline std::vector<std::string> DifferingFields(const TSuspensionDesign& a,
                                                const TSuspensionDesign& b) {
  std::vector<std::string> out;
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  for (const TSpringInfo& spring : kSprings) {
    const TSpring& x = a.*spring.member;
    const TSpring& y = b.*spring.member;
#define KERUNDA_COMPARE_SPRING(f) \
  if (!same(x.f, y.f)) out.push_back(std::string(spring.key) + "." #f);
    KERUNDA_SPRING_FIELDS(KERUNDA_COMPARE_SPRING)
#undef KERUNDA_COMPARE_SPRING
  }
  if (a.coefficient_method != b.coefficient_method) out.push_back("coefficient_method");
#define KERUNDA_COMPARE_FIELD(f) \
  if (!same(a.f, b.f)) out.push_back(#f);
  KERUNDA_DESIGN_FIELDS(KERUNDA_COMPARE_FIELD)
#undef KERUNDA_COMPARE_FIELD
  return out;
}

}  // namespace kerunda
