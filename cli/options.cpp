/*
 * Sorts the words of a command line, left to right, into options and operands. An option is looked
 * up in the caller's table and its action runs at once, before the next word is read, so an action
 * can rely on what earlier ones stored. When a later word is refused, the actions before it have
 * already run.
 */
#include "cli/options.h"

namespace kerunda {

namespace {

// A Value option that stands alone returns with value_given false, which sends the caller to the
// next word. "--top=" does count as given, with an empty value.
const TOption* Find(std::span<const TOption> options, std::string_view arg, std::string& value,
                    bool& value_given) {
  value_given = false;
  for (const TOption& option : options) {
    if (arg == option.name || (!option.short_name.empty() && arg == option.short_name)) return &option;
    if (option.kind != TOption::Value) continue;
    if (arg.size() > option.name.size() && arg.starts_with(option.name) && arg[option.name.size()] == '=') {
      value = std::string(arg.substr(option.name.size() + 1));
      value_given = true;
      return &option;
    }
    if (!option.short_name.empty() && arg.size() > option.short_name.size() && arg.starts_with(option.short_name) &&
        !arg.starts_with("--")) {
      value = std::string(arg.substr(option.short_name.size()));
      value_given = true;
      return &option;
    }
  }
  return nullptr;
}

}  // namespace

TCommandLine ParseCommandLine(std::span<const TOption> options, int argc, char** argv, int first) {
  TCommandLine line;
  bool only_operands = false;
  for (int i = first; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The empty test must precede arg[0], since an empty word has no first character. After "--",
    // even a second "--" is an operand.
    if (only_operands || arg == "-" || arg.empty() || arg[0] != '-') {
      line.operands.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      only_operands = true;
      continue;
    }
    std::string value;
    bool value_given = false;
    const TOption* option = Find(options, arg, value, value_given);
    if (option == nullptr) throw TUsageError("unknown option '" + std::string(arg) + "'");
    if (option->kind == TOption::Value && !value_given) {
      if (i + 1 >= argc) throw TUsageError("option '" + std::string(arg) + "' needs a value");
      // The next word is taken whatever it looks like: "--best --top" makes "--top" the file name.
      value = argv[++i];
    }
    if (option->apply) option->apply(value);
    if (option->kind == TOption::Final) {
      line.final = option;
      return line;
    }
  }
  return line;
}

std::string OneParameterFile(const TCommandLine& line) {
  if (line.operands.empty()) throw TUsageError("no parameter file given");
  if (line.operands.size() > 1)
    throw TUsageError("one parameter file at a time, got " + std::to_string(line.operands.size()));
  return line.operands.front();
}

}  // namespace kerunda
