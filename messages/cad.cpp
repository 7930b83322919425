/*
 * Builds the Czech names of springs and nests from a stage key, and the sentence saying why a
 * spring cannot be modelled.
 */
#include "messages/cad.h"

namespace kerunda::messages {

std::string CadSpringName(std::string_view stage_key, bool outer) {
  return std::string(stage_key) + (outer ? " vnější" : " vnitřní");
}

std::string CadNestName(std::string_view stage_key) { return std::string(stage_key) + " hnízdo"; }

std::string CadSpringFailed(std::string_view name, std::string_view reason) {
  return "Pružinu " + std::string(name) + " nelze vymodelovat: " + std::string(reason);
}

}  // namespace kerunda::messages
