#pragma once
// Reading a PDF the way its readers do, with poppler's tools: its text, its
// page count and size, its fonts, its pages rendered to images.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kerunda::testing {

struct TToolOutput {
  int exit_code = -1;
  std::string out;
};

// A command of the tools with its arguments, each quoted for the shell.
inline TToolOutput RunTool(const std::vector<std::string>& args) {
  std::string command;
  for (const std::string& a : args) {
    std::string quoted = "'";
    for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += quoted + "' ";
  }
  command += "2>/dev/null";
  TToolOutput result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = ::pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline bool PopplerAvailable() { return RunTool({"pdftotext", "-v"}).exit_code == 0; }

// Whether the tests run in CI (CI=true), where scripts/setup.sh has put
// every tool in place and a missing one is a fault of the machine.
inline bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string(ci) == "true";
}

// Ends the test when poppler's tools are missing: a failure in CI, else a
// skip, so that a PDF left unread never passes for a PDF read.
#define KERUNDA_REQUIRE_POPPLER()                                                         \
  do {                                                                                    \
    if (!::kerunda::testing::PopplerAvailable()) {                                        \
      if (::kerunda::testing::InContinuousIntegration())                                  \
        GTEST_FAIL() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) not installed";     \
      GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdftoppm) not installed";       \
    }                                                                                     \
  } while (false)

inline std::string PdfText(const std::filesystem::path& pdf) {
  return RunTool({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"}).out;
}

inline std::string PdfInfo(const std::filesystem::path& pdf) { return RunTool({"pdfinfo", pdf.string()}).out; }

// The value of one "Name: value" line of pdfinfo.
inline std::string PdfInfoField(const std::string& info, const std::string& name) {
  std::istringstream lines(info);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(name + ":", 0) == 0) {
      const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? std::string() : line.substr(value);
    }
  return {};
}

// The rows of pdffonts below its heading: one line a font.
inline std::vector<std::string> PdfFonts(const std::filesystem::path& pdf) {
  std::istringstream lines(RunTool({"pdffonts", pdf.string()}).out);
  std::vector<std::string> fonts;
  std::string line;
  int n = 0;
  while (std::getline(lines, line))
    if (++n > 2 && !line.empty()) fonts.push_back(line);
  return fonts;
}

// The pages rendered at `dpi` as PNG files named <stem>-<n>.png beside
// `stem`; their paths in page order.
inline std::vector<std::filesystem::path> RenderPages(const std::filesystem::path& pdf,
                                                      const std::filesystem::path& stem, int dpi) {
  RunTool({"pdftoppm", "-r", std::to_string(dpi), "-png", pdf.string(), stem.string()});
  std::vector<std::filesystem::path> pages;
  for (int page = 1;; ++page) {
    // pdftoppm pads the page number to the width of the page count.
    std::filesystem::path found;
    for (const char* format : {"%d", "%02d", "%03d"}) {
      char number[16];
      std::snprintf(number, sizeof number, format, page);
      const std::filesystem::path candidate = stem.string() + "-" + number + ".png";
      if (std::filesystem::exists(candidate)) found = candidate;
    }
    if (found.empty()) break;
    pages.push_back(found);
  }
  return pages;
}

inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kerunda::testing
