#pragma once
// Every text the program says to the engineer, in one place: the boxes, the
// error texts, the message strip and the protocol's fixed lines. The window's
// captions are part of its layout; the names of the springs, the parameter
// rows and the coefficient methods live with those rules.

#include <string>
#include <string_view>

namespace kerunda::text {

// The box of a calculation that found no fitting pair for a stage, and the
// Calculate command's second box after it.
inline constexpr const char* kNoFittingPair =
    "Pro zadané parametry nebyla nalezena vhodná kombinace pružin.";
inline constexpr const char* kNoCombination =
    "Vstupním parametrům neodpovídá žádná kombinace pružin.";

// Arithmetic faults of the calculation.
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kOverflow = "Floating point overflow";
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";

// Conversions of the parameter cells.
std::string NotValidFloat(std::string_view cell);
std::string NotValidInteger(std::string_view cell);
// A table that has fewer lines than a command reads.
std::string ListIndexOutOfBounds(long index);

// Files.
std::string CannotOpenFile(std::string_view full_path, std::string_view description);
std::string CannotCreateFile(std::string_view full_path, std::string_view description);
std::string CannotReadStandardInput(std::string_view description);
// Why a file that is no regular file is no parameter file, in the manner of
// the system's "Is a directory".
inline constexpr const char* kIsADevice = "Is a device";
inline constexpr const char* kIsAPipe = "Is a pipe";
inline constexpr const char* kIsASocket = "Is a socket";
inline constexpr const char* kNotARegularFile = "Not a regular file";
inline constexpr const char* kStreamReadError = "Stream read error";
inline constexpr const char* kStreamWriteError = "Stream write error";
// Export's texts by the I/O code of the failure.
std::string IoError(int io_code);

// The clock of the protocol's date: a time (seconds since 1970) that has no
// local date, such as one beyond the years the system can count, with the
// system's description.
std::string CannotConvertTime(long long seconds, std::string_view description);

// The message strip after a calculation that changed an outer diameter.
std::string PrimaryDiameterChanged(std::string_view typed, std::string_view now);
std::string SecondaryDiameterChanged(std::string_view typed, std::string_view now);

// The window's menus.
inline constexpr const char* kMenuFile = "&Soubor";
inline constexpr const char* kMenuOpen = "&Otevřít…";
inline constexpr const char* kMenuSave = "&Uložit…";
inline constexpr const char* kMenuExport = "&Export protokolu…";
inline constexpr const char* kMenuRecent = "&Naposledy otevřené";
inline constexpr const char* kMenuQuit = "&Konec";
inline constexpr const char* kMenuDesign = "&Návrh";
inline constexpr const char* kMenuCalculate = "&Vypočítat";
inline constexpr const char* kMenuHelp = "Nápo&věda";
inline constexpr const char* kMenuAbout = "&O programu";

// Closing with unsaved changes, and its three answers.
inline constexpr const char* kSaveChangesQuestion = "Uložit změny parametrů?";
inline constexpr const char* kAnswerSave = "Uložit";
inline constexpr const char* kAnswerDiscard = "Neukládat";
inline constexpr const char* kAnswerCancel = "Zrušit";

// The box of Nápověda, O programu.
std::string AboutText(std::string_view version);

}  // namespace kerunda::text
