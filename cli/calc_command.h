#pragma once
// kerunda-calc without a subcommand: one parameter file calculated as a
// freshly started window calculates it, the protocol, the JSON, the checks,
// the report and the pictures written where the command line says.

#include <optional>
#include <string>

#include "params/methods.h"

namespace kerunda {

struct TCalcOptions {
  std::string param_file;
  // The drop-down's item of --coef; without it the file's coefficient row
  // decides, as the window's Open does.
  std::optional<int> coefficient_item;
  std::optional<std::string> output;
  bool json = false;
  bool checks = false;
  std::optional<std::string> pdf;
  std::optional<std::string> svg;
  std::optional<std::string> step;  // folders of the springs' STEP solids
  std::optional<std::string> dxf;   // and of their DXF drawings
  const char* print = nullptr;  // --help or --version: this text, and nothing else
};

// Throws TUsageError.
TCalcOptions ParseCalcOptions(int argc, char** argv);
// The run; its exit status. Throws TUsageError when two outputs name one
// file.
int RunCalc(const TCalcOptions& options);

}  // namespace kerunda
