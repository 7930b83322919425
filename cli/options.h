#pragma once
// The batch tool's command lines, read from one table of options per
// command: adding an option is adding a row.

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kerunda {

// Wrong usage: the text says what is wrong; the caller adds the advice to
// read --help and exits with 64.
class TUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A command that cannot go on (a file that cannot be read or written): exit
// status 2. The text follows the command's name on standard error, unless it
// is a whole diagnostic of its own, as the window's error box words it.
class TCommandError : public std::runtime_error {
 public:
  enum Form { Named, Whole };
  explicit TCommandError(const std::string& what, Form form = Named) : std::runtime_error(what), form_(form) {}
  Form form() const { return form_; }

 private:
  Form form_;
};

struct TOption {
  enum Kind {
    Flag,   // no value
    Value,  // "--name VALUE", "--name=VALUE", and for a short name "-o VALUE", "-oVALUE"
    Final,  // like a flag, and the rest of the line is not read (--help, --version)
  };
  std::string_view name;        // "--coef"
  std::string_view short_name;  // "-o", or empty
  Kind kind = Flag;
  // What the option does; the value is empty for a flag. Throws TUsageError
  // for a value it cannot take.
  std::function<void(const std::string& value)> apply;
};

struct TCommandLine {
  std::vector<std::string> operands;  // "-" and every word not taken as an option
  const TOption* final = nullptr;     // the Final option that ended the reading
};

// Reads argv[first..argc): "--" ends the options. Throws TUsageError for an
// unknown option or a missing value.
TCommandLine ParseCommandLine(std::span<const TOption> options, int argc, char** argv, int first = 1);

// The one operand a command takes, the parameter file; throws TUsageError
// for none or several.
std::string OneParameterFile(const TCommandLine& line);

}  // namespace kerunda
