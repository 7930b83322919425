#pragma once
// Errors that end a command: the text is what the standard error box shows
// (before its full stop is added).

#include <memory>
#include <stdexcept>
#include <string>

namespace kerunda {

// A text in the batch tool's English and in the Czech of the windows built
// around the main form.
struct TTwoLanguages {
  std::string english;
  std::string czech;
};

class TKerundaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // what() is the English text.
  explicit TKerundaError(const TTwoLanguages& text);

  // The Czech text where the error has one, else what(): the main form's
  // errors are English, as its boxes have always read.
  std::string Czech() const;

 private:
  // Shared, so copying the error cannot throw.
  std::shared_ptr<const std::string> czech_;
};

// An arithmetic fault inside the calculation.
class TFloatError : public TKerundaError {
 public:
  using TKerundaError::TKerundaError;
};

// The error box appends a full stop when the text ends in a character above
// "." (a letter or a digit), not after ")" or ".".
std::string ErrorBoxText(const std::string& text);

}  // namespace kerunda
