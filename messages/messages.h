#pragma once
// Every text the program says to the engineer, in one place: the boxes, the
// error texts, the message strip and the protocol's fixed lines. The window's
// captions are part of its layout; the grid's captions and the coefficient
// methods are in messages/results.h, the parameter rows' names in
// messages/parameters.h, and each new window has a header of its own.

#include <cstddef>
#include <string>
#include <vector>
#include <string_view>

#include "messages/errors.h"

namespace kerunda::messages {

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

// The parameter table's column titles, in the window and the protocol.
inline constexpr const char* kParameterHeading = "Parametr";
inline constexpr const char* kValueHeading = "Hodnota";

// The file types of the window's open and save dialogs.
inline constexpr const char* kTextFilesFilter = "Textové soubory (*.txt)";
inline constexpr const char* kAllFilesFilter = "Všechny soubory (*.*)";

// The protocol's fixed lines and the captions of its summary lines.
inline constexpr const char* kProtocolTitle = "PROTOKOL Z VÝPOČTU VYPRUŽENÍ";
inline constexpr const char* kProtocolGenerated = "vygenerován ";
inline constexpr const char* kProtocolInputs = "Vstupní hodnoty [kg, km/h, mm]:";
inline constexpr const char* kProtocolOutputs = "Výstupní hodnoty:";
inline constexpr const char* kProtocolDuplexStiffness = "Tuhost jedné duplexní pružiny";
inline constexpr const char* kProtocolStageStiffness = "Tuhost jednoho stupně vypružení";
inline constexpr const char* kProtocolBufferDisplacement = "Maximální vertikální posun nárazníků";
inline constexpr const char* kProtocolStiffnessRatio = "Poměr tuhosti primárního a sekundárního vypružení";
inline constexpr const char* kProtocolResultingStiffness = "Výsledná tuhost vypružení";
inline constexpr const char* kProtocolLoadedFrequency = "Frekvence obsazeného vozu";
inline constexpr const char* kProtocolEmptyFrequency = "Frekvence prázdného vozu";
inline constexpr const char* kProtocolBogieFrequency = "Frekvence podvozku";

// The window's menus.
inline constexpr const char* kMenuFile = "&Soubor";
inline constexpr const char* kMenuOpen = "&Otevřít…";
inline constexpr const char* kMenuExport = "&Export protokolu…";
inline constexpr const char* kMenuRecent = "&Naposledy otevřené";
inline constexpr const char* kMenuQuit = "&Konec";
inline constexpr const char* kMenuDesign = "&Návrh";
inline constexpr const char* kMenuCalculate = "&Vypočítat";
inline constexpr const char* kMenuStudy = "&Studie variant…";
inline constexpr const char* kMenuHelp = "Nápo&věda";
inline constexpr const char* kMenuAbout = "&O programu";
inline constexpr const char* kMenuChecks = "&Kontroly pružin…";
inline constexpr const char* kMenuDiagrams = "&Diagramy…";
inline constexpr const char* kMenuReportPdf = "&Zpráva PDF…";
inline constexpr const char* kMenuPrint = "&Tisk…";

// Closing with unsaved changes, and its three answers.
inline constexpr const char* kSaveChangesQuestion = "Uložit změny parametrů?";
inline constexpr const char* kAnswerSave = "Uložit";
inline constexpr const char* kAnswerDiscard = "Neukládat";
inline constexpr const char* kAnswerCancel = "Zrušit";

// The box of Nápověda, O programu.
std::string AboutText(std::string_view version);

// The spring checks to EN 13906-1: the quantities' names, the settings, the
// warnings and their explanations, and the headings of the checks table.
inline constexpr const char* kChecksTitle = "Kontroly pružin podle EN 13906-1";
inline constexpr const char* kChecksQuantityHeading = "Veličina";
inline constexpr const char* kChecksUnitHeading = "Jednotka";
inline constexpr const char* kChecksWarningsHeading = "Varování";
inline constexpr const char* kChecksStagesHeading = "Stupně vypružení";
inline constexpr const char* kChecksSettingsHeading = "Nastavení kontrol";
inline constexpr const char* kChecksNoWarnings = "Žádná varování.";
// The checks window: its caption and what it says before the first
// successful Calculate.
inline constexpr const char* kChecksWindowTitle = "Kontroly pružin";
inline constexpr const char* kChecksHint =
    "Kontroly se zobrazí po prvním úspěšném výpočtu (Návrh → Vypočítat, F9).";

inline constexpr const char* kCheckMass = "Hmotnost pružiny";
inline constexpr const char* kCheckSurgeFrequency = "Vlastní frekvence pružiny";
inline constexpr const char* kCheckSolidLength = "Délka na blok";
inline constexpr const char* kCheckMinGapSumStatic = "Nejmenší součet mezer, statické zatížení";
inline constexpr const char* kCheckMinGapSumDynamic = "Nejmenší součet mezer, dynamické zatížení";
inline constexpr const char* kCheckSolidReserve = "Rezerva nad délkou na blok při F8";
inline constexpr const char* kCheckSolidForce = "Síla při délce na blok";
inline constexpr const char* kCheckTauSolid = "Napětí ve smyku při délce na blok";
inline constexpr const char* kCheckTauSolidLimit = "Dovolené napětí při délce na blok (0,56 Rm)";
inline constexpr const char* kCheckSlenderness = "Štíhlost l0 / D";
inline constexpr const char* kCheckWorkingDeflection = "Pracovní stlačení při F8";
inline constexpr const char* kCheckBucklingDeflection = "Kritické stlačení pro vybočení";
inline constexpr const char* kCheckBergstraesser = "Součinitel podle Bergsträssera";
inline constexpr const char* kCheckTauK1 = "Opravené napětí ve smyku při F1";
inline constexpr const char* kCheckTauK7 = "Opravené napětí ve smyku při F7";
inline constexpr const char* kCheckTauK8 = "Opravené napětí ve smyku při F8";
inline constexpr const char* kCheckTauKStroke = "Rozkmit napětí mezi F7 a F8";
// In place of the critical deflection of a spring that cannot buckle.
inline constexpr const char* kCheckCannotBuckle = "nevybočí";

inline constexpr const char* kCheckWheelFrequency = "Otáčková frekvence kola při největší rychlosti";
inline constexpr const char* kCheckNestMass = "Hmotnost dvojice pružin";
inline constexpr const char* kCheckAssumedNestMass = "Hmotnost dvojice v modelu zatížení";
inline constexpr const char* kCheckStageMass = "Hmotnost pružin stupně";
inline constexpr const char* kCheckNestMassDiffers =
    "Skutečná hmotnost dvojice pružin se liší od hmotnosti, se kterou počítá model zatížení; "
    "zatížení pružin proto obsahuje nesprávnou hmotnost pružin.";

inline constexpr const char* kSettingE = "Modul pružnosti v tahu E";
inline constexpr const char* kSettingDensity = "Hustota oceli ρ";
inline constexpr const char* kSettingRm = "Mez pevnosti v tahu Rm";
inline constexpr const char* kSettingSeatingSek = "Součinitel uložení ν, sekundár";
inline constexpr const char* kSettingSeatingPrim = "Součinitel uložení ν, primár";
inline constexpr const char* kSettingWheelDiameter = "Průměr kola Dw";

inline constexpr const char* kWarnSolidReserve =
    "Rezerva nad délkou na blok při F8 je menší než nejmenší součet mezer mezi činnými závity "
    "pro dynamické zatížení.";
inline constexpr const char* kWarnTauSolid =
    "Napětí ve smyku při délce na blok překračuje dovolené napětí 0,56 Rm.";
inline constexpr const char* kWarnBuckling =
    "Pružina vybočí: kritické stlačení pro vybočení není větší než pracovní stlačení při F8.";
inline constexpr const char* kWarnIndex = "Index pružiny C leží mimo rozsah 3 až 12.";
inline constexpr const char* kWarnCoils = "Pružina má méně než 3 činné závity.";
inline constexpr const char* kWarnWire = "Průměr drátu d leží mimo rozsah 8 až 60 mm.";
inline constexpr const char* kWarnDiameter = "Střední průměr pružiny D je větší než 460 mm.";
inline constexpr const char* kWarnFreeLength = "Volná délka pružiny l0 je větší než 900 mm.";
// A car-level warning: inputs the calculation took although no car has them.
inline constexpr const char* kWarnInputRange =
    "Vstupy vozu nedávají smysl (záporná hmotnost nebo počet míst, počet pružin či náprav pod 1 "
    "nebo necelý, rychlost, zástavbová délka či průměr ne větší než 0): výsledky nepopisují "
    "skutečný vůz a návrh nevyhovuje";
inline constexpr const char* kVerdictInputRange = "Vůz: nevyhovuje, vstupy vozu nedávají smysl";
// The rows of that warning: " (řádky 5, 13)." or " (řádek 5).".
std::string InputRangeRows(const std::vector<int>& rows);

// The variant study: ranges that cannot run, told before any variant runs,
// in the batch tool's English and the study window's Czech. `keys` lists the
// parameter names for the engineer to pick from.
TTwoLanguages StudyUnknownParameter(std::string_view key, std::string_view keys);
TTwoLanguages StudyParameterTwice(std::string_view key);
TTwoLanguages StudyAxisCount(std::size_t count);
inline const TTwoLanguages kStudyNoMethod = {"A study needs at least one coefficient method",
                                             "Studie potřebuje aspoň jeden bezpečnostní koeficient"};
// `what` is "from", "to" or "step".
TTwoLanguages StudyNotANumber(std::string_view key, std::string_view what, std::string_view text);
TTwoLanguages StudyStepZero(std::string_view key);
TTwoLanguages StudyNeverReachesEnd(std::string_view key, std::string_view from, std::string_view to,
                                   std::string_view step);
TTwoLanguages StudyMissesEnd(std::string_view key, std::string_view from, std::string_view to,
                             std::string_view step, std::string_view last);
TTwoLanguages StudyNotWhole(std::string_view key, std::string_view what, std::string_view value);
TTwoLanguages StudyWholeOutOfRange(std::string_view key, std::string_view value);
// `what` is "study" or "shard"; `most` written with thousands commas.
TTwoLanguages StudyTooManyVariants(std::string_view what, std::string_view most);

// The study window: its variants' outcomes, its status line, its tips and
// the file types of its export.
inline constexpr const char* kStudyOutcomeOk = "ok";
inline constexpr const char* kStudyOutcomeNoCombination = "bez kombinace";
inline constexpr const char* kStudyOutcomeError = "chyba";
inline constexpr const char* kStudyOutcomeNotRun = "nespočteno";
inline constexpr const char* kStudyBaseNote = "Základem studie je tabulka parametrů hlavního okna.";
std::string StudyRunning(std::string_view variants, std::string_view threads);
std::string StudyProgress(std::string_view done, std::string_view total, std::string_view left);
// On the progress bar: "zbývá 1 min 20 s".
std::string StudyTimeLeft(std::string_view left);
// After the status of a study that kept only its best rows, at most `rows`.
std::string StudyRankedRows(std::string_view rows);
inline constexpr const char* kStudyCancelling = "Studie se ruší…";
std::string StudyCancelled(std::string_view done, std::string_view total, std::string_view time);
std::string StudyDone(std::string_view variants, std::string_view time, std::string_view threads);
// The study's variants have no check figures: a setting row of the table
// cannot be used (the checks window shows which and why, in Czech).
inline constexpr const char* kStudyNoCheckFigures =
    "; kontroly pružin bez hodnot: nastavení kontrol v tabulce nelze použít (viz okno Kontroly pružin)";
// Memory or threads ran out (a limit of the machine): no study, or none
// that can be shown.
inline constexpr const char* kStudyCannotStart =
    "Studii nelze spustit: počítači došla paměť nebo nelze spustit žádné vlákno.";
inline constexpr const char* kStudyOutOfMemory = "Studii došla paměť; její výsledky nelze ukázat.";
inline constexpr const char* kStudyNoPicture = "Obrázek se ukáže po doběhnutí studie.";
inline constexpr const char* kStudyUseVariantTip = "Dvojklik vloží hodnoty varianty do tabulky hlavního okna.";
inline constexpr const char* kStudyWithinLimitsTip =
    "Jen spočtené varianty, jejichž posun nárazníku a frekvence vozu nejsou červené";
inline constexpr const char* kStudyCsvFiles = "Soubory CSV (*.csv)";
// The export writes only the rows the table shows, in its order.
inline constexpr const char* kStudyCsvShownFiles = "Soubory CSV – jen zobrazené řádky (*.csv)";
inline constexpr const char* kStudyAllFiles = "Všechny soubory (*.*)";

// The pictures: the characteristics of both stages and their spring nests
// drawn to scale, in the window "Diagramy", the report and the batch tool's
// SVG files.
inline constexpr const char* kDiagramsTitle = "Diagramy";
inline constexpr const char* kDiagramsSaveImage = "Uložit obrázek…";
inline constexpr const char* kDiagramsNoDesign = "Diagramy se ukážou po prvním úspěšném výpočtu.";
inline constexpr const char* kTabSekCharacteristic = "Charakteristika sekundáru";
inline constexpr const char* kTabPrimCharacteristic = "Charakteristika primáru";
inline constexpr const char* kTabSekNests = "Pružiny sekundáru";
inline constexpr const char* kTabPrimNests = "Pružiny primáru";
inline constexpr const char* kFilterSvg = "Obrázky SVG (*.svg)";
inline constexpr const char* kFilterPng = "Obrázky PNG (*.png)";
inline constexpr const char* kFilterPdf = "Dokumenty PDF (*.pdf)";

inline constexpr const char* kCharacteristicTitle = "charakteristika pružin";
inline constexpr const char* kAxisLength = "Délka pružiny l [mm]";
inline constexpr const char* kAxisForce = "Síla F [kN]";
inline constexpr const char* kCurveOuter = "Vnější pružina";
inline constexpr const char* kCurveInner = "Vnitřní pružina";
inline constexpr const char* kCurveNest = "Dvojice pružin";
inline constexpr const char* kReserveBand = "Lc až Lc + Sa (dynamické zatížení)";
inline constexpr const char* kPointF1 = "prázdný vůz";
inline constexpr const char* kPointF7 = "obsazený vůz";
inline constexpr const char* kPointF8 = "největší dynamická síla";
inline constexpr const char* kSolidL9 = "l9";
inline constexpr const char* kSolidLc = "Lc";
inline constexpr const char* kSolidLegend = "l9 délka na blok výpočtu, Lc délka na blok podle EN 13906-1";

inline constexpr const char* kNestsTitle = "dvojice pružin v měřítku";
inline constexpr const char* kNestFree = "volné pružiny, l0";
inline constexpr const char* kNestLoaded = "při F8, l8";
inline constexpr const char* kNestUnits = "rozměry v mm, s = radiální vůle";
inline constexpr const char* kScaleBar = "100 mm";

// The printable report: PDF and print.
inline constexpr const char* kReportTitle = "ZPRÁVA Z VÝPOČTU VYPRUŽENÍ";
inline constexpr const char* kReportDocumentTitle = "Zpráva z výpočtu vypružení";
inline constexpr const char* kReportInputs = "Vstupní hodnoty";
inline constexpr const char* kReportParameter = "Parametr";
inline constexpr const char* kReportValue = "Hodnota";
inline constexpr const char* kReportResults = "Výstupní hodnoty";
inline constexpr const char* kReportSummary = "Souhrn";
inline constexpr const char* kReportUnit = "Jednotka";
inline constexpr const char* kReportOutsideLimits = "mimo meze";
inline constexpr const char* kReportLimitsNote =
    "Červeně a se značkou „mimo meze“: posun nárazníků nad 0,07 m, frekvence vozu mimo 1,0 až 1,4 Hz.";
inline constexpr const char* kReportWarnedNote =
    "Se značkou „!“: hodnota, které se týká varování pod tabulkou.";
inline constexpr const char* kReportChecksError = "Kontroly nelze provést:";
inline constexpr const char* kReportCharacteristics = "Charakteristiky pružin";
inline constexpr const char* kReportNests = "Dvojice pružin v měřítku";
// The printer could not be painted on (the error box adds its full stop).
inline constexpr const char* kPrintFailed = "Zprávu nelze vytisknout";
std::string ReportPage(int page, int pages);

}  // namespace kerunda::messages
