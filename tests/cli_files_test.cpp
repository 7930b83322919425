// kerunda-calc, run as scripts run it, against a parameter file that is no
// parameter file and a SOURCE_DATE_EPOCH that names no date: it ends at once
// with exit status 2 and writes no protocol.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "params/table.h"
#include "tests/cli_support.h"
#include "textio/textlines.h"

namespace kerunda::testing {
namespace {

class CliFilesTest : public ToolTest {};

TEST_F(CliFilesTest, ParameterFileThatIsNoFileEndsTheRunAtOnce) {
  const fs::path pipe = File("pipe.txt");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(File("folder.txt"));
  WriteBytes(File("p.txt"), "old protocol\r\n");

  struct Case {
    std::string param_file;
    std::string stdin_path;
    std::string error;  // the one line on standard error
  } cases[] = {
      {"/dev/zero", "/dev/null", "Cannot open file \"/dev/zero\". Is a device."},
      {pipe.string(), "/dev/null", "Cannot open file \"" + pipe.string() + "\". Is a pipe."},
      {"folder.txt", "/dev/null", "Cannot open file \"" + File("folder.txt").string() + "\". Is a directory."},
      // Standard input is read up to the same limit, then refused.
      {"-", "/dev/zero", "Cannot read standard input. File too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param_file);
    const ToolRun run = Run({"-o", "p", c.param_file}, {}, c.stdin_path);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.error + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(CliFilesTest, SourceDateEpochThatNamesNoDateIsAnError) {
  WriteBytes(File("vuz.txt"), JoinTextLines(DefaultParameterLines()));
  struct Case {
    const char* epoch;
    const char* why;  // what standard error says after the variable's name
  } cases[] = {
      {"yesterday", " is no whole number of seconds: 'yesterday'"},
      {"", " is no whole number of seconds: ''"},
      {"-5", " is no whole number of seconds: '-5'"},
      {" 1700000000", " is no whole number of seconds: ' 1700000000'"},
      {"+1700000000", " is no whole number of seconds: '+1700000000'"},
      {"1.7e9", " is no whole number of seconds: '1.7e9'"},
      // Beyond the 64 bits of the clock, and beyond the years of a date.
      {"99999999999999999999", " is beyond the clock's range: '99999999999999999999'"},
      {"999999999999999999",
       ": Cannot convert the time 999999999999999999 to a local date. Value too large for defined data type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.epoch + "'");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-o", "p", "vuz.txt"}, std::vector<std::string>{"--json", "vuz.txt"}}) {
      WriteBytes(File("p.txt"), "old protocol\r\n");
      const ToolRun run = Run(args, {{"SOURCE_DATE_EPOCH", c.epoch}});
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.err, std::string("kerunda-calc: SOURCE_DATE_EPOCH") + c.why + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
    }
  }
  // The same run with a date writes the protocol.
  const ToolRun good = Run({"-o", "p", "vuz.txt"}, {{"SOURCE_DATE_EPOCH", "1700000000"}});
  EXPECT_EQ(good.exit_code, 0) << good.err;
  EXPECT_NE(ReadBytes(File("p.txt")).find("11/14/23 22:13:20"), std::string::npos);
}

}  // namespace
}  // namespace kerunda::testing
