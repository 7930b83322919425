// Parameter files and the protocol's file writer, on real files in temporary
// folders.

#include <fcntl.h>
#include <grp.h>
#include <locale.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "params/table.h"
#include "textio/files.h"
#include "textio/ioerrors.h"
#include "textio/textlines.h"
#include "textio/codepage.h"

#include "tests/file_support.h"
#include "tests/rows.h"

namespace kerunda {
namespace {

namespace fs = std::filesystem;

using testing::Names;
using testing::TempDir;

void WriteBytes(const std::string& path, std::string_view bytes) { testing::WriteFileBytes(path, bytes); }
std::string ReadBytes(const std::string& path) { return testing::ReadFileBytes(path); }

// What a failed write reports, in one text that a child process can hand back.
std::string Outcome(const std::function<void()>& write) {
  // Only TFileWriteError is turned into text. An exception of another type passes through and is
  // not mistaken for a reported write failure.
  try {
    write();
  } catch (const TFileWriteError& e) {
    // Indexed by the number behind e.step(), so the order here has to match the order of
    // TFileWriteError's Create, Write and Close.
    static const char* kSteps[] = {"Create", "Write", "Close"};
    // Three views of one error, split by " | ": step and system text, what a save reports, what
    // the protocol reports. A full device gives "Write No space left on device | Stream write
    // error | Disk full".
    return std::string(kSteps[e.step()]) + " " + std::strerror(e.error_code()) + " | " +
           SaveErrorText(e) + " | " + ProtocolErrorText(e);
  }
  return "ok";
}

using testing::InChild;

// Serves as both group and user number, and no account is looked up by name.
constexpr uid_t kNobody = 65534;

// Runs body without root's rights and returns its text. The drop cannot be undone, so it happens
// in a child and the test process keeps its own rights. A result that begins with "SKIP" means the
// body never ran, and callers test for that prefix before comparing anything.
std::string AsNobody(const std::function<std::string()>& body) {
  return InChild([&body]() -> std::string {
    // The user id goes last: once it is given up, the process may no longer change its groups.
    // Leaving out setgroups would keep root's extra groups, and with them access that the tests
    // expect to be refused.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      return std::string("SKIP cannot drop privileges: ") + std::strerror(errno);
    return body();
  });
}

// ---------------------------------------------------------------- encoding

TEST(Cp1250, EveryByteComesBackAsItself) {
  std::string all;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string text = Cp1250ToUtf8(all);
  // The round trip can hold only if no two bytes decode to the same character and no byte is
  // replaced by a question mark on the way.
  EXPECT_EQ(Utf8ToCp1250(text), all);
  // The undefined positions are the C1 controls of the same number.
  for (unsigned char b : {0x81, 0x83, 0x88, 0x90, 0x98}) {
    const std::string byte(1, static_cast<char>(b));
    // In UTF-8 the characters U+0080 to U+00BF are C2 followed by the character's own number, so
    // byte 81 becomes C2 81.
    EXPECT_EQ(Cp1250ToUtf8(byte), std::string({'\xC2', static_cast<char>(b)})) << int(b);
  }
}

// One row of a conversion table: text is UTF-8, bytes is the code page form, and what labels the
// row in the test's name.
struct CodePageCase {
  const char* what;
  std::string text, bytes;
};

// These rows are checked in both directions, so each character here needs exactly one byte. A \x
// escape swallows every hex digit after it, which is why letters such as the P and O of the first
// row are written as escapes too.
const CodePageCase kCzechCases[] = {
    {"capitals", "VÝPOČTU", "\x56\xDD\x50\x4F\xC8\x54\x55"},
    {"small letters", "žádný", "\x9E\xE1\x64\x6E\xFD"},
    {"stage and spring names", "Sekundár Primár Vnější Vnitřní",
     "Sekund\xE1r Prim\xE1r Vn\xECj\x9A\xED Vnit\xF8n\xED"},
    {"every Czech letter", "ěščřžýáíéúůťďňĚŠČŘŽÝÁÍÉÚŮŤĎŇ",
     "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xFA\xF9\x9D\xEF\xF2\xCC\x8A\xC8\xD8\x8E\xDD\xC1\xCD"
     "\xC9\xDA\xD9\x8D\xCF\xD2"},
    {"punctuation", "€„…–—‰™", "\x80\x84\x85\x96\x97\x89\x99"},
    {"accents alone", "ˇ˘˛˝˙", "\xA1\xA2\xB2\xBD\xFF"},
};

class CzechTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CzechTable, CzechAndPunctuation) {
  const CodePageCase& c = GetParam();
  EXPECT_EQ(Utf8ToCp1250(c.text), c.bytes) << c.text;
  EXPECT_EQ(Cp1250ToUtf8(c.bytes), c.text) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cp1250, CzechTable, ::testing::ValuesIn(kCzechCases), TRowByWhat());

const CodePageCase kOutsideCases[] = {
    {"Latin-1 but not Central European", "ø", "?"},
    {"Chinese", "a中b", "a?b"},
    {"one character beyond the BMP, one mark", "😀", "?"},
    {"beside the punctuation range", "\u2200", "?"},
    {"no UTF-8 at all", "a\xFF" "b", "a?b"},
    {"cut short", "\xC3", "?"},
    {"overlong", "\xC0\x80", "??"},
    {"a surrogate", "x\xED\xA0\x80", "x???"},
};

class OutsideTable : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(OutsideTable, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // Checked in this direction alone, since a question mark does not tell which character it stood
  // for.
  EXPECT_EQ(Utf8ToCp1250(GetParam().text), GetParam().bytes) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cp1250, OutsideTable, ::testing::ValuesIn(kOutsideCases), TRowByWhat());

// ------------------------------------------------------------ line handling

struct SplitCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// A break ends a line and does not separate two. So "a=1\r\n" is one line, "\r\n" is one empty
// line, and empty input has no line at all. CR LF counts as one break, LF CR as two. The rows with
// a NUL pass an explicit length, because a string built from the bare literal would stop at the
// NUL. The expected lines are UTF-8: the bytes EF BB BF arrive as the three code page characters
// ď»ż.
const SplitCase kSplitCases[] = {
    {"CR LF", "a=1\r\nb=2\r\n", {"a=1", "b=2"}},
    {"LF", "a=1\nb=2\n", {"a=1", "b=2"}},
    {"CR", "a=1\rb=2\r", {"a=1", "b=2"}},
    {"last line without a break", "a=1\r\nb=2", {"a=1", "b=2"}},
    {"two breaks: one empty last row", "a=1\r\n\r\n", {"a=1", ""}},
    {"empty line inside", "a=1\r\n\r\nb=2", {"a=1", "", "b=2"}},
    {"LF then CR are two breaks", "a\n\rb", {"a", "", "b"}},
    {"one break", "\r\n", {""}},
    {"nothing", "", {}},
    {"NUL ends the text", std::string("a=1\r\nb=2\0c=3\r\n", 15), {"a=1", "b=2"}},
    {"NUL first", std::string("\0a=1", 4), {}},
    {"nothing trimmed", " a = b \t\r\n", {" a = b \t"}},
    {"no BOM handling", "\xEF\xBB\xBFsezeni=78\r\n", {"ď»żsezeni=78"}},
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, SplitLikeOpen) {
  // PrintToString shows the breaks and control bytes as escapes, so a failing row can be read in
  // the log.
  EXPECT_EQ(SplitTextLines(GetParam().bytes), GetParam().lines) << ::testing::PrintToString(GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(TextLines, SplitTable, ::testing::ValuesIn(kSplitCases), TRowByWhat());

TEST(TextLines, JoinLikeSave) {
  const std::string defaults = JoinTextLines(DefaultParameterLines());
  // The size counts the two bytes of CR LF after every line, the last one included. Any change to
  // the default parameters changes this number here and in the save test further down.
  EXPECT_EQ(defaults.size(), 203u);
  EXPECT_EQ(defaults.substr(0, 11), "sezeni=78\r\n");
  EXPECT_EQ(defaults.substr(defaults.size() - 11), "m_h2o=400\r\n");
  // No lines and one empty line must stay different on disk, "" against "\r\n"; otherwise
  // splitting the saved text could not give the same table back.
  EXPECT_EQ(JoinTextLines({}), "");
  EXPECT_EQ(JoinTextLines({""}), "\r\n");
  // Joining also encodes: the word is eight bytes in UTF-8 and five in the file.
  EXPECT_EQ(JoinTextLines({"žádný=1"}), "\x9E\xE1\x64\x6E\xFD=1\r\n");
}

struct ForceTxtCase {
  const char* what;
  std::string file, forced;
};

// The extension starts at the last dot, but only if no slash, backslash or colon follows it.
// "a.b.c" loses just ".c", while "a.b/protokol" has no extension and gets one added. An existing
// TXT is rewritten in small letters, so on a case-sensitive disk "x.TXT" and the forced "x.txt"
// are two files.
const ForceTxtCase kForceTxtCases[] = {
    {"another extension", "a.dat", "a.txt"},
    {"no extension", "a", "a.txt"},
    {"txt already", "a.txt", "a.txt"},
    {"capital TXT", "x.TXT", "x.txt"},
    {"ends in a dot", "name.", "name.txt"},
    {"two dots", "a.b.c", "a.b.txt"},
    {"dot in a folder", "/home/u/a.b/protokol", "/home/u/a.b/protokol.txt"},
    {"dot in a folder before a backslash", "a.b\\protokol", "a.b\\protokol.txt"},
    {"drive letter", "c:protokol", "c:protokol.txt"},
    {"drive letter and an extension", "c:.dat", "c:.txt"},
    {"folder name ending in a slash", "dir.d/", "dir.d/.txt"},
    {"empty", "", ".txt"},
};

class ForceTxtTable : public ::testing::TestWithParam<ForceTxtCase> {};

TEST_P(ForceTxtTable, ForceTxtExtension) {
  EXPECT_EQ(ForceTxtExtension(GetParam().file), GetParam().forced) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(TextLines, ForceTxtTable, ::testing::ValuesIn(kForceTxtCases), TRowByWhat());

TEST(SystemErrorText, EnglishAndWithoutFullStopWhateverTheLocale) {
  EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(SystemErrorText(ENOSPC), "No space left on device");
  // Linux numbers its errors up to 133 with a few gaps, such as 41. The numbers in the gaps must
  // give a text as well.
  for (int code = 1; code < 134; ++code) {
    const std::string text = SystemErrorText(code);
    // Has to be an ASSERT: back() on an empty string is undefined.
    ASSERT_FALSE(text.empty()) << code;
    EXPECT_NE(text.back(), '.') << code;
    EXPECT_NE(text.back(), ' ') << code;
  }
}

TEST(SystemErrorText, EnglishUnderACzechDesktop) {
  // Copied into a string because the pointer from setlocale may be overwritten by the next call.
  const std::string previous = ::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so the skip has no locale to restore.
  if (::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr)
    GTEST_SKIP() << "no cs_CZ.UTF-8 locale on this system (scripts/setup.sh makes it)";
  EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
  ::setlocale(LC_ALL, previous.c_str());
}

struct ProtocolCodeCase {
  const char* what;  // the error's name
  int error;
  std::string text;
};

// Several system errors share one sentence. Errors without a sentence show a number that is not
// the errno: on Linux EIO is 5 and shows 29, ENAMETOOLONG is 36 and shows 206.
const ProtocolCodeCase kProtocolCodeCases[] = {
    {"ENOENT", ENOENT, "File not found"},
    {"ENOTDIR", ENOTDIR, "Invalid filename"},
    {"EMFILE", EMFILE, "Too many open files"},
    {"ENFILE", ENFILE, "Too many open files"},
    {"EACCES", EACCES, "File access denied"},
    {"EPERM", EPERM, "File access denied"},
    {"EROFS", EROFS, "File access denied"},
    {"EISDIR", EISDIR, "File access denied"},
    {"ENOSPC", ENOSPC, "Disk full"},
    {"EDQUOT", EDQUOT, "Disk full"},
    {"ETXTBSY", ETXTBSY, "I/O error 32"},
    {"EIO", EIO, "I/O error 29"},  // not 5, which would read as access denied
    {"ENAMETOOLONG", ENAMETOOLONG, "I/O error 206"},
};

class ProtocolCodeTable : public ::testing::TestWithParam<ProtocolCodeCase> {};

TEST_P(ProtocolCodeTable, ProtocolCodeOfAWriteError) {
  const ProtocolCodeCase& c = GetParam();
  // All rows use the Write step. The step matters: ENOENT reads "File not found" here but "Invalid
  // filename" when it comes from Create.
  EXPECT_EQ(ProtocolErrorText(TFileWriteError(TFileWriteError::Write, c.error, "/x")), c.text)
      << std::strerror(c.error);
}

INSTANTIATE_TEST_SUITE_P(ErrorTexts, ProtocolCodeTable, ::testing::ValuesIn(kProtocolCodeCases), TRowByWhat());

TEST(ErrorTexts, ProtocolCodes) {
  // IoErrorText takes the protocol's own codes, not errno values, so 32 here is the number that
  // ETXTBSY is turned into above.
  EXPECT_EQ(IoErrorText(100), "Read beyond end of file");
  EXPECT_EQ(IoErrorText(106), "Invalid numeric input");
  EXPECT_EQ(IoErrorText(32), "I/O error 32");
  // Creating a file that is missing means that its folder is missing.
  EXPECT_EQ(ProtocolErrorText(TFileWriteError(TFileWriteError::Create, ENOENT, "/x/y")), "Invalid filename");

  const TFileWriteError create(TFileWriteError::Create, EACCES, "/a b/c.txt");
  // Only a failed Create names the file and the cause. Write and Close errors give the same short
  // text below, so their cause has to be read from error_code() or the protocol's text.
  EXPECT_EQ(SaveErrorText(create), "Cannot create file \"/a b/c.txt\". Permission denied");
  EXPECT_STREQ(create.what(), "Cannot create file \"/a b/c.txt\". Permission denied");
  EXPECT_EQ(SaveErrorText(TFileWriteError(TFileWriteError::Write, ENOSPC, "/a")), "Stream write error");
  EXPECT_EQ(SaveErrorText(TFileWriteError(TFileWriteError::Close, EIO, "/a")), "Stream write error");
}

// ------------------------------------------------------------- real files

class TextFileTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture object for each test, so each one starts in a folder of its
  // own. The checks of the complete folder listing depend on that.
  TempDir dir;
};

TEST_F(TextFileTest, SaveOpenSaveGivesTheSameBytes) {
  const std::string path = dir / "params.txt";
  ReplaceFileContents(path, JoinTextLines(DefaultParameterLines()));
  const std::string saved = ReadBytes(path);
  EXPECT_EQ(saved.size(), 203u);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
  const TTableLines opened = SplitTextLines(ReadWholeFile(path));
  EXPECT_EQ(opened, DefaultParameterLines());
  // The second save goes over an existing file, the first one created it; both must end in the
  // same bytes.
  ReplaceFileContents(path, JoinTextLines(opened));
  EXPECT_EQ(ReadBytes(path), saved);
  // The full listing shows that neither save left a helper file beside the target.
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"params.txt"});
}

struct LineBreakCase {
  const char* what;
  std::string br;
};

const LineBreakCase kLineBreakCases[] = {{"LF", "\n"}, {"CR", "\r"}};

// Built from the fixture plus WithParamInterface because TestWithParam is itself derived from
// Test, and combining it with TextFileTest would give two Test bases.
class LineBreakTable : public TextFileTest, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreakTable, LfAndCrFilesOpenLikeCrLfAndSaveAsCrLf) {
  const std::string crlf = JoinTextLines(DefaultParameterLines());
  std::string bytes;
  // The lines go to disk without conversion to the code page, so this comparison relies on the
  // default lines being plain ASCII.
  for (const std::string& line : DefaultParameterLines()) bytes += line + GetParam().br;
  const std::string path = dir / "other.txt";
  WriteBytes(path, bytes);
  const TTableLines opened = SplitTextLines(ReadWholeFile(path));
  EXPECT_EQ(opened, DefaultParameterLines());
  ReplaceFileContents(path, JoinTextLines(opened));
  EXPECT_EQ(ReadBytes(path), crlf);
}

