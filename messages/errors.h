#pragma once
// Errors that end a command: the text is what the standard error box shows
// (before its full stop is added).

#include <stdexcept>
#include <string>

namespace kerunda {

class KerundaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An arithmetic fault inside the calculation.
class FloatError : public KerundaError {
 public:
  using KerundaError::KerundaError;
};

// The error box appends a full stop when the text ends in a character above
// "." (a letter or a digit), not after ")" or ".".
std::string ErrorBoxText(const std::string& text);

}  // namespace kerunda
