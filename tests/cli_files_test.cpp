// kerunda-calc, run as scripts run it, against a parameter file that is no
// parameter file and a SOURCE_DATE_EPOCH that names no date: it ends at once
// with exit status 2 and writes no protocol.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
    const char* tz;
    const char* why;  // what standard error says after the variable's name
  } cases[] = {
      {"yesterday", "UTC", " is no whole number of seconds: 'yesterday'"},
      {"", "UTC", " is no whole number of seconds: ''"},
      {"-5", "UTC", " is no whole number of seconds: '-5'"},
      {" 1700000000", "UTC", " is no whole number of seconds: ' 1700000000'"},
      {"+1700000000", "UTC", " is no whole number of seconds: '+1700000000'"},
      {"1.7e9", "UTC", " is no whole number of seconds: '1.7e9'"},
      // Beyond the 64 bits of the clock, and beyond the four-digit years of
      // the protocol's date and the report's creation date.
      {"99999999999999999999", "UTC", " is beyond the clock's range: '99999999999999999999'"},
      {"67767976233532800", "UTC", " is beyond the year 9999: '67767976233532800'"},
      {"253402300800", "UTC", " is beyond the year 9999: '253402300800'"},
      // The last second of 9999 in UTC is already 10000 an hour east.
      {"253402300799", "CET-1", " is beyond the year 9999: '253402300799'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.epoch + "' " + c.tz);
    const std::string error = std::string("SOURCE_DATE_EPOCH") + c.why;
    for (const bool json : {false, true}) {
      WriteBytes(File("p.txt"), "old protocol\r\n");
      std::vector<std::string> args = {"-o", "p.txt", "vuz.txt"};
      if (json) args.insert(args.begin(), "--json");
      const ToolRun run = Run(args, {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", c.tz}});
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.err, "kerunda-calc: " + error + "\n");
      EXPECT_EQ(ReadBytes(File("p.txt")), "old protocol\r\n");
      if (!json) {
        EXPECT_EQ(run.out, "");
#ifdef KERUNDA_APP_PATH
        // The window refuses it at its start, before it shows.
        const ToolRun window = RunIn({}, {{"SOURCE_DATE_EPOCH", c.epoch}, {"TZ", c.tz}, {"QT_QPA_PLATFORM", "offscreen"}},
                                     {"/dev/null", "", "", KERUNDA_APP_PATH});
        EXPECT_EQ(window.exit_code, 2);
        EXPECT_EQ(window.err, "kerunda: " + error + "\n");
#endif
        continue;
      }
      // A script reading the JSON sees the refusal too.
      const nlohmann::json j = nlohmann::json::parse(run.out, nullptr, false);
      ASSERT_TRUE(j.is_object()) << run.out;
      EXPECT_EQ(j["ok"], false);
      EXPECT_EQ(j["error"], error);
      EXPECT_TRUE(j["protocol"].is_null());
    }
  }
  // The first and the last second the protocol can be dated with.
  struct Limit {
    const char* epoch;
    const char* tz;
    const char* date;
  } limits[] = {
      {"0", "UTC", " 01/01/70\r\n"},
      {"253402300799", "UTC", " 12/31/99 23:59:59\r\n"},
      {"253402297199", "CET-1", " 12/31/99 23:59:59\r\n"},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(std::string(l.epoch) + " " + l.tz);
    const ToolRun good = Run({"-o", "p.txt", "vuz.txt"}, {{"SOURCE_DATE_EPOCH", l.epoch}, {"TZ", l.tz}});
    EXPECT_EQ(good.exit_code, 0) << good.err;
    EXPECT_NE(ReadBytes(File("p.txt")).find(l.date), std::string::npos);
  }
}

}  // namespace
}  // namespace kerunda::testing
