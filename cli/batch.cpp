#include "batch.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include "errors.h"
#include "protocol.h"
#include "suspension.h"
#include "table.h"
#include "textfile.h"

namespace kerunda {

std::string ReadParameterBytes(const std::string& path) {
  if (path != "-") return ReadWholeFile(path);
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, n);
  if (std::ferror(stdin))
    throw KerundaError("Cannot read standard input. " + SystemErrorText(errno));
  return bytes;
}

BatchRun RunBatch(const std::string& param_file, int coefficient_item,
                  const std::tm& generated, TSuspensionDesign& s) {
  BatchRun run;
  // A fresh window holds the defaults; a file that cannot be opened leaves
  // them in the table.
  run.lines = DefaultParameterLines();
  CalcContext context;
  context.show_message = [&run](const std::string& text) { run.messages.push_back(text); };
  try {
    run.lines = SplitTextLines(ReadParameterBytes(param_file));

    ReadInputs(run.lines, coefficient_item, s);
    if (!CalculateSuspension(s, context)) {
      run.messages.push_back(kNoCombinationText);
      run.outcome = BatchOutcome::NoFittingPair;
    } else {
      run.view = ShowResults(s, run.lines);
      // Export copies the table as the window shows it, after the write-back.
      run.lines = run.view->lines;

      ProtocolSource source;
      source.lines = run.lines;
      source.coefficient_method = s.coefficient_method;
      source.grid = run.view->grid;
      source.summary = run.view->summary;
      source.generated = ProtocolTimestamp(generated);
      run.protocol = BuildProtocolLines(source);
      run.outcome = BatchOutcome::Calculated;
    }
  } catch (const std::exception& e) {
    run.outcome = BatchOutcome::Failed;
    run.error = e.what();
  }
  // Passes begun count also when a fault ended the calculation.
  run.passes = context.passes;
  return run;
}

}  // namespace kerunda
