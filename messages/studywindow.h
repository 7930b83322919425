#pragma once
// The study window's own words: its captions, the Czech names of the figures
// it compares variants by, and its errors of the range fields. The keys of
// the figures stay in the CSV and the batch tool's JSON.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kerunda::messages {

inline constexpr const char* kStudyTitle = "Studie variant";
inline constexpr const char* kStudyRanges = "Měněné parametry";
inline constexpr const char* kStudyParameter = "Parametr";
inline constexpr const char* kStudyFrom = "Od";
inline constexpr const char* kStudyTo = "Do";
inline constexpr const char* kStudyStep = "Krok";
inline constexpr const char* kStudyMethods = "Bezpečnostní koeficient";
inline constexpr const char* kStudyRun = "Spustit";
// The main window's table is no longer the one the study started from.
inline constexpr const char* kStudyBaseChanged =
    "Tabulka hlavního okna se od spuštění studie změnila: varianty vycházejí z původní tabulky.";
inline constexpr const char* kStudyReplaceTable =
    "Tabulka hlavního okna už není základem této studie. Nahradit ji celou tabulkou varianty "
    "(jedním krokem, který jde vrátit)?";
inline constexpr const char* kStudyReplace = "Nahradit";
inline constexpr const char* kStudyCancel = "Zrušit";
inline constexpr const char* kStudyExport = "Export do CSV…";
inline constexpr const char* kStudyBestToTable = "Nejlepší do tabulky";
inline constexpr const char* kStudyBestTip =
    "Vloží nejlépe seřazenou zobrazenou variantu do tabulky hlavního okna, jako dvojklik.";
inline constexpr const char* kStudyShow = "Zobrazit:";
inline constexpr const char* kStudyAllOutcomes = "Všechny výsledky";
inline constexpr const char* kStudyAllMethods = "Všechny metody";
inline constexpr const char* kStudyWithinLimits = "Jen v mezích";
inline constexpr const char* kStudyConformingOnly = "Jen vyhovující";
inline constexpr const char* kStudyConformingTip =
    "Jen spočtené varianty bez červené meze a bez varování kontrol pružin";
inline constexpr const char* kStudyRankBy = "Řadit podle:";
inline constexpr const char* kStudyNoRanking = "pořadí variant";
inline constexpr const char* kStudyRankMin = "nejmenší";
inline constexpr const char* kStudyRankMax = "největší";
inline constexpr const char* kStudyQuantity = "Veličina:";
inline constexpr const char* kStudyMapMethod = "Metoda mapy:";
inline constexpr const char* kStudyMapX = "Osa x:";
inline constexpr const char* kStudyMapY = "Osa y:";
// The map of a study of more than two parameters: what each cell holds.
inline constexpr const char* kStudyMapLeast = "nejmenší z ostatních parametrů";
inline constexpr const char* kStudyMapGreatest = "největší z ostatních parametrů";
// A map cell whose variants calculated but give no figure to show: none
// conforms, or the checks had no settings to work with.
inline constexpr const char* kStudyNotConforming = "nevyhovuje";
inline constexpr const char* kStudyNoFigure = "bez hodnoty";
// A study too large to keep every row has a picture only as a map of two of
// its parameters, and only as large as a screen can show.
std::string StudyNoRankedPicture(std::string_view variants, std::string_view cells);

inline constexpr const char* kStudyRatioBand = "pásmo poměru tuhostí";
inline constexpr const char* kStudyRedLimit = "červená mez";

// A varied parameter's row: its number, "1. parametr".
std::string StudyAxisCaption(std::size_t axis);

// The results table's columns that are no figure.
inline constexpr const char* kStudyColumnMethod = "Metoda";
inline constexpr const char* kStudyColumnOutcome = "Výsledek";
inline constexpr const char* kStudyColumnMessage = "Zpráva";
inline constexpr const char* kStudyColumnPasses = "Průchody";
inline constexpr const char* kStudyColumnWarnings = "Varování";
inline constexpr const char* kStudyColumnRedLimits = "Červené meze";
inline constexpr const char* kStudyColumnConforming = "Vyhovuje";
inline constexpr const char* kStudyYes = "ano";
inline constexpr const char* kStudyNo = "ne";

// The figures of a variant by their keys in the study's CSV.
struct TStudyFigureName {
  const char* key;
  const char* name;
};
inline constexpr std::array<TStudyFigureName, 25> kStudyFigureNames = {{
    {"sek_outer.D", "D, sekundár vnější"},
    {"sek_inner.D", "D, sekundár vnitřní"},
    {"prim_outer.D", "D, primár vnější"},
    {"prim_inner.D", "D, primár vnitřní"},
    {"sek_outer.d", "Průměr drátu, sekundár vnější"},
    {"sek_inner.d", "Průměr drátu, sekundár vnitřní"},
    {"prim_outer.d", "Průměr drátu, primár vnější"},
    {"prim_inner.d", "Průměr drátu, primár vnitřní"},
    {"sek_outer.nc", "Činné závity, sekundár vnější"},
    {"sek_inner.nc", "Činné závity, sekundár vnitřní"},
    {"prim_outer.nc", "Činné závity, primár vnější"},
    {"prim_inner.nc", "Činné závity, primár vnitřní"},
    {"k_ratio", "Poměr tuhosti primáru a sekundáru"},
    {"k_result", "Výsledná tuhost vypružení"},
    {"f_empty", "Frekvence prázdného vozu"},
    {"f_loaded", "Frekvence obsazeného vozu"},
    {"f_bogie", "Frekvence podvozku"},
    {"max_buffer_displacement", "Maximální vertikální posun nárazníků"},
    {"sek.nest_mass", "Hmotnost dvojice pružin, sekundár"},
    {"prim.nest_mass", "Hmotnost dvojice pružin, primár"},
    {"sek.lateral_stiffness", "Příčná tuhost stupně při F7, sekundár"},
    {"prim.lateral_stiffness", "Příčná tuhost stupně při F7, primár"},
    {"sek.nest_clearance_solid", "Vůle hnízda při dosednutí, sekundár"},
    {"prim.nest_clearance_solid", "Vůle hnízda při dosednutí, primár"},
    {"f_lateral_loaded", "Příčná frekvence obsazeného vozu"},
}};
inline constexpr const char* kStudySpringMass = "Hmotnost pružin obou stupňů";

// A quantity with its unit, "Frekvence prázdného vozu [Hz]"; without a unit
// the name alone.
std::string WithUnit(std::string_view name, std::string_view unit);

// A range field that is no number: the parameter's key, the field's caption
// and the entry's own error.
std::string StudyFieldError(std::string_view key, std::string_view field, std::string_view error);

}  // namespace kerunda::messages
