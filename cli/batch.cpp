#include "cli/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "messages/errors.h"
#include "messages/messages.h"
#include "textio/files.h"

namespace kerunda {

std::string ReadStandardInput() {
  // The same limit as a named parameter file: "- < /dev/zero" must end.
  std::string bytes;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, std::min(sizeof buffer, kMaxParameterFileBytes + 1 - bytes.size()),
                         stdin)) > 0) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxParameterFileBytes)
      throw KerundaError(text::CannotReadStandardInput(SystemErrorText(EFBIG)));
  }
  if (std::ferror(stdin)) throw KerundaError(text::CannotReadStandardInput(SystemErrorText(errno)));
  return bytes;
}

BatchRun RunBatch(TCommandCore& core, const std::string& param_file, int coefficient_item,
                  const std::tm& generated) {
  BatchRun run;
  if (param_file == "-") {
    try {
      run.outcome = core.OpenBytes(ReadStandardInput());
    } catch (const KerundaError& error) {
      run.outcome = {TOutcomeKind::Error, {{true, error.what()}}, error.what()};
    }
  } else {
    run.outcome = core.Open(param_file);
  }
  // A file that cannot be opened leaves the fresh window's defaults in the
  // table, and nothing is calculated.
  if (!run.outcome.ok()) return run;

  core.SetCoefficientItem(coefficient_item);
  run.outcome = core.Calculate();
  if (!run.outcome.ok()) return run;
  try {
    run.protocol = core.ProtocolLines(generated);
  } catch (const KerundaError& error) {
    run.outcome = {TOutcomeKind::Error, {{true, error.what()}}, error.what()};
  }
  return run;
}

}  // namespace kerunda
