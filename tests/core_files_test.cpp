// Open, Save and Export of the command core (the window's and the batch
// tool's one path to files) against sources and targets that are no plain
// parameter file: each fails at once with its box, and neither the table nor
// an existing file loses anything.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/commands.h"
#include "messages/errors.h"
#include "params/table.h"
#include "protocol/protocol.h"
#include "textio/files.h"
#include "textio/textlines.h"

#include "tests/file_support.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

namespace fs = std::filesystem;

// A command that blocks is killed by this alarm in its child instead of
// stalling the run; the commands here are meant to return at once.
constexpr unsigned kHangGuardSeconds = 5;
constexpr uid_t kNobody = 65534;

using testing::Names;
using testing::TempDir;

void WriteBytes(const std::string& path, std::string_view bytes) { testing::WriteFileBytes(path, bytes); }
std::string ReadBytes(const std::string& path) { return testing::ReadFileBytes(path); }

std::string InChild(const std::function<std::string()>& body) {
  return testing::InChild(body, kHangGuardSeconds);
}

// A table the engineer has edited, so that "unchanged" means more than the
// defaults a failed Open might fall back to.
std::vector<std::string> EditedTable() {
  std::vector<std::string> lines = DefaultParameterLines();
  lines[0] = LineWithValue(lines[0], "81");
  lines.push_back("poznamka=vuz 2");
  return lines;
}

// The error of a command, or "ok".
std::string ErrorOf(const TOutcome& outcome) { return outcome.ok() ? "ok" : outcome.error; }

// ------------------------------------------------------------- bad sources

// Sources that are no plain parameter file, side by side in one folder.
struct BadSourceCase {
  const char* what;
  const char* file;  // in the folder, unless it starts with '/'
  const char* description;
};

const BadSourceCase kBadSourceCases[] = {
    {"endless device", "/dev/zero", "Is a device"},     // would fill the memory
    {"pipe without a writer", "pipe.txt", "Is a pipe"},  // would hang or read nothing
    {"folder", "folder.txt", "Is a directory"},
    {"one byte above the limit", "big.txt", "File too large"},
    {"link to a device", "link.txt", "Is a device"},  // a link does not smuggle a device in
    {"socket", "socket.txt", "Is a socket"},
};

class BadSourceTable : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(BadSourceTable, FailsAtOnceAndKeepsTheTable) {
  const BadSourceCase& c = GetParam();
  TempDir dir;
  const std::string pipe = dir / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = dir / "folder.txt";
  fs::create_directory(folder);
  const std::string big = dir / "big.txt";
  WriteBytes(big, JoinTextLines(DefaultParameterLines()));
  fs::resize_file(big, kMaxParameterFileBytes + 1);  // sparse: no disk spent
  const std::string link = dir / "link.txt";
  fs::create_symlink("/dev/zero", link);
  const std::string socket_path = dir / "socket.txt";
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const std::string path = c.file[0] == '/' ? std::string(c.file) : dir / c.file;
  const std::string result = InChild([&path] {
    TCommandCore core('.');
    core.SetLines(EditedTable());
    const std::string error = ErrorOf(core.Open(path));
    return error + (core.Lines() == EditedTable() ? " | table kept" : " | table changed");
  });
  EXPECT_EQ(result, "Cannot open file \"" + path + "\". " + c.description + " | table kept");
  ::close(sock);
  // Nothing was created, removed or replaced on the way.
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(fs::file_size(big), kMaxParameterFileBytes + 1);
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"big.txt", "folder.txt", "link.txt", "pipe.txt", "socket.txt"}));
}

INSTANTIATE_TEST_SUITE_P(OpenBadSource, BadSourceTable, ::testing::ValuesIn(kBadSourceCases), TRowByWhat());

TEST(OpenBadSource, AFileOfExactlyTheLimitStillOpens) {
  TempDir dir;
  const std::string path = dir / "padded.txt";
  // The table, then NULs up to the limit: a NUL ends the text.
  WriteBytes(path, JoinTextLines(DefaultParameterLines()));
  fs::resize_file(path, kMaxParameterFileBytes);
  TCommandCore core('.');
  core.SetLines(EditedTable());
  EXPECT_EQ(ErrorOf(core.Open(path)), "ok");
  EXPECT_EQ(core.Lines(), DefaultParameterLines());
}

// ------------------------------------------------------------- bad targets

// What Save and Export of the edited table say about a target, each run in a
// child, optionally as "nobody" and under a file size limit.
struct TargetRun {
  std::string save;
  std::string exported;
};

