/*
 * Turns check results into display text and into the explanations that mark a figure red. Callers
 * pass a results struct with a row of the header's tables, and the row's member pointer picks the
 * field to read. Text functions go through the value functions, and the yes/no warning functions
 * through the explanation lists, so a mark and its explanation cannot disagree. Nothing here keeps
 * state between calls.
 */
#include "checks/quantities.h"

#include <cstring>

namespace kerunda {

// Exactly one of the row's two member pointers is set. A plain double always comes back engaged,
// even at 0; only an optional figure can come back empty. A row with both pointers null would be
// undefined behaviour here.
std::optional<double> QuantityValue(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  if (quantity.value != nullptr) return spring.*quantity.value;
  return spring.*quantity.optional_value;
}

std::string QuantityText(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  const std::optional<double> value = QuantityValue(spring, quantity);
  // The stress under offset tells why it has none: no offset, or no
  // stiffness at F8 to carry one.
  if (!value && quantity.optional_value == &TSpringChecks::tau_lateral && !spring.lateral_offset_given)
    return messages::kLateralStressNotGivenCell;
  // Rows of plain doubles leave if_none null, and a std::string must not be built from a null
  // pointer.
  if (!value) return quantity.if_none != nullptr ? quantity.if_none : "";
  return FormatFigure(*value, quantity.display);
}

const TWarningInfo& WarningInfo(TCheckWarning warning) {
  for (const TWarningInfo& info : kCheckWarnings)
    if (info.warning == warning) return info;
  return kCheckWarnings.front();  // every enumerator has its row
}

std::vector<const char*> QuantityWarnings(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  std::vector<const char*> explanations;
  for (TCheckWarning w : spring.warnings) {
    const TWarningInfo& info = WarningInfo(w);
    // The null test must come first: rows such as Index or Coils name no figure, and strcmp cannot
    // take null. The match is on the figure's key, not the warning's code: Buckling has code
    // "buckling" but marks "buckling_deflection".
    if (info.quantity != nullptr && std::strcmp(info.quantity, quantity.key) == 0)
      explanations.push_back(info.explanation);
  }
  return explanations;
}

bool QuantityWarned(const TSpringChecks& spring, const TQuantityInfo& quantity) {
  return !QuantityWarnings(spring, quantity).empty();
}

}  // namespace kerunda

namespace kerunda {

std::optional<double> StageQuantityValue(const TStageChecks& stage, const TStageQuantityInfo& quantity) {
  if (quantity.value != nullptr) return stage.*quantity.value;
  return stage.*quantity.optional_value;
}

std::string StageQuantityText(const TStageChecks& stage, const TStageQuantityInfo& quantity) {
  const std::optional<double> value = StageQuantityValue(stage, quantity);
  if (!value) return quantity.if_none != nullptr ? quantity.if_none : "";
  return FormatFigure(*value, quantity.display);
}

const TCarWarningInfo& CarWarningInfo(TCarWarning warning) {
  for (const TCarWarningInfo& info : kCarWarnings)
    if (info.warning == warning) return info;
  return kCarWarnings.front();  // every enumerator has its row
}

std::string CarWarningText(const TChecks& checks, TCarWarning warning) {
  std::string out = CarWarningInfo(warning).explanation;
  if (warning == TCarWarning::InputRange) out += messages::InputRangeRows(checks.input_range_rows);
  return out;
}

const TStageWarningInfo& StageWarningInfo(TStageWarning warning) {
  for (const TStageWarningInfo& info : kStageWarnings)
    if (info.warning == warning) return info;
  return kStageWarnings.front();  // every enumerator has its row
}

std::vector<const char*> StageQuantityWarnings(const TStageChecks& stage, const TStageQuantityInfo& quantity) {
  std::vector<const char*> explanations;
  // A differing nest mass is a flag of its own, not an entry in stage.warnings, so the loop below
  // would miss it.
  if (quantity.value == &TStageChecks::nest_mass && stage.nest_mass_differs)
    explanations.push_back(messages::kCheckNestMassDiffers);
  for (TStageWarning w : stage.warnings) {
    const TStageWarningInfo& info = StageWarningInfo(w);
    // There is no null test here, so each row of kStageWarnings must name a figure.
    if (std::strcmp(info.quantity, quantity.key) == 0) explanations.push_back(info.explanation);
  }
  return explanations;
}

bool StageQuantityWarned(const TStageChecks& stage, const TStageQuantityInfo& quantity) {
  return !StageQuantityWarnings(stage, quantity).empty();
}

std::vector<std::string> LateralOffsetNotes(const TChecks& checks) {
  std::vector<std::string> notes;
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    // Presence decides, not size: an offset given as 0 gets no note.
    if (checks.Stage(stage).lateral_offset) continue;
    for (const TSpringInfo& spring : kSprings)
      if (spring.stage == stage) {
        notes.push_back(std::string(spring.stage_heading) + ": " + messages::kLateralOffsetNotGivenNote);
        // Springs of one stage share the note, so the first match is enough.
        break;
      }
  }
  return notes;
}

std::string CarFigureText(const TChecks& checks, const TCarFigureInfo& figure) {
  const std::optional<double>& value = checks.*figure.value;
  if (!value) return messages::kCheckLateralFrequencyNone;
  return FormatFigure(*value, figure.figure.display);
}

}  // namespace kerunda
