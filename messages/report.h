/*
 * Supplies the Czech wording of the printable report and of the design's properties as
 * compile-time constants, and declares three functions for the phrases that depend on data.
 * Captions, fixed values and short fragments are separate constants. In the fragments the letter
 * case and the blanks at either end matter, because they are shaped to be joined to a neighbour
 * without a separator. Several facts are worded a second time, here or in messages/messages.h, and
 * such pairs have to be changed together.
 */
#pragma once
// The texts of the printable report, its title block and order sheets, the
// design's properties and the Czech names of the parameter rows.

#include <array>
#include <ctime>
#include <string>
#include <string_view>

namespace kerunda::messages {

// The nests' dimension lines name the spring they measure: "d vnější".
inline constexpr const char* kDimensionOuter = "vnější";
// Lower case because it follows a symbol, as in "d vnitřní"; the capitalised column heading is
// kSpringInner in messages/results.h.
inline constexpr const char* kDimensionInner = "vnitřní";

// The design's properties: the title block's fields and the springs' material.
inline constexpr const char* kPropertyProject = "Projekt";
inline constexpr const char* kPropertyDrawing = "Číslo výkresu";
inline constexpr const char* kPropertyAuthor = "Vypracoval";
inline constexpr const char* kPropertyChecker = "Kontroloval";
inline constexpr const char* kPropertyRevision = "Revize";
inline constexpr const char* kPropertyMaterial = "Materiál pružin";
inline constexpr const char* kPropertyApprover = "Schválil";
// Has the same words as kOrderTestTolerance on the order sheet; keep them alike so that the
// engineer recognises the field in print.
inline constexpr const char* kPropertyTolerance = "Tolerance zkušební síly";
inline constexpr const char* kPropertySurface = "Povrchová ochrana";
inline constexpr const char* kPropertyShotPeening = "Kuličkování";
inline constexpr const char* kPropertyHardness = "Tvrdost";
inline constexpr const char* kPropertyPresetting = "Předlisování";
inline constexpr const char* kPropertyCrackTest = "Zkouška na trhliny";
inline constexpr const char* kPropertySorting = "Třídění do zatěžovacích tříd a barevné značení";
// Two stages with an outer and an inner spring each make four springs, hence four part numbers.
inline constexpr const char* kPropertyPartSekOuter = "Číslo dílu – sekundár, vnější";
inline constexpr const char* kPropertyPartSekInner = "Číslo dílu – sekundár, vnitřní";
inline constexpr const char* kPropertyPartPrimOuter = "Číslo dílu – primár, vnější";
inline constexpr const char* kPropertyPartPrimInner = "Číslo dílu – primár, vnitřní";
// The pages of the properties dialog.
inline constexpr const char* kPropertiesPageDocument = "Dokument";
inline constexpr const char* kPropertiesPageProduction = "Výroba";
inline constexpr const char* kPropertiesTitle = "Vlastnosti návrhu";
// The ampersand marks the menu's access key, here V, and is not part of the visible caption.
inline constexpr const char* kMenuProperties = "&Vlastnosti návrhu…";
inline constexpr const char* kUndoProperties = "vlastnosti návrhu";
inline constexpr const char* kPropertiesHint =
    "Údaje rohového razítka zprávy a materiál pružin pro výrobní list; prázdné pole zůstane ve zprávě volné.";
// Quotes the word held in kOrderNotGiven; if only one of them changes, the hint promises a word
// that the sheet does not print.
inline constexpr const char* kPropertiesProductionHint =
    "Údaje pro výrobce pružin na výrobních listech zprávy; prázdné pole se vytiskne jako „neuvedeno“.";
// A property row cannot be written: the table has fewer than its 14 rows.
inline constexpr const char* kPropertiesNeedRows =
    "Vlastnosti nelze uložit: tabulka parametrů nemá všech 14 řádků.";

// The title block of every page.
inline constexpr const char* kTitleDate = "Datum";
inline constexpr const char* kTitleFile = "Soubor parametrů";
inline constexpr const char* kTitleProgram = "Program";
inline constexpr const char* kTitleSheet = "List";
// Ends in a blank because ReportGeneratedLine appends the moment directly after it.
inline constexpr const char* kReportGenerated = "Zpráva vygenerována ";

// The tables.
inline constexpr const char* kReportCoefficient = "Součinitel korekce napětí";
inline constexpr const char* kReportDiameterNotes = "Změny průměrů vnějších pružin";
inline constexpr const char* kReportNoDiameterChange = "Průměry vnějších pružin zůstaly, jak byly zadány.";
inline constexpr const char* kReportRule = "Pravidlo";
inline constexpr const char* kReportRuleDefault = "Výchozí";
// States the limits of kReportLimitsNote in messages/messages.h with the displacement in
// millimetres: 0,07 m is 70 mm. The numbers are plain text, so a limit changed in the calculation
// does not reach this note by itself.
inline constexpr const char* kReportLimitsNoteMm =
    "Červeně a se značkou „mimo meze“: posun nárazníků nad 70 mm, frekvence vozu mimo 1,00 až 1,40 Hz.";

// The results grid's rows by Czech names, by the key of each row's figure.
struct TResultRowName {
  // Match keys by their characters and with regard to case: "D" is the mean diameter and "d" the
  // wire diameter, and comparing the pointers would not compare the texts.
  const char* key;
  const char* name;
};
// The size is written out and has to follow the list. One entry too many does not compile, but one
// too few leaves a last element whose key and name are both null.
inline constexpr std::array<TResultRowName, 24> kResultRowNames = {{
    {"l1", "Zástavbová délka l1"},
    {"D", "Střední průměr D"},
    {"vule", "Radiální vůle s"},
    {"d", "Průměr drátu d"},
    {"F8", "Síla F8 (největší dynamická)"},
    {"C", "Index pružiny C"},
    {"koeficient", "Součinitel korekce napětí"},
    {"tau8", "Napětí ve smyku τ8 při F8"},
    {"F1", "Síla F1 (prázdný vůz)"},
    {"F7", "Síla F7 (obsazený vůz)"},
    {"nc", "Počet činných závitů nč"},
    {"end_coils", "Počet závěrných závitů nz"},
    {"ncelk", "Celkový počet závitů ncelk"},
    {"k", "Tuhost k"},
    {"z1", "Stlačení z1 při F1"},
    {"z7", "Stlačení z7 při F7"},
    {"z8", "Stlačení z8 při F8"},
    {"l9", "Délka na blok l9"},
    {"l0", "Volná délka l0"},
    {"l7", "Délka l7 při F7"},
    {"l8", "Délka l8 při F8"},
    {"t8", "Stoupání t8 při F8"},
    {"a8", "Mezera mezi závity a8 při F8"},
    {"pomer_k", "Podíl na tuhosti dvojice"},
}};

// The checks in words.
// Beside the checks: the two stresses an engineer might compare.
inline constexpr const char* kReportStressNote =
    "Napětí τ8 ve výsledcích obsahuje součinitel korekce zvolený v návrhu (viz výše), opravená "
    "napětí kontrol (τk1, τk7, τk8) počítají se součinitelem podle Bergsträssera, jak to pro "
    "únavu žádá EN 13906-1.";
inline constexpr const char* kReportVerdicts = "Posouzení pružin";
inline constexpr const char* kVerdictPasses = "vyhovuje";
// Ends in a colon and a blank so that a reason from the list below can follow at once, as in
// "nevyhovuje: vybočení".
inline constexpr const char* kVerdictFails = "nevyhovuje: ";
// What a spring fails, a few words for each of the checks' warnings.
inline constexpr const char* kVerdictSolidReserve = "rezerva nad délkou na blok";
// Short form of kWarnTauSolid in messages/messages.h, which also gives the limit, 0,56 Rm.
inline constexpr const char* kVerdictTauSolid = "napětí při délce na blok";
inline constexpr const char* kVerdictBuckling = "vybočení";
// Names the subject without the range, which kWarnIndex gives as 3 to 12; a spring with C = 2,5
// reads "nevyhovuje: index pružiny".
inline constexpr const char* kVerdictIndex = "index pružiny";
inline constexpr const char* kVerdictCoils = "počet činných závitů";
inline constexpr const char* kVerdictWire = "průměr drátu";
inline constexpr const char* kVerdictDiameter = "střední průměr";
inline constexpr const char* kVerdictFreeLength = "volná délka";
inline constexpr const char* kVerdictLateralStress = "napětí při příčném posuvu";
// Concerns the pair and the load model rather than the strength of one spring: as
// kCheckNestMassDiffers explains, the loads then contain a wrong spring mass.
inline constexpr const char* kVerdictNestMass = "hmotnost dvojice pružin v modelu zatížení";

// The order sheet of each spring.
inline constexpr const char* kOrderTitle = "Údaje pro výrobu pružiny";
inline constexpr const char* kOrderWire = "Průměr drátu d";
inline constexpr const char* kOrderMeanDiameter = "Střední průměr D";
// D is measured to the middle of the wire, so half a wire is added on each side: D = 200 mm and d
// = 30 mm give De = 230 mm, and Di = 170 mm in the next caption.
inline constexpr const char* kOrderOuterDiameter = "Vnější průměr De = D + d";
inline constexpr const char* kOrderInnerDiameter = "Vnitřní průměr Di = D − d";
inline constexpr const char* kOrderActiveCoils = "Počet činných závitů n";
inline constexpr const char* kOrderTotalCoils = "Celkový počet závitů nt";
inline constexpr const char* kOrderDirection = "Smysl vinutí";
inline constexpr const char* kOrderRightHand = "pravý";
inline constexpr const char* kOrderLeftHand = "levý";
inline constexpr const char* kOrderEnds = "Konce pružiny";
// The caption itself tells the maker that L0 is for information; the forces at given lengths have
// captions of their own.
inline constexpr const char* kOrderFreeLength = "Volná délka L0 (informativně)";
inline constexpr const char* kOrderPoint1 = "F1 / L1 (prázdný vůz)";
inline constexpr const char* kOrderPoint8 = "F8 / L8 (největší dynamická síla)";
inline constexpr const char* kOrderRate = "Tuhost k";
inline constexpr const char* kOrderMass = "Hmotnost";
inline constexpr const char* kOrderMaterial = "Materiál";
inline constexpr const char* kOrderRm = "Mez pevnosti v tahu Rm";
// Stands for a field left empty, so that the maker sees a missing value and not a blank that looks
// like a printing fault.
inline constexpr const char* kOrderNotGiven = "neuvedeno";
inline constexpr const char* kOrderPartNumber = "Číslo dílu";
inline constexpr const char* kOrderQuantityPerCar = "Počet kusů na vůz";
inline constexpr const char* kOrderPieces = "ks";
inline constexpr const char* kOrderEndCoils = "Přiložené závity na každém konci";
// A printed value, not a caption. Being a constant, it reads the same for every spring and cannot
// follow the design.
inline constexpr const char* kOrderEndsGround = "broušeno, nosná plocha ≥ 270°";
// The leading blank lets it follow the hand of the coil directly: "pravý (dvojice vinuta opačně)".
inline constexpr const char* kOrderOppositeHands = " (dvojice vinuta opačně)";
inline constexpr const char* kOrderEndPosition = "Poloha konců ve dvojici";
inline constexpr const char* kOrderEndPositionValue = "vnitřní pootočena o 180°";
// Lc is the solid length to EN 13906-1; the results grid shows l9, the solid length of the
// calculation, and the two must not be exchanged.
inline constexpr const char* kOrderSolidLengthMax = "Délka na blok Lc max";
inline constexpr const char* kOrderGapSum = "Nejmenší součet mezer Sa";
// F8 is the greatest dynamic force, so the length under it is the shortest in service.
inline constexpr const char* kOrderLeastWorkingLength = "Nejmenší pracovní délka L8";
inline constexpr const char* kOrderTestPoint = "Zkušební bod F7 / L7";
inline constexpr const char* kOrderTestTolerance = "Tolerance zkušební síly";
inline constexpr const char* kOrderBar = "Polotovar";
inline constexpr const char* kOrderBarValue = "tyč válcovaná za tepla, EN 10060";
inline constexpr const char* kOrderForming = "Výroba";
inline constexpr const char* kOrderFormingValue = "vinuto za tepla, zušlechtěno";
inline constexpr const char* kOrderSorting = "Třídění a barevné značení";
// The verdict at the top of each order sheet.
inline constexpr const char* kSheetFails = "NEVYHOVUJE";
// Says whose checks were passed, so the claim reaches no further than the checks this program
// makes.
inline constexpr const char* kSheetPasses = "vyhovuje EN 13906-1 (kontroly Kerundy)";
// A third outcome beside pass and fail: checks that could not be made must not read as a pass.
inline constexpr const char* kSheetNotChecked = "kontroly pružin nelze provést";
// On the first page of a design with a failing spring.
inline constexpr const char* kReportNotForOrdering =
    "NEVYHOVUJE: alespoň jedna pružina nevyhovuje kontrolám; výrobní listy tohoto návrhu nejsou určeny k objednávce.";
// Means an item of data, not a number of pieces; the number of pieces is kOrderQuantityPerCar.
inline constexpr const char* kOrderQuantity = "Údaj";

// "Sekundár, vnější pružina".
std::string SpringTitle(std::string_view stage, std::string_view role);
// "Zpráva vygenerována 5.3.2024 9:07:03".
// A moment as a Czech reader writes it, whatever the shell's locale:
// "25. 12. 2026 16:42".
std::string CzechMoment(const std::tm& local_time);
// Takes a moment already put into words and adds only the opening: "25. 12. 2026 16:42" gives
// "Zpráva vygenerována 25. 12. 2026 16:42".
std::string ReportGeneratedLine(std::string_view moment);

}  // namespace kerunda::messages