INSTANTIATE_TEST_SUITE_P(TextFileTest, LineBreakTable, ::testing::ValuesIn(kLineBreakCases), TRowByWhat());

TEST_F(TextFileTest, BomAndSpacesStayInTheCells) {
  const std::string path = dir / "bom.txt";
  const std::string bytes = "\xEF\xBB\xBFsezeni = 78\r\nstani=62\r\n";
  WriteBytes(path, bytes);
  const TTableLines lines = SplitTextLines(ReadWholeFile(path));
  ASSERT_EQ(lines.size(), 2u);
  // The key is everything before the equals sign, marker and trailing space included, so this line
  // does not count as the key "sezeni". Keeping them is what lets the save below reproduce the
  // file exactly.
  EXPECT_EQ(LineKey(lines[0]), Cp1250ToUtf8("\xEF\xBB\xBF") + "sezeni ");
  EXPECT_EQ(LineValue(lines[0]), " 78");
  ReplaceFileContents(path, JoinTextLines(lines));
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(TextFileTest, EmptyFileGivesEmptyTableAndSavesEmpty) {
  const std::string path = dir / "empty.txt";
  WriteBytes(path, "");
  const TTableLines lines = SplitTextLines(ReadWholeFile(path));
  EXPECT_TRUE(lines.empty());
  const std::string saved = dir / "saved.txt";
  // Empty contents must still create a file; writing nothing is not the same as skipping the save.
  ReplaceFileContents(saved, JoinTextLines(lines));
  EXPECT_TRUE(fs::exists(saved));
  EXPECT_EQ(fs::file_size(saved), 0u);
}

TEST_F(TextFileTest, LongerFilesOpenAndSaveWhole) {
  std::vector<std::string> lines = DefaultParameterLines();
  for (int i = 15; i <= 40; ++i) lines.push_back("extra" + std::to_string(i) + "=" + std::to_string(i));
  // The defaults already hold sezeni=78. Both lines must survive in their places, which would fail
  // if the table were stored by key.
  lines.push_back("sezeni=1");  // repeated key
  const std::string path = dir / "long.txt";
  ReplaceFileContents(path, JoinTextLines(lines));
  EXPECT_EQ(SplitTextLines(ReadWholeFile(path)), lines);
}

TEST_F(TextFileTest, RandomBytesOpenAndSaveBackUnchanged) {
  // The fixed seed makes a failure repeatable, as the standard prescribes the numbers this
  // generator yields.
  std::mt19937 random(1250);
  // Lines of arbitrary bytes except the breaks and NUL: byte for byte.
  std::string bytes;
  for (int line = 0; line < 2000; ++line) {
    // Lengths run from 0 to 79, so empty lines occur too.
    const int length = static_cast<int>(random() % 80);
    for (int k = 0; k < length; ++k) {
      char c;
      do c = static_cast<char>(random() % 256);
      while (c == '\0' || c == '\r' || c == '\n');
      bytes.push_back(c);
    }
    bytes += "\r\n";
  }
  const std::string path = dir / "random.txt";
  WriteBytes(path, bytes);
  // Passes only if every byte value drawn, including those the code page leaves undefined,
  // survives decoding and encoding.
  ReplaceFileContents(path, JoinTextLines(SplitTextLines(ReadWholeFile(path))));
  EXPECT_EQ(ReadBytes(path), bytes);

  // Wholly arbitrary bytes: the first save normalises the breaks and stops at
  // a NUL; from then on the file stays as it is.
  std::string blob;
  for (int k = 0; k < 100000; ++k) blob.push_back(static_cast<char>(random() % 256));
  const std::string once = JoinTextLines(SplitTextLines(blob));
  // For example "a\rb\0c" becomes "a\r\nb\r\n" on the first pass, and the second pass finds
  // nothing left to change.
  EXPECT_EQ(JoinTextLines(SplitTextLines(once)), once);
}

TEST_F(TextFileTest, OpenTakesTheNameAsItIsAndSaveForcesTxt) {
  const std::string dat = dir / "set.dat";
  WriteBytes(dat, "sezeni=1\r\n");
  EXPECT_EQ(SplitTextLines(ReadWholeFile(dat)), std::vector<std::string>{"sezeni=1"});
  // The caller forces the extension; ReplaceFileContents gets the finished name. The .dat file
  // that was opened therefore stays as it was, and the save lands beside it.
  ReplaceFileContents(ForceTxtExtension(dat), JoinTextLines({"sezeni=2"}));
  EXPECT_EQ(ReadBytes(dat), "sezeni=1\r\n");
  EXPECT_EQ(ReadBytes(dir / "set.txt"), "sezeni=2\r\n");
}

// ---------------------------------------------------------------- failures

TEST_F(TextFileTest, OpenMissingFileQuotesTheFullPath) {
  const std::string path = dir / "missing.txt";
  try {
    ReadWholeFile(path);
    // FAIL returns from the test and does not throw, so the handler below sees only errors from
    // ReadWholeFile.
    FAIL() << "no error";
  } catch (const TKerundaError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\". No such file or directory");
  }
  // A relative name is quoted with its folder.
  const fs::path previous = fs::current_path();
  // The working folder belongs to the whole process. The message is therefore stored first and
  // checked only once the old folder is set again, so that a failed check cannot leave later tests
  // in the wrong place.
  fs::current_path(dir.path());
  std::string message;
  try {
    // The folder sub does not exist, yet the expected message has neither it nor the dots: the
    // name is tidied as text, not by looking at the disk. If nothing is thrown, message stays
    // empty and the check fails.
    ReadWholeFile("./sub/../missing.txt");
  } catch (const TKerundaError& e) {
    message = e.what();
  }
  fs::current_path(previous);
  EXPECT_EQ(message, "Cannot open file \"" + path + "\". No such file or directory");
}