TargetRun SaveAndExport(const std::string& path, bool as_nobody, rlim_t size_limit) {
  const std::string text = InChild([&]() -> std::string {
    if (as_nobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return std::string("SKIP cannot drop privileges: ") + std::strerror(errno);
    if (size_limit != RLIM_INFINITY) {
      // A write past the limit then fails with "File too large" instead of
      // ending the process.
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{size_limit, size_limit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return std::string("SKIP cannot limit the file size: ") + std::strerror(errno);
    }
    TCommandCore core('.');
    core.SetLines(EditedTable());
    return ErrorOf(core.Save(path)) + "\n" + ErrorOf(core.Export(path, LocalTime(1700000000)));
  });
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos) return {text, text};
  return {text.substr(0, newline), text.substr(newline + 1)};
}

// Save and Export write the same path in turn; each case's old bytes are
// bigger than the limit, so a write in place would fail midway and leave a
// stump of them.
std::string OldTargetBytes() { return JoinTextLines(DefaultParameterLines()) + std::string(300, '#'); }
constexpr rlim_t kLimit = 100;

struct BadTargetCase {
  const char* name;
  // Makes the target in the folder (0755, root's) and returns its path.
  std::function<std::string(const TempDir&)> make;
  bool as_nobody;
  rlim_t size_limit;
  std::string save;      // the error box of Save ("%s": the target's path)
  std::string exported;  // the error box of Export
};

const BadTargetCase kBadTargetCases[] = {
    {"a folder where the file should go",
     [](const TempDir& dir) {
       fs::create_directory(dir / "out.txt");
       return dir / "out.txt";
     },
     false, RLIM_INFINITY, "Cannot create file \"%s\". Is a directory", "File access denied"},
    {"a file anyone may write, in a folder nobody may add files to",
     [](const TempDir& dir) {
       WriteBytes(dir / "out.txt", OldTargetBytes());
       fs::permissions(dir / "out.txt", fs::perms::owner_read | fs::perms::owner_write |
                                            fs::perms::group_read | fs::perms::group_write |
                                            fs::perms::others_read | fs::perms::others_write);
       return dir / "out.txt";
     },
     true, kLimit, "Cannot create file \"%s\". Permission denied", "File access denied"},
    {"a file of one's own, with the file size limit below the new bytes",
     [](const TempDir& dir) {
       WriteBytes(dir / "out.txt", OldTargetBytes());
       return dir / "out.txt";
     },
     false, kLimit, "Stream write error", "I/O error 223"},
};

class BadTargetTable : public ::testing::TestWithParam<BadTargetCase> {};

TEST_P(BadTargetTable, FailWithTheCreateErrorAndLeaveTheFileWhole) {
  const BadTargetCase& c = GetParam();
  TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string path = c.make(dir);
  const bool was_file = fs::is_regular_file(path);
  const TargetRun run = SaveAndExport(path, c.as_nobody, c.size_limit);
  if (run.save.rfind("SKIP", 0) == 0) GTEST_SKIP() << run.save;
  std::string save = c.save;
  if (const std::size_t at = save.find("%s"); at != std::string::npos) save.replace(at, 2, path);
  EXPECT_EQ(run.save, save);
  EXPECT_EQ(run.exported, c.exported);
  if (was_file) {
    EXPECT_EQ(ReadBytes(path), OldTargetBytes());
  } else {
    EXPECT_TRUE(fs::is_directory(path));
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"out.txt"});  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(SaveAndExportBadTarget, BadTargetTable, ::testing::ValuesIn(kBadTargetCases), TRowByName());

// ------------------------------------------------------------------- clock

TEST(Clock, LocalTimeOfADate) {
  // 2023-11-14 22:13:20 UTC, the 14th or the 15th in every time zone.
  const std::tm late = LocalTime(1700000000);
  EXPECT_EQ(late.tm_year, 123);
  EXPECT_EQ(late.tm_mon, 10);
  EXPECT_TRUE(late.tm_mday == 14 || late.tm_mday == 15) << late.tm_mday;
}

// Years past what the system counts: a clear error, never a protocol dated
// from an empty record.
struct ClockBeyondCase {
  const char* what;
  long long seconds;
};

class ClockBeyondTable : public ::testing::TestWithParam<ClockBeyondCase> {};

TEST_P(ClockBeyondTable, YearsPastWhatTheSystemCountsAreAClearError) {
  const long long seconds = GetParam().seconds;
  try {
    LocalTime(static_cast<std::time_t>(seconds));
    ADD_FAILURE() << "no error";
  } catch (const TKerundaError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot convert the time " + std::to_string(seconds) +
                                         " to a local date. Value too large for defined data type");
  }
}

INSTANTIATE_TEST_SUITE_P(Clock, ClockBeyondTable,
                         ::testing::Values(ClockBeyondCase{"years beyond an int", 999999999999999999LL},
                                           ClockBeyondCase{"the largest time", LLONG_MAX}),
                         TRowByWhat());

}  // namespace
}  // namespace kerunda
