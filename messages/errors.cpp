/*
 * Keeps an error's English text in what() and its Czech one beside it, and punctuates box texts.
 */
#include "messages/errors.h"

namespace kerunda {

TKerundaError::TKerundaError(const TTwoLanguages& text)
    : std::runtime_error(text.english), czech_(std::make_shared<const std::string>(text.czech)) {}

std::string TKerundaError::Czech() const { return czech_ ? *czech_ : std::string(what()); }

std::string ErrorBoxText(const std::string& text) {
  // Compared unsigned, so a final UTF-8 letter such as "ž" counts as above "." and gets its stop.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
    return text + ".";
  return text;
}

}  // namespace kerunda
