/*
 * Puts together the program's messages from fixed wording and values the caller has already
 * formatted. Most go through Join, which takes up to five pieces; longer sentences add the rest
 * with +. The study errors return an English and a Czech text together, while the study's progress
 * lines are Czech only. Nothing here checks the values it is given.
 */
#include "messages/messages.h"

namespace kerunda::messages {

namespace {

// Reserves the total length first, so the appends need no further allocation. The pieces are only
// views: a temporary such as std::to_string's result lives until the call's full expression ends,
// which is long enough because Join returns a copy.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}, std::string_view e = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
  out.append(a).append(b).append(c).append(d).append(e);
  return out;
}

// Closes the old value and introduces the new one: 30 and 32 read "30 mm. Nová hodnota: 32 mm."
// The values must therefore come without a unit.
constexpr std::string_view kChangedTail = " mm. Nová hodnota: ";

}  // namespace

// Row 4 alone gives " (řádek 4)."; rows 4 and 7 give " (řádky 4, 7)." The leading space and the
// final stop let it end a sentence begun elsewhere. An empty list takes the plural form with no
// number in it.
std::string InputRangeRows(const std::vector<int>& rows) {
  std::string out = rows.size() == 1 ? " (řádek " : " (řádky ";
  for (std::size_t i = 0; i < rows.size(); ++i) out += (i > 0 ? ", " : "") + std::to_string(rows[i]);
  return out + ").";
}

std::string NotValidFloat(std::string_view cell) {
  return Join("'", cell, "' is not a valid floating point value");
}

std::string NotValidInteger(std::string_view cell) {
  return Join("'", cell, "' is not a valid integer value");
}

std::string ListIndexOutOfBounds(long index) {
  return Join("List index out of bounds (", std::to_string(index), ")");
}

std::string CannotOpenFile(std::string_view full_path, std::string_view description) {
  return Join("Cannot open file \"", full_path, "\". ", description);
}

std::string CannotCreateFile(std::string_view full_path, std::string_view description) {
  return Join("Cannot create file \"", full_path, "\". ", description);
}

std::string CannotReadStandardInput(std::string_view description) {
  return Join("Cannot read standard input. ", description);
}

std::string CannotConvertTime(long long seconds, std::string_view description) {
  return Join("Cannot convert the time ", std::to_string(seconds), " to a local date. ", description);
}

// Codes without a case keep their number: 223 gives "I/O error 223".
std::string IoError(int io_code) {
  switch (io_code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(io_code);
  }
}

std::string PrimaryDiameterChanged(std::string_view typed, std::string_view now) {
  return Join(
      "Byl změněn zadaný průměr vnější pružiny v primárním vypružení, aby vyhověl poměr tuhostí "
      "jednotlivých stupňů vypružení! Původní hodnota: ",
      typed, kChangedTail, now, " mm.");
}

std::string SecondaryDiameterChanged(std::string_view typed, std::string_view now) {
  return Join(
      "Byl změněn zadaný průměr vnější pružiny v sekundárním vypružení, aby vyhověl poměr tuhostí "
      "jednotlivých stupňů vypružení! Původní hodnota: ",
      typed, kChangedTail, now, " mm.");
}

std::string AboutText(std::string_view version) {
  return Join("Kerunda ", version,
              "\n\nNávrh vertikálního vypružení osobního železničního vozu: "
              "duplexní šroubové pružiny primárního a sekundárního stupně.\n\n"
              "Licence: proprietární software, všechna práva vyhrazena.");
}

namespace {

// The range field a study error names, as the study window captions it.
std::string_view RangeField(std::string_view what) {
  // An unknown word comes back unchanged. The result then views the caller's characters, so it
  // must not outlive them.
  if (what == "from") return "od";
  if (what == "to") return "do";
  if (what == "step") return "krok";
  return what;
}

}  // namespace

TTwoLanguages StudyUnknownParameter(std::string_view key, std::string_view keys) {
  // The English text must come first and the Czech second: the braces fill TTwoLanguages by
  // position.
  return {Join("'", key, "' is no parameter of the table (", keys, ")"),
          Join("„", key, "“ není parametr tabulky (", keys, ")")};
}

TTwoLanguages StudyParameterTwice(std::string_view key) {
  return {Join(key, " is varied twice"), Join("Parametr ", key, " je ve studii dvakrát")};
}

