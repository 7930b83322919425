// The files the program makes, written through the core: whole or not at
// all, temporaries gone after a caught signal, a set of pictures replaced as
// one, and the names the batch tool must not write to.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/output.h"
#include "messages/output.h"
#include "textio/cleanup.h"
#include "textio/files.h"

#include "tests/file_support.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

namespace fs = std::filesystem;

using testing::Names;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Runs `body` in a child with the tool's signal handling; its wait status.
int StatusOfChild(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(5);
    RemoveTemporariesOnSignals();
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

const std::vector<std::pair<std::string, std::string>> kNewSet = {
    {"a.svg", "new a"}, {"b.svg", "new b"}, {"c.svg", "new c"}, {"d.svg", "new d"}};

// A signal that comes while the new bytes are half written removes them:
// the old file stays as it was and nothing hidden is left beside it.
struct MidWriteSignalCase {
  const char* name;
  int signal_number;
};

class MidWriteSignalTable : public ::testing::TestWithParam<MidWriteSignalCase> {};

TEST_P(MidWriteSignalTable, CaughtSignalMidWriteRemovesTheTemporary) {
  const int signal_number = GetParam().signal_number;
  TempDir dir;
  WriteFileBytes(dir / "p.txt", "old protocol\r\n");
  const int status = StatusOfChild([&] {
    TFileReplacement file(dir / "p.txt");
    file.Write(std::string(1 << 20, 'x'));
    ::raise(signal_number);
    file.Commit();
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), signal_number);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"p.txt"});
  EXPECT_EQ(ReadFileBytes(dir / "p.txt"), "old protocol\r\n");
}

INSTANTIATE_TEST_SUITE_P(GeneratedFile, MidWriteSignalTable,
                         ::testing::Values(MidWriteSignalCase{"SIGTERM", SIGTERM}, MidWriteSignalCase{"SIGINT", SIGINT},
                                           MidWriteSignalCase{"SIGHUP", SIGHUP}),
                         TRowByName());

// The pictures go into place together: a signal during the renames is taken
// only after the last, so the folder never mixes old and new pictures.
TEST(GeneratedFile, PictureSetIsReplacedAsAWhole) {
  TempDir dir;
  fs::create_directory(dir / "pics");
  for (const auto& [name, bytes] : kNewSet) WriteFileBytes(dir / ("pics/" + name), "old");

  // A file of the set that cannot be written leaves all the old ones.
  fs::create_directory(dir / "pics/c.svg.d");
  std::vector<std::pair<std::string, std::string>> blocked = kNewSet;
  blocked[2].first = "c.svg.d";
  const TWriteOutcome failed = WriteGeneratedFiles(dir / "pics", blocked, TGeneratedKind::Picture);
  EXPECT_FALSE(failed.ok());
  fs::remove(dir / "pics/c.svg.d");
  for (const auto& [name, bytes] : kNewSet) EXPECT_EQ(ReadFileBytes(dir / ("pics/" + name)), "old") << name;

  // The signal comes after the first rename: the set is still completed.
  const int status = StatusOfChild([&] {
    const TSignalsHeld held;
    ::raise(SIGTERM);
    if (!WriteGeneratedFiles(dir / "pics", kNewSet, TGeneratedKind::Picture).ok()) ::_exit(3);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(Names(dir / "pics"), (std::vector<std::string>{"a.svg", "b.svg", "c.svg", "d.svg"}));
  for (const auto& [name, bytes] : kNewSet) EXPECT_EQ(ReadFileBytes(dir / ("pics/" + name)), bytes) << name;

  // A new folder appears whole or not at all: here its last picture is
  // beyond the file size limit.
  const int limited = StatusOfChild([&] {
    struct rlimit limit = {1 << 16, 1 << 16};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::vector<std::pair<std::string, std::string>> big = kNewSet;
    big[3].second = std::string(1 << 20, 'x');
    const TWriteOutcome outcome = WriteGeneratedFiles(dir / "new", big, TGeneratedKind::Picture);
    ::_exit(outcome.error == messages::CannotWriteFile(dir / "new/d.svg", "File too large") ? 0 : 4);
  });
  ASSERT_TRUE(WIFEXITED(limited)) << limited;
  EXPECT_EQ(WEXITSTATUS(limited), 0);
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pics"});
  // Named with a final slash, as a shell completes a folder.
  ASSERT_TRUE(WriteGeneratedFiles(dir / "new/", kNewSet, TGeneratedKind::Picture).ok());
  EXPECT_EQ(Names(dir / "new"), (std::vector<std::string>{"a.svg", "b.svg", "c.svg", "d.svg"}));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"new", "pics"}));
}