TEST_F(TextFileTest, FolderGivenAsTheFile) {
  const std::string folder = dir / "folder";
  fs::create_directory(folder);
  try {
    // Linux lets a folder be opened for reading and refuses only the read itself. The message must
    // be that of a failed open all the same.
    ReadWholeFile(folder);
    FAIL() << "no error";
  } catch (const TKerundaError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + folder + "\". Is a directory");
  }
  // Refused in the Create step, before any content is written, so the listing below holds the
  // folder and no leftover.
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(folder, "x\r\n"); }),
            "Create Is a directory | Cannot create file \"" + folder +
                "\". Is a directory | File access denied");
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"folder"});
}

TEST_F(TextFileTest, PathThroughAMissingFolderOrAFile) {
  const std::string missing = dir / "no such folder/params.txt";
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(missing, "x\r\n"); }),
            "Create No such file or directory | Cannot create file \"" + missing +
                "\". No such file or directory | Invalid filename");
  const std::string file = dir / "plain";
  WriteBytes(file, "old");
  // A plain file in the middle of the path gives ENOTDIR where a missing folder gives ENOENT. The
  // protocol reports both as "Invalid filename".
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(file + "/params.txt", "x\r\n"); }),
            "Create Not a directory | Cannot create file \"" + file +
                "/params.txt\". Not a directory | Invalid filename");
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"plain"});
  // The first 32 characters are the step and the system text. The rest, with the way an empty name
  // is quoted, is left open.
  EXPECT_EQ(Outcome([] { ReplaceFileContents("", "x\r\n"); }).substr(0, 32), "Create No such file or directory");
}

