#include "checks/quantities.h"

#include <cstring>

namespace kerunda {

std::optional<double> QuantityValue(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  if (quantity.value != nullptr) return spring.*quantity.value;
  return spring.*quantity.optional_value;
}

std::string QuantityText(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  const std::optional<double> value = QuantityValue(spring, quantity);
  if (!value) return quantity.if_none != nullptr ? quantity.if_none : "";
  return FormatFigure(*value, quantity.display);
}

const TWarningInfo& WarningInfo(TCheckWarning warning) {
  for (const TWarningInfo& info : kCheckWarnings)
    if (info.warning == warning) return info;
  return kCheckWarnings.front();  // every enumerator has its row
}

bool QuantityWarned(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  for (TCheckWarning w : spring.warnings) {
    const char* marked = WarningInfo(w).quantity;
    if (marked != nullptr && std::strcmp(marked, quantity.key) == 0) return true;
  }
  return false;
}

}  // namespace kerunda