// Zero has its own Czech sentence, since "cannot vary 0 at once" would make no sense; 7 gives
// "Studie nemůže měnit 7 parametrů najednou". The English sentence fits both cases.
TTwoLanguages StudyAxisCount(std::size_t count) {
  return {Join("A study varies one to six parameters, not ", std::to_string(count)),
          count == 0 ? std::string("Studie potřebuje aspoň jeden měněný parametr")
                     : Join("Studie nemůže měnit ", std::to_string(count), " parametrů najednou")};
}

// `what` is one of the words RangeField knows, or is shown as it stands. English keeps the word
// itself: "from" stays "from" there and becomes "od" in Czech.
TTwoLanguages StudyNotANumber(std::string_view key, std::string_view what, std::string_view text) {
  return {Join(key, ": ", what, " '", text) + "' is not a number",
          Join(key, ": ", RangeField(what), " „", text) + "“ není číslo"};
}

TTwoLanguages StudyStepZero(std::string_view key) {
  return {Join(key, ": the step is 0"), Join(key, ": krok je nulový")};
}

// For a step that leads away from the end: from 1 to 5 by -1 gives "1 in steps of -1 never reaches
// 5" after the key.
TTwoLanguages StudyNeverReachesEnd(std::string_view key, std::string_view from, std::string_view to,
                                   std::string_view step) {
  return {Join(key, ": ", from, " in steps of ", step) + " never reaches " + std::string(to),
          Join(key, ": od ", from, " s krokem ", step) + " se k " + std::string(to) + " nikdy nedojde"};
}

// For a step that jumps over the end: from 1 to 10 by 4 passes 1, 5 and 9, so `last` is 9. The
// caller works it out.
TTwoLanguages StudyMissesEnd(std::string_view key, std::string_view from, std::string_view to,
                             std::string_view step, std::string_view last) {
  return {Join(key, ": ", from, " in steps of ", step) + " does not reach " + std::string(to) +
              " (the last value before it is " + std::string(last) + ")",
          Join(key, ": od ", from, " s krokem ", step) + " se přesně na " + std::string(to) +
              " nedojde (poslední hodnota před ním je " + std::string(last) + ")"};
}

TTwoLanguages StudyNotWhole(std::string_view key, std::string_view what, std::string_view value) {
  return {Join(key, " takes whole numbers only: ", what, " ", value) + " is not one",
          Join(key, " bere jen celá čísla: ", RangeField(what), " ", value) + " není celé číslo"};
}

// The bounds are those of a 32-bit signed integer and are written out in both texts, so a change
// of range must be made in each.
TTwoLanguages StudyWholeOutOfRange(std::string_view key, std::string_view value) {
  return {Join(key, " takes whole numbers from -2147483648 to 2147483647: ", value, " is outside"),
          Join(key, " bere celá čísla od −2147483648 do 2147483647: ", value, " leží mimo")};
}

// `what` is both the English noun and the key to the Czech one: exactly "shard" gives "Díl
// studie", and any other word gives "Studie".
TTwoLanguages StudyTooManyVariants(std::string_view what, std::string_view most) {
  return {Join("The ", what, " has more than ", most, " variants"),
          Join(what == "shard" ? "Díl studie" : "Studie", " má víc než ", most, " variant")};
}

std::string StudyRunning(std::string_view variants, std::string_view threads) {
  return Join("Počítá se ", variants, " variant na ", threads, " vláknech…");
}

// `left` is a finished time text with its unit, as nothing is added after it.
std::string StudyProgress(std::string_view done, std::string_view total, std::string_view left) {
  return Join("Spočteno ", done, " z ", total, " variant, zbývá asi ") + std::string(left);
}

std::string StudyTimeLeft(std::string_view left) { return Join("zbývá ", left); }

// Begins with a semicolon because it continues another status text and is no sentence by itself.
std::string StudyRankedRows(std::string_view rows) {
  return Join("; tabulka ukazuje jen nejlepších ", rows, " variant");
}

std::string StudyCancelled(std::string_view done, std::string_view total, std::string_view time) {
  return Join("Zrušeno: spočteno ", done, " z ", total, " variant za ") + std::string(time);
}

// Seven pieces in all, so the last two are added after Join.
std::string StudyDone(std::string_view variants, std::string_view time, std::string_view threads) {
  return Join("Hotovo: ", variants, " variant za ", time, " na ") + std::string(threads) + " vláknech";
}

std::string ReportPage(int page, int pages) {
  return Join("Strana ", std::to_string(page), " z ", std::to_string(pages));
}

}  // namespace kerunda::messages