TEST_F(TextFileTest, ReadOnlyTargetIsNotReplaced) {
  // root may write anything, so the user who may not is "nobody".
  fs::permissions(dir.path(), fs::perms::all);  // anyone may add files here
  const std::string locked = dir / "locked.txt";
  WriteBytes(locked, "old\r\n");
  // Putting a new file in this one's place needs write access to the folder alone, which everybody
  // has here. The refusal must therefore come from the file's own bits, 0444.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

  // Outcome runs inside the child, since an exception cannot cross to the parent process but its
  // text can.
  const std::string result = AsNobody([&] { return Outcome([&] { ReplaceFileContents(locked, "new\r\n"); }); });
  if (result.rfind("SKIP", 0) == 0) GTEST_SKIP() << result;
  EXPECT_EQ(result, "Create Permission denied | Cannot create file \"" + locked +
                        "\". Permission denied | File access denied");
  EXPECT_EQ(ReadBytes(locked), "old\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"locked.txt"});
}

TEST_F(TextFileTest, FolderTheUserMayNotWrite) {
  // A folder of root's where nobody may add files, with one file nobody may
  // write: no new file can be made beside it, so the file is refused as a
  // whole and keeps its content, like a new file is refused.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const std::string open_file = dir / "shared.txt";
  WriteBytes(open_file, "old\r\n");
  // All bits without the three execute bits is 0666: nobody may write the file itself, and only
  // the folder stands in the way.
  fs::permissions(open_file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                fs::perms::others_exec));
  const std::string fresh = dir / "fresh.txt";

  const std::string result = AsNobody([&] {
    // C++ leaves open which of the two saves runs first. They use different files, so the joined
    // text is the same either way.
    return Outcome([&] { ReplaceFileContents(open_file, "new\r\n"); }) + " / " +
           Outcome([&] { ReplaceFileContents(fresh, "new\r\n"); });
  });
  if (result.rfind("SKIP", 0) == 0) GTEST_SKIP() << result;
  EXPECT_EQ(result, "Create Permission denied | Cannot create file \"" + open_file +
                        "\". Permission denied | File access denied / Create Permission denied | "
                        "Cannot create file \"" + fresh + "\". Permission denied | File access denied");
  EXPECT_EQ(ReadBytes(open_file), "old\r\n");
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"shared.txt"});
}

