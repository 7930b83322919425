#pragma once
// The texts of the editor around the main form: the number entry of the
// settings fields, the undo steps, the menus added for editing, saving and
// the design rules, the red marks' tooltips and the question before a
// forced ".txt" would replace another file.

#include <string>
#include <string_view>

namespace kerunda::messages {

// A settings, rules or study field that holds no number.
std::string EntryNotANumber(std::string_view typed);
// The same for a nest mass, which may also be found from the springs.
std::string EntryNotANumberNorAuto(std::string_view typed);
std::string EntryOutOfRange(std::string_view typed);
// A number with the comma in a settings row of the table, which the table
// reads with the point once a calculation has run.
std::string EntryNotReadByTable(std::string_view cell);
// A number with the point while the table still reads with the desktop's
// comma, before the first calculation.
std::string EntryNotReadByTableComma(std::string_view cell);
// A number outside the range its setting makes sense in: "od 300 do 1500 mm".
std::string EntryOutsideRange(std::string_view range);
// A row's text that is no whole number.
std::string EntryNotAWholeNumber(std::string_view typed);
// A row of the parameter table and what is wrong with it: "Řádek 5
// (Hmotnost dvojkolí): …".
std::string RowProblem(int row, std::string_view name, std::string_view reason);
// Values that make no sense for a car.
inline constexpr const char* kInputNegative = "hodnota nesmí být záporná.";
inline constexpr const char* kInputNotACount = "hodnota musí být celé číslo nejméně 1.";
inline constexpr const char* kInputNotPositive = "hodnota musí být větší než 0.";
// A name within a sentence, in Czech quotation marks.
std::string Quoted(std::string_view name);

// The menus of the editor.
inline constexpr const char* kMenuNew = "&Nový";
inline constexpr const char* kMenuSaveCurrent = "&Uložit";
inline constexpr const char* kMenuSaveAs = "Uložit &jako…";
inline constexpr const char* kMenuEdit = "Úpr&avy";
inline constexpr const char* kMenuUndo = "&Zpět";
inline constexpr const char* kMenuRedo = "&Znovu";
inline constexpr const char* kMenuCopy = "&Kopírovat";
inline constexpr const char* kMenuRules = "Návrhová &pravidla…";

// What each undo step undoes, as the Zpět and Znovu items name it.
inline constexpr const char* kUndoEdit = "úprava parametru";
inline constexpr const char* kUndoOpen = "otevření souboru";
inline constexpr const char* kUndoWriteBack = "zápis průměrů výpočtem";
inline constexpr const char* kUndoSettings = "změna nastavení kontrol";
inline constexpr const char* kUndoRule = "změna návrhového pravidla";
inline constexpr const char* kUndoCoefficient = "volba koeficientu";
inline constexpr const char* kUndoNew = "nový návrh";
inline constexpr const char* kUndoTable = "změna tabulky";
inline constexpr const char* kUndoVariant = "varianta studie";

// The shown results were calculated from another file's table: `file_name`
// without its folder, empty for a table in no file.
std::string ResultsOfAnotherDesign(std::string_view file_name);
// A report or a print of results the table no longer holds.
inline constexpr const char* kReportStaleQuestion =
    "Tabulka parametrů se od posledního výpočtu změnila, zpráva by tedy popsala jiný návrh, "
    "než jaký je v tabulce. Spočítat návrh nejdříve?";
inline constexpr const char* kAnswerCalculate = "Spočítat";

// The window "Návrhová pravidla".
inline constexpr const char* kRulesWindowTitle = "Návrhová pravidla";
inline constexpr const char* kRulesHeading = "Pravidla návrhu pružin";
inline constexpr const char* kRulesNote =
    "Pravidla jsou řádky tabulky parametrů a platí od příštího výpočtu (F9). Hmotnost dvojice "
    "pružin může být „auto“: výpočet ji pak hledá z hmotnosti navržených pružin.";

// Save and Export add ".txt": before that replaces a file the engineer did
// not pick in the dialog.
std::string ReplaceForcedExtension(std::string_view file_name);
inline constexpr const char* kAnswerReplace = "Nahradit";

// The red summary fields' tooltips: the limit a value lies beyond, with its
// unit.
std::string AboveLimit(std::string_view limit);
std::string BelowLimit(std::string_view limit);

}  // namespace kerunda::messages
