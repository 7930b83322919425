/*
 * Reads the options of a single calculation and carries it out. ParseCalcOptions turns the
 * arguments into a TCalcOptions and refuses impossible combinations; RunCalc then settles the
 * date, refuses outputs that would meet in one file, calculates through RunBatch, writes the
 * files, prints the diagnostics and sends the one output meant for standard output last. One text,
 * `error`, runs through these steps: the writers give an empty text for success, the first failure
 * keeps the later file writers from running, and the exit status is read from it at the end.
 */
#include "cli/calc_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/numbers.h"
#include "checks/checks.h"
#include "checks/text.h"
#include "cli/batch.h"
#include "cli/drawing.h"
#include "cli/json.h"
#include "cli/options.h"
#include "core/cad_module.h"
#include "core/clock.h"
#include "core/output.h"
#include "kerunda_version.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/output.h"
#include "params/settingrows.h"
#include "protocol/protocol.h"
#include "textio/files.h"

namespace kerunda {

namespace {

// Help() splits this text before the paragraph "Without -o" and puts the optional rows in between.
// Those words must stay at the start of a line: without a match the second substr would start at
// npos and throw.
constexpr const char* kHelpHead =
    "Usage: kerunda-calc [--coef none|zadny|wahl|sopwith|uic] [-o PROTOCOL] [--json | --checks]\n"
    "                    [--pdf FILE] [--svg FOLDER] [--step FOLDER] [--dxf FOLDER] PARAMFILE\n"
    "       kerunda-calc study --vary KEY=FROM:TO:STEP [...] PARAMFILE  (see\n"
    "                    'kerunda-calc study --help': many variants as CSV,\n"
    "                    their map as SVG)\n"
    "       kerunda-calc merge SHARD.csv...  (see 'kerunda-calc merge --help':\n"
    "                    the shards of a study joined and ranked)\n"
    "\n"
    "Designs the duplex springs of both suspension stages from the parameter file\n"
    "PARAMFILE (key=value lines, Windows-1250, as the window saves them; \"-\" reads\n"
    "standard input) exactly as the window's Calculate does.\n"
    "\n"
    "Options:\n"
    "  --coef METHOD      stress correction coefficient: none (no item picked, as in\n"
    "                     a fresh window), zadny, wahl, sopwith, uic; without it the\n"
    "                     file's row koeficient=METHOD decides as in the window's\n"
    "                     Open, and a file without the row calculates as none\n"
    "  -o, --output FILE  write the protocol as Export writes it (Windows-1250,\n"
    "                     CR LF, the extension forced to .txt, but never over\n"
    "                     PARAMFILE or an existing file under the forced name);\n"
    "                     \"-\" writes its bytes to standard output; a device or a\n"
    "                     pipe named as FILE is written in place, as named, and a\n"
    "                     descriptor's name (/dev/stdout, /dev/fd/N) through that\n"
    "                     descriptor, appending where it appends\n"
    "      --json         print one JSON object with the state, the results and the\n"
    "                     spring checks\n"
    "      --checks       print the spring checks to EN 13906-1 as a UTF-8 table in\n"
    "                     place of the protocol; with -o FILE the protocol still goes\n"
    "                     to FILE\n"
    "      --pdf FILE     write the report as PDF (A4, the inputs, results, checks,\n"
    "                     characteristics and spring nests); \"-\" writes it to\n"
    "                     standard output\n"
    "      --svg FOLDER   write the four pictures as SVG files into FOLDER (made if\n"
    "                     missing): sek-charakteristika.svg, prim-charakteristika.svg,\n"
    "                     sek-pruziny.svg, prim-pruziny.svg\n"
    "      --step FOLDER  write the springs as STEP solids (AP214, mm) into FOLDER:\n"
    "                     sek-vnejsi.step, sek-vnitrni.step, prim-vnejsi.step,\n"
    "                     prim-vnitrni.step free, sek-hnizdo.step, prim-hnizdo.step\n"
    "                     the nests at their installed length\n"
    "      --dxf FOLDER   write the maker's drawing of each spring as DXF into\n"
    "                     FOLDER: sek-vnejsi.dxf, ... (1:1, mm)\n"
    "  -h, --help         show this help and exit\n"
    "      --version      show the version and exit\n"
    "\n"
    "Without -o, --pdf, --svg, --step, --dxf, --json and --checks the protocol is\n"
    "printed as UTF-8 text. --pdf and --svg need no display; after a failed\n"
    "calculation they, --step and --dxf write nothing. Each folder's files are\n"
    "replaced all together or not at all.\n"
    "SOURCE_DATE_EPOCH, when set, replaces the clock for the protocol's and the\n"
    "report's date (up to the end of the year 9999); the same design and date\n"
    "give the same PDF, byte for byte.\n"
    "No two outputs may be one file. Messages, changed diameters and errors go\n"
    "to standard error; a run whose output would go to a standard output the\n"
    "tool was started without fails.\n"
    "\n"
    "Exit status: 0 calculated, 1 no fitting spring combination, 2 error\n"
    "(parameter value, short table, arithmetic fault, file, SOURCE_DATE_EPOCH, or\n"
    "with --checks a settings row that is no number), 64 wrong usage.\n";

// The values a row takes, in its unit: "above 0", "100000 to 300000".
std::string RangeWords(const TSettingRange& range) {
  const std::string low = FormatNumber(range.low, '.');
  // The largest double stands for no upper end and is not printed. The low end alone can be open:
  // 0 and 5 read "above 0 up to 5" when it is and "0 to 5" when it is not.
  if (range.high == std::numeric_limits<double>::max()) return (range.low_open ? "above " : "from ") + low;
  const std::string high = FormatNumber(range.high, '.');
  return range.low_open ? "above " + low + " up to " + high : low + " to " + high;
}

// Every optional row after the 14th, from the rows' own list, so that a row
// added there is told here too.
std::string OptionalRowsHelp() {
  std::string help =
      "\n"
      "Rows after the 14th, found by key (the first one counts), set the design\n"
      "rules and the settings of the spring checks; a missing row is the default:\n";
  for (const TSettingRow& row : kSettingRows) {
    const std::string unit = *row.unit != '\0' ? std::string(" ") + row.unit : std::string();
    std::string line = std::string("  ") + row.key;
    // Descriptions start 25 characters in, and a longer key still gets one blank: a key of 10
    // letters makes a line of 12, padded to 25, one of 30 makes 32, padded to 33.
    line.resize(std::max<std::size_t>(line.size() + 1, 25), ' ');
    line += *row.default_value != '\0' ? std::string("default ") + row.default_value + unit
                                       : "none by default" + (unit.empty() ? std::string() : "," + unit);
    line += "; " + RangeWords(row.range);
    if (row.AutoAllowed()) line += ", or auto";
    help += line + "\n";
  }
  return help;
}

const std::string& Help() {
  // Static because ParseCalcOptions hands out its c_str() in `print`, which is read after the
  // parsing has returned.
  static const std::string help = [] {
    const std::string head = kHelpHead;
    // The rows go after the options, before the notes on the outputs.
    const std::size_t notes = head.find("\nWithout -o");
    return head.substr(0, notes) + OptionalRowsHelp() + head.substr(notes);
  }();
  return help;
}

// True means the stream took every byte, not that they reached the file: the stream buffers, so
// RunCalc still has to check the flush.
bool WriteAll(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

void PrintDiagnostic(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

// The error of a failed write as the tool reports it: a bare I/O code gets
// the system's own words beside it.
std::string WriteErrorOf(const TWriteOutcome& outcome) {
  // Without a reason the error goes on unchanged, an empty one included, which the callers take
  // for success.
  if (outcome.reason.empty()) return outcome.error;
  return outcome.error + " (" + outcome.reason + ")";
}

// The parameter file, by device and inode: no output may be written over it.
std::optional<TFileId> ParameterFileId(const std::string& param_file) {
  // For "-" the id is that of descriptor 0, so a file redirected into standard input is guarded
  // like a named one.
  return param_file == "-" ? FileIdOf(0) : FileIdOf(param_file);
}

// A set of files into `folder`, none of them over the parameter file.
std::string WriteFileSet(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                         const std::optional<TFileId>& parameter) {
  // All the paths are compared before the first file is written, so a refusal leaves the folder as
  // it was. Comparing ids and not names also catches a second hard link to the parameter file.
  for (const auto& file : files) {
    const std::string path = folder + "/" + file.first;
    const std::optional<TFileId> id = FileIdOf(path);
    if (id && parameter && *id == *parameter)
      return messages::CannotCreateFile(path, messages::kIsTheParameterFile);
  }
  return WriteErrorOf(WriteGeneratedFiles(folder, files, TGeneratedKind::Picture));
}

// The springs' STEP solids and DXF drawings; one set when both go to one
// folder.
std::string WriteCadFiles(const TCommandCore& core, const TCalcOptions& o, const std::tm& generated,
                          const std::optional<TFileId>& parameter) {
  const TCadExport& cad = CadExport();
  TCadFiles step, dxf;
  // Both sets are built before either is written, so a failed DXF drawing leaves no STEP files
  // behind.
  if (o.step) step = cad.step_files(core, generated, {});
  if (!step.error.empty()) return step.error;
  if (o.dxf) dxf = cad.dxf_files(core);
  if (!dxf.error.empty()) return dxf.error;
  // One folder gets one call with both sets joined, because the files of a call are replaced
  // together; two calls could leave new solids beside old drawings.
  if (o.step && o.dxf && FullPath(*o.step) == FullPath(*o.dxf)) {
    step.files.insert(step.files.end(), dxf.files.begin(), dxf.files.end());
    return WriteFileSet(*o.step, step.files, parameter);
  }
  if (o.step)
    if (std::string error = WriteFileSet(*o.step, step.files, parameter); !error.empty()) return error;
  if (o.dxf) return WriteFileSet(*o.dxf, dxf.files, parameter);
  return {};
}

std::string WriteReport(const TCommandCore& core, const std::tm& generated, const std::string& named,
                        const std::optional<TFileId>& parameter) {
  // The name is settled before the report is drawn, so a refused one costs no drawing. The drawing
  // can fail through `error` or by an exception, which RunCalc catches.
  const TTarget target = ResolveTarget(named, {"", parameter});
  if (!target.error.empty()) return target.error;
  std::string error;
  const std::string pdf = Drawing().report_pdf(core, generated, error);
  if (!error.empty()) return error;
  return WriteErrorOf(WriteGeneratedFile(target.path, pdf, TGeneratedKind::Report));
}

std::string WriteProtocol(const std::vector<std::string>& protocol, const std::string& named,
                          const std::optional<TFileId>& parameter) {
  const TTarget target = ResolveTarget(named, {".txt", parameter});
  if (!target.error.empty()) return target.error;
  return WriteErrorOf(WriteGeneratedFile(target.path, ProtocolBytes(protocol), TGeneratedKind::Protocol));
}

// Two outputs that would both go to standard output.
void RefuseSharedStandardOutput(const TCalcOptions& o) {
  // The four outputs that can take standard output make six pairs, all tested below; a fifth would
  // need a test against each of them and a place in WritesStandardOutput.
  const bool protocol_out = o.output && *o.output == "-";
  const bool pdf_out = o.pdf && *o.pdf == "-";
  if (protocol_out && o.json) throw TUsageError("'-o -' and '--json' would both write to standard output");
  if (protocol_out && o.checks) throw TUsageError("'-o -' and '--checks' would both write to standard output");
  if (o.json && o.checks)
    throw TUsageError("'--json' and '--checks' would both write to standard output (the JSON holds the checks)");
  if (pdf_out && o.json) throw TUsageError("'--pdf -' and '--json' would both write to standard output");
  if (pdf_out && o.checks) throw TUsageError("'--pdf -' and '--checks' would both write to standard output");
  if (pdf_out && protocol_out) throw TUsageError("'--pdf -' and '-o -' would both write to standard output");
}

// One run asked to write one file twice would keep only the last of them:
// refused before anything is written.
void RefuseOneFileTwice(const TCalcOptions& o, const std::optional<TFileId>& parameter) {
  // Each place pairs the option's text, for the message, with the path. Standard output takes part
  // as "-", since the shell may have sent it to a file an option names too, as in '--json -o a.txt
  // PARAMFILE > a.txt'.
  std::vector<TOutputPlace> places;
  if (o.json) places.push_back(OutputPlaceOf("--json", "-"));
  if (o.checks) places.push_back(OutputPlaceOf("--checks", "-"));
  if (o.output) {
    // The path after the forced extension counts: '-o a' is compared as a.txt. A name that cannot
    // be resolved is entered as given, and WriteProtocol reports its error later.
    const TTarget protocol = ResolveTarget(*o.output, {".txt", parameter});
    places.push_back(OutputPlaceOf("-o " + *o.output, protocol.error.empty() ? protocol.path : *o.output));
  }
  if (o.pdf) places.push_back(OutputPlaceOf("--pdf " + *o.pdf, *o.pdf));
  if (o.svg)
    for (const std::string& name : Drawing().picture_names())
      places.push_back(OutputPlaceOf("--svg " + *o.svg, *o.svg + "/" + name));
  // --step and --dxf into one folder make one set of different names.
  if (o.step)
    for (const std::string& name : StepFileNames())
      places.push_back(OutputPlaceOf("--step " + *o.step, *o.step + "/" + name));
  if (o.dxf)
    for (const std::string& name : DxfFileNames())
      places.push_back(OutputPlaceOf("--dxf " + *o.dxf, *o.dxf + "/" + name));
  if (const std::string twice = SameFileTwice(places); !twice.empty()) throw TUsageError(twice);
}

// Whether the run writes to standard output.
bool WritesStandardOutput(const TCalcOptions& o) {
  // The last part is the case with no output named, when the protocol is printed as text. RunCalc
  // tests the same options before printing it, so a new output option belongs in both.
  return o.json || o.checks || (o.output && *o.output == "-") || (o.pdf && *o.pdf == "-") ||
         (!o.output && !o.pdf && !o.svg && !o.step && !o.dxf);
}

}  // namespace

TCalcOptions ParseCalcOptions(int argc, char** argv) {
  TCalcOptions o;
  // Gives a check for one option's value. In the handlers it stands left of the comma operator, so
  // an empty value, as from an unset shell variable, throws before anything is stored.
  auto non_empty = [](const char* what) {
    return [what](const std::string& value) {
      if (value.empty()) throw TUsageError(std::string("empty ") + what);
    };
  };
  const TOption options[] = {
      {"--help", "-h", TOption::Final, [&](const std::string&) { o.print = Help().c_str(); }},
      {"--version", "", TOption::Final, [&](const std::string&) { o.print = "kerunda-calc " KERUNDA_VERSION "\n"; }},
      {"--json", "", TOption::Flag, [&](const std::string&) { o.json = true; }},
      {"--checks", "", TOption::Flag, [&](const std::string&) { o.checks = true; }},
      {"--coef", "", TOption::Value,
       [&](const std::string& name) {
         // Even "none" sets coefficient_item. It stays empty only without --coef, and then
         // RunBatch takes the item from the file's own row.
         const auto item = ItemOfBatchName(name);
         if (!item) throw TUsageError("unknown coefficient '" + name + "' (" + BatchNameList() + ")");
         o.coefficient_item = *item;
       }},
      {"--output", "-o", TOption::Value,
       [&](const std::string& v) { non_empty("protocol file name")(v), o.output = v; }},
      {"--pdf", "", TOption::Value, [&](const std::string& v) { non_empty("report file name")(v), o.pdf = v; }},
      {"--svg", "", TOption::Value, [&](const std::string& v) { non_empty("picture folder name")(v), o.svg = v; }},
      {"--step", "", TOption::Value, [&](const std::string& v) { non_empty("STEP folder name")(v), o.step = v; }},
      {"--dxf", "", TOption::Value, [&](const std::string& v) { non_empty("DXF folder name")(v), o.dxf = v; }},
  };
  const TCommandLine line = ParseCommandLine(options, argc, argv);
  // --help and --version return before a parameter file is asked for, so they work alone.
  if (line.final != nullptr) return o;
  o.param_file = OneParameterFile(line);
  RefuseSharedStandardOutput(o);
#ifndef KERUNDA_DRAWING_MODULE
  // Refused before the run, so RunCalc reaches Drawing() for a report or pictures only in a build
  // that has them.
  if (o.pdf || o.svg) throw TUsageError("this kerunda-calc was built without the pictures (Qt)");
#endif
  if ((o.step || o.dxf) && !CadExportBuilt())
    throw TUsageError("this kerunda-calc was built without the CAD export (Open CASCADE, dxflib)");
  return o;
}

int RunCalc(const TCalcOptions& options) {
  // The date of the protocol and the report: a bad SOURCE_DATE_EPOCH ends the
  // run before anything is read or written.
  std::tm generated{};
  try {
    // Taken once, so the protocol and the report carry the same moment.
    generated = ProtocolMoment();
  } catch (const TKerundaError& error) {
    PrintDiagnostic(std::string(kBatchProgram) + ": " + error.what());
    // A script that asked for JSON gets an object for this early failure too.
    if (options.json) {
      WriteAll(stdout, JsonText(ErrorJson(error.what())) + "\n");
      std::fflush(stdout);
    }
    return kExitCommandError;
  }

  // Qt, when the drawing started it, ends before the run returns.
  struct TDrawingEnd {
    // As a destructor this runs on every return below and when an exception passes through, also
    // after runs that drew nothing. Declared before `core`, it runs after `core` is gone.
    ~TDrawingEnd() { StopDrawing(); }
  } drawing_end;

  if (WritesStandardOutput(options) && RefuseClosedStandardOutput(kBatchProgram)) return kExitCommandError;
  const std::optional<TFileId> parameter = ParameterFileId(options.param_file);
  try {
    RefuseOneFileTwice(options, parameter);
  } catch (const TKerundaError& error) {
    PrintDiagnostic(ErrorBoxText(error.what()));
    return kExitCommandError;
  }

  TCommandCore core(RegionalDecimalSeparator());
  const TBatchRun run = RunBatch(core, options.param_file, options.coefficient_item, generated);
  const bool calculated = run.outcome.ok();
  std::string error = run.outcome.error;

  const bool protocol_to_stdout = options.output && *options.output == "-";
  if (calculated && options.output && !protocol_to_stdout) error = WriteProtocol(run.protocol, *options.output, parameter);

  // The report to standard output waits until the diagnostics are out.
  const bool pdf_to_stdout = options.pdf && *options.pdf == "-";
  // Decided where the report's turn comes among the outputs: a failed protocol holds it back, a
  // later failure of pictures or CAD files does not, just as for a report to a file.
  const bool send_pdf = calculated && pdf_to_stdout && error.empty();
  try {
    // Each writer needs an empty `error`, so the first failure is the one reported and later
    // outputs are left alone, while files already written stay.
    if (calculated && options.pdf && !pdf_to_stdout && error.empty())
      error = WriteReport(core, generated, *options.pdf, parameter);
    if (calculated && options.svg && error.empty())
      error = WriteFileSet(*options.svg, Drawing().picture_files(core), parameter);
    if (calculated && (options.step || options.dxf) && error.empty())
      error = WriteCadFiles(core, options, generated, parameter);
  } catch (const TKerundaError& failure) {
    error = failure.what();
  }

  // A settings row that is no number leaves the checks without figures; the
  // calculation and the protocol stand.
  std::optional<TChecksRun> checks;
  if (calculated && options.checks) {
    checks = core.Results()->checks;
    // An earlier write error is kept; `checks` is set either way and selects the branch that
    // prints the reason.
    if (!checks->checks && error.empty()) error = checks->error;
  }

  // Messages marked as errors are left out here, because the failure itself follows from `error`.
  for (const TMessage& message : run.outcome.messages)
    if (!message.error) PrintDiagnostic(message.text);
  if (calculated)
    for (const std::string& line : core.Results()->view.memo) PrintDiagnostic(line);
  if (!error.empty()) PrintDiagnostic(ErrorBoxText(error));

  bool written = true;
  if (options.json) {
    // Written after a failed calculation as well, with `error` holding also what went wrong while
    // writing files.
    written = WriteRunJson(stdout, run, core, error) && WriteAll(stdout, "\n");
  } else if (checks) {
    const std::string text = checks->checks ? ChecksText(*checks->checks)
                                            : std::string(messages::kChecksTitle) + "\n\n" + checks->error + "\n";
    written = WriteAll(stdout, text);
  } else if (calculated) {
    // '-o -' sends the bytes of the file, while the plain case below prints UTF-8 lines ending in
    // "\n".
    if (protocol_to_stdout) {
      written = WriteAll(stdout, ProtocolBytes(run.protocol));
    } else if (!options.output && !options.pdf && !options.svg && !options.step && !options.dxf) {
      for (const std::string& line : run.protocol)
        written = written && WriteAll(stdout, line) && WriteAll(stdout, "\n");
    }
  }
  // Nothing else is on standard output now: ParseCalcOptions refused the other users of it, and a
  // set --pdf rules out the printed protocol.
  if (send_pdf) {
    std::string failure;
    try {
      const std::string pdf = Drawing().report_pdf(core, generated, failure);
      if (failure.empty()) written = written && WriteAll(stdout, pdf);
    } catch (const TKerundaError& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      // The diagnostics are already out, so this failure is printed on its own and put in `error`
      // for the exit status.
      PrintDiagnostic(ErrorBoxText(failure));
      error = failure;
    }
  }
  // A full disk or a closed pipe must not pass for a finished protocol.
  if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written) {
    std::fprintf(stderr, "%s: standard output: %s\n", kBatchProgram, std::strerror(errno));
    return kExitCommandError;
  }

  // An error outranks the result: a run without a fitting pair gives 1 only when `error` is empty.
  if (!error.empty()) return kExitCommandError;
  if (run.outcome.kind == TOutcomeKind::NoCombination) return kExitNoFittingPair;
  return kExitCalculated;
}

}  // namespace kerunda