TEST(DeviceTarget, DevFullIsWrittenInPlaceAndNeverReplaced) {
  struct stat before {};
  if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode)) GTEST_SKIP() << "no /dev/full here";
  // This device accepts an open and fails each write with ENOSPC. An error in the Write step thus
  // shows that the data went to the device itself; a new file beside it would have taken the few
  // bytes.
  EXPECT_EQ(Outcome([] { ReplaceFileContents("/dev/full", "sezeni=78\r\n"); }),
            "Write No space left on device | Stream write error | Disk full");
  struct stat after {};
  ASSERT_EQ(::stat("/dev/full", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode));
  // Type, device number and inode together tell the old node from a new one made under the same
  // name.
  EXPECT_EQ(after.st_rdev, before.st_rdev);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(TextFileTest, PipeIsWrittenInPlaceAndAPipeWithoutReaderDoesNotHang) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader: refused at once instead of waiting for one.
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(fifo, "x"); }),
            "Create No such device or address | Cannot create file \"" + fifo +
                "\". No such device or address | I/O error 233");

  // Without O_NONBLOCK this open would wait for a writer, and the only writer is this same thread
  // further down.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The eleven bytes fit into the pipe's buffer, so the write finishes although nothing has been
  // read yet.
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(fifo, "sezeni=78\r\n"); }), "ok");
  char buffer[64] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  // A failed read returns -1; it is taken as zero bytes so that the comparison fails, where the
  // cast alone would ask for a huge length.
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0), "sezeni=78\r\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pipe"});
}