// A file beyond the size limit fails with the system's words instead of
// killing the run, and leaves the old file.
TEST(GeneratedFile, FileSizeLimitIsAnErrorNotADeath) {
  TempDir dir;
  WriteFileBytes(dir / "p.txt", "old protocol\r\n");
  WriteFileBytes(dir / "r.pdf", "old report");
  std::string protocol_error, report_error;
  const int status = StatusOfChild([&] {
    struct rlimit limit = {1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(4096, 'x');
    const TWriteOutcome protocol = WriteGeneratedFile(dir / "p.txt", big, TGeneratedKind::Protocol);
    const TWriteOutcome report = WriteGeneratedFile(dir / "r.pdf", big, TGeneratedKind::Report);
    const bool expected = protocol.error == "I/O error 223" && protocol.reason == "File too large" &&
                          report.error == messages::CannotWriteFile(dir / "r.pdf", "File too large");
    ::_exit(expected ? 0 : 4);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"p.txt", "r.pdf"}));
  EXPECT_EQ(ReadFileBytes(dir / "p.txt"), "old protocol\r\n");
  EXPECT_EQ(ReadFileBytes(dir / "r.pdf"), "old report");
}

// The names the batch tool is given for its outputs, in a folder that holds
// the parameter file vuz.txt, an old protocol stary.txt, a folder and a pipe.
struct BatchTargetCase {
  const char* what;
  std::string named;  // in the folder, unless it starts with '/'
  bool report;        // the report's rules (no forced extension), else the protocol's
  std::string path;   // where it goes, when it may (in the folder as `named`)
  std::string error;  // else why not
};

const BatchTargetCase kBatchTargetCases[] = {
    {"another extension becomes txt", "p.dat", false, "p.txt", ""},
    {"no extension gets txt", "p", false, "p.txt", ""},
    {"an old file named is replaced", "stary.txt", false, "stary.txt", ""},
    {"an old file not named, no extension", "stary", false, "", messages::kExistsUnnamed},
    {"an old file not named, another extension", "stary.dat", false, "", messages::kExistsUnnamed},
    {"the input with another extension", "vuz.dat", false, "", messages::kIsTheParameterFile},
    {"the input without extension", "vuz", false, "", messages::kIsTheParameterFile},
    {"the report over the input", "vuz.txt", true, "", messages::kIsTheParameterFile},
    {"a folder", "slozka", false, "", "Is a directory"},
    {"a folder with a slash for the report", "slozka/", true, "", "Is a directory"},
    {"a missing folder with a slash", "chybi/", false, "", "Is a directory"},
    // Devices and pipes are written as named, never beside.
    {"full device", "/dev/full", false, "/dev/full", ""},
    {"standard output", "/dev/stdout", false, "/dev/stdout", ""},
    {"a pipe", "roura", false, "roura", ""},
};

class BatchTargetTable : public ::testing::TestWithParam<BatchTargetCase> {};

TEST_P(BatchTargetTable, TargetsOfTheBatchTool) {
  const BatchTargetCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir / "vuz.txt", "sezeni=78\r\n");
  WriteFileBytes(dir / "stary.txt", "old\r\n");
  fs::create_directory(dir / "slozka");
  ::mkfifo((dir / "roura").c_str(), 0600);
  const TTargetRules protocol = {".txt", FileIdOf(dir / "vuz.txt")};
  const TTargetRules report = {"", FileIdOf(dir / "vuz.txt")};
  auto in_folder = [&dir](const std::string& name) { return name.starts_with('/') ? name : std::string(dir / name); };
  const TTarget target = ResolveTarget(in_folder(c.named), c.report ? report : protocol);
  if (c.error.empty()) {
    EXPECT_EQ(target.error, "");
    EXPECT_EQ(target.path, in_folder(c.path));
  } else {
    EXPECT_NE(target.error.find(c.error), std::string::npos) << target.error;
  }
}

INSTANTIATE_TEST_SUITE_P(GeneratedFile, BatchTargetTable, ::testing::ValuesIn(kBatchTargetCases), TRowByWhat());

}  // namespace
}  // namespace kerunda
