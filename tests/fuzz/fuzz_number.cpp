// A number text as typed into the parameter table: the conversions give a
// value or their exact error text, with either decimal separator.

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "messages/errors.h"
#include "messages/messages.h"
#include "calc/numbers.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// An error's text as the error box receives it: a C string, so a NUL in the
// cell (which no table can hold, Open ends the text there) cuts it.
bool SameText(const char* what, const std::string& expected) { return what == std::string(expected.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) ? ',' : '.';
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    const double value = kerunda::TextToReal(text, separator);
    if (!std::isfinite(value)) Fail();
    // The shown text of an accepted value reads back as nearly the same
    // number (15 digits are shown, a double holds up to 17).
    const std::string shown = kerunda::FormatNumber(value, separator);
    const double again = kerunda::TextToReal(shown, separator);
    if (std::fabs(again - value) > std::fabs(value) * 1e-14) Fail();
  } catch (const kerunda::KerundaError& e) {
    if (!SameText(e.what(), "'" + text + "' is not a valid floating point value") &&
        !SameText(e.what(), kerunda::messages::kOverflow))
      Fail();
  }

  try {
    const std::int32_t value = kerunda::TextToInt(text);
    // Cross-check with the C library on the same digits.
    const std::size_t first = text.find_first_not_of(' ');
    errno = 0;
    char* end = nullptr;
    const long long reference = std::strtoll(text.c_str() + first, &end, 10);
    if (errno != 0 || reference != value) Fail();
  } catch (const kerunda::KerundaError& e) {
    if (!SameText(e.what(), "'" + text + "' is not a valid integer value")) Fail();
  }
  return 0;
}