TEST_F(TextFileTest, SymbolicLinkKeepsPointingAtItsTarget) {
  fs::create_directory(dir / "real");
  fs::create_directory(dir / "links");
  const std::string target = dir / "real/params.txt";
  WriteBytes(target, "old\r\n");
  const std::string link = dir / "links/params.txt";
  // A relative link is resolved from the folder that holds the link, so this leads from links to
  // real whatever the working folder is.
  fs::create_symlink("../real/params.txt", link);
  const std::string link_to_link = dir / "links/again.txt";
  fs::create_symlink("params.txt", link_to_link);

  // Two links have to be followed, again.txt to params.txt to real/params.txt. Replacing the given
  // name directly would turn a link into a plain file and leave the target old.
  ReplaceFileContents(link_to_link, "new\r\n");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(link_to_link));
  EXPECT_EQ(fs::read_symlink(link), "../real/params.txt");
  EXPECT_EQ(ReadBytes(target), "new\r\n");
  // Both folders are listed because a helper file could be left beside the links as well as beside
  // the target.
  EXPECT_EQ(Names(dir / "real"), std::vector<std::string>{"params.txt"});
  EXPECT_EQ(Names(dir / "links"), (std::vector<std::string>{"again.txt", "params.txt"}));

  // A dangling link: the file it names is created.
  const std::string dangling = dir / "links/dangling.txt";
  fs::create_symlink("../real/later.txt", dangling);
  ReplaceFileContents(dangling, "later\r\n");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadBytes(dir / "real/later.txt"), "later\r\n");

  // A loop is refused like a direct open refuses it.
  const std::string loop = dir / "links/loop.txt";
  // The link names itself, so following it must end in an error and not go on for ever.
  fs::create_symlink("loop.txt", loop);
  EXPECT_EQ(Outcome([&] { ReplaceFileContents(loop, "x"); }),
            "Create Too many levels of symbolic links | Cannot create file \"" + loop +
                "\". Too many levels of symbolic links | I/O error 1921");
}

TEST_F(TextFileTest, PermissionBitsOfTheReplacedFileAreKept) {
  const std::string path = dir / "params.txt";
  WriteBytes(path, "old\r\n");
  ::chmod(path.c_str(), 0640);
  ReplaceFileContents(path, "new\r\n");
  EXPECT_EQ(ReadBytes(path), "new\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask 07777 also covers the set-id and sticky bits, so a save that added one of them would
  // be noticed.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A new file gets what a plain create would give it.
  const mode_t previous = ::umask(027);
  const std::string fresh = dir / "fresh.txt";
  // A plain create asks for 0666, and the umask 027 takes away group write and all rights of
  // others, leaving 0640. A helper file with private 0600 bits, as mkstemp makes it, would fail
  // the check below if moved into place unchanged.
  ReplaceFileContents(fresh, "x\r\n");
  ::umask(previous);
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(TextFileTest, FullAndReadOnlyDiskLeaveTheExistingFileAsItWas) {
  const std::string mount_point = dir / "disk";
  fs::create_directory(mount_point);
  const std::string path = mount_point + "/params.txt";
  const std::string old = JoinTextLines(DefaultParameterLines());

  // A private mount namespace in a child: the small disk vanishes with it.
  const std::string result = InChild([&]() -> std::string {
    // Needs rights that an ordinary user or a container may lack, hence a skip and not a failure.
    if (::unshare(CLONE_NEWNS) != 0) return std::string("SKIP no mount namespace: ") + std::strerror(errno);
    // Where the root mount is shared, a new namespace still passes its mounts on to the others.
    // Making everything private first keeps the small disk out of the parent's view.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("SKIP cannot make mounts private: ") + std::strerror(errno);
    if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=64k") != 0)
      return std::string("SKIP cannot mount a small tmpfs: ") + std::strerror(errno);
    WriteBytes(path, old);
    // One mebibyte against a disk of 64 KiB: the file can be created, and space runs out while
    // writing.
    std::string text = Outcome([&] { ReplaceFileContents(path, std::string(1 << 20, 'x')); });
    text += " / " + std::to_string(ReadBytes(path) == old);
    // A partly written helper file would show up here as a second name.
    for (const std::string& name : Names(mount_point)) text += " " + name;
    if (::mount(nullptr, mount_point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return text + " / SKIP cannot remount read-only";
    // On a read-only disk the save already fails in the Create step, unlike the full disk, which
    // fails in Write.
    text += " / " + Outcome([&] { ReplaceFileContents(path, "new\r\n"); });
    text += " / " + std::to_string(ReadBytes(path) == old);
    return text;
  });
  if (result.rfind("SKIP", 0) == 0) GTEST_SKIP() << result;
  // Each " / " starts the next stage, and a 1 means the file still held its old bytes after the
  // failed save.
  EXPECT_EQ(result,
            "Write No space left on device | Stream write error | Disk full / 1 params.txt"
            " / Create Read-only file system | Cannot create file \"" + path +
                "\". Read-only file system | File access denied / 1");
}

}  // namespace
}  // namespace kerunda
