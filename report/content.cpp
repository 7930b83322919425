#include "report/content.h"

#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "calc/numbers.h"
#include "checks/display.h"
#include "checks/ordersheet.h"
#include "pictures/paint.h"
#include "checks/quantities.h"
#include "checks/rows.h"
#include "kerunda_version.h"
#include "messages/lateral.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "messages/rules.h"
#include "params/rows.h"
#include "pictures/qtext.h"

namespace kerunda {

namespace {


using TCell = TReportCell;
using TRow = TReportRow;
using TLines = std::vector<TReportLine>;

TCell Figure(const QString& text, bool red = false) { return {text, false, red, true}; }
TCell Name(const QString& text) { return {text}; }
TCell Heading(const QString& text, bool right = false) { return {text, true, false, right}; }

// The report writes numbers as Czech does, with a decimal comma; the
// figures themselves come from the one formatting of the results.
QString Comma(std::string figure) {
  std::replace(figure.begin(), figure.end(), '.', ',');
  return Q(figure);
}
QString Shown(double value_si, const TDisplay& display) { return Comma(FormatFigure(value_si, display)); }

using figures::kKn;
using figures::kMm;
using figures::kMpa;
using figures::kNPerMm;

// Coils come in quarters: up to two decimals, no trailing zeros.
QString Coils(double n) {
  std::string text = FormatFigure(n, {"", 0, 2});
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  return Comma(text);
}

std::vector<TRow> InputRows(const TProtocol& protocol) {
  std::vector<TRow> rows = {{Heading(Q(messages::kReportParameter)), Heading(Q(messages::kReportValue), true),
                             Heading(Q(messages::kReportUnit))}};
  for (std::size_t i = 0; i < protocol.inputs.size() && i < kParameterTable.size(); ++i)
    rows.push_back({Name(Q(kParameterTable[i].name)), Figure(Comma(protocol.inputs[i].value)),
                    Name(Q(kParameterTable[i].unit))});
  return rows;
}

// A figure of one spring in the report's unit; nothing under an outer
// spring for a figure of the pair.
QString ReportText(const TSpringFigure& figure, const TSuspensionDesign& s, const TSpringInfo& spring) {
  if (figure.pair && spring.outer) return {};
  const double value = figure.value(s, spring);
  return figure.coils ? Coils(value) : Shown(value, figure.report);
}

std::vector<TRow> SpringHeadingRows(const QString& first, const QString& second) {
  std::vector<TRow> rows(2);
  rows[0] = {Heading(first)};
  rows[1] = {Heading({})};
  for (const TSpringInfo& s : kSprings) {
    rows[0].push_back(Heading(Q(s.stage_heading), true));
    rows[1].push_back(Heading(Q(s.role_heading), true));
  }
  rows[0].push_back(Heading(second));
  rows[1].push_back(Heading({}));
  return rows;
}

std::vector<TRow> GridRows(const TSuspensionDesign& design) {
  std::vector<TRow> rows = SpringHeadingRows(Q(messages::kChecksQuantityHeading), Q(messages::kReportUnit));
  for (const TSpringFigure& figure : kSpringFigures) {
    TRow row = {Name(Q(figure.name))};
    for (const TSpringInfo& spring : kSprings) row.push_back(Figure(ReportText(figure, design, spring)));
    row.push_back(Name(Q(figure.report.unit)));
    rows.push_back(std::move(row));
  }
  return rows;
}

QString StageHeading(TStage stage) {
  for (const TSpringInfo& s : kSprings)
    if (s.stage == stage) return Q(s.stage_heading);
  return {};
}

// The stiffnesses of both stages side by side; then the single figures, the
// ones outside their limits red and marked.
std::vector<TRow> StageSummaryRows(const TProtocol& protocol, const TSuspensionDesign& design) {
  std::vector<TRow> rows = {{Heading({}), Heading(StageHeading(TStage::Secondary), true),
                             Heading(StageHeading(TStage::Primary), true), Heading(Q(messages::kReportUnit))}};
  for (const TProtocolSummaryLine& line : protocol.stage_stiffness) {
    TRow row = {Name(Q(line.label))};
    const char* unit = "";
    for (const TProtocolFigure& f : line.figures) {
      const TSummaryFigure& figure = SummaryFigure(f.key);
      row.push_back(Figure(Shown(design.*figure.member, figure.report)));
      unit = figure.report.unit;
    }
    row.push_back(Name(Q(unit)));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TRow> SingleSummaryRows(const TProtocol& protocol, const TSuspensionDesign& design) {
  std::vector<TRow> rows = {{Heading(Q(messages::kChecksQuantityHeading)), Heading(Q(messages::kReportValue), true),
                             Heading(Q(messages::kReportUnit)), Heading({})}};
  for (const TProtocolSummaryLine& line : protocol.summary) {
    if (line.figures.empty()) continue;
    const TSummaryFigure& figure = SummaryFigure(line.figures[0].key);
    const double value = design.*figure.member;
    const bool outside = Outside(figure, value);
    rows.push_back({Name(Q(line.label)), Figure(Shown(value, figure.report), outside), Name(Q(figure.report.unit)),
                    TCell{outside ? Q(messages::kReportOutsideLimits) : QString(), false, true, false}});
  }
  return rows;
}

QString Marked(const QString& figure, bool warned) { return figure + (warned ? QStringLiteral(" !") : QString()); }

// A figure of the checks for each spring, stage or the car, red and marked
// where it warns.
TRow CheckRow(const TChecks& checks, const TCheckRow& r) {
  TRow row = {Name(Q(r.name))};
  for (const TCheckCell& cell : CheckRowCells(checks, r))
    row.push_back(Figure(Marked(Comma(cell.text), cell.Warned()), cell.Warned()));
  row.push_back(Name(Q(r.display.unit)));
  return row;
}

std::vector<TRow> CheckRows(std::vector<TRow> rows, const TChecks& checks, std::span<const TCheckRow> section) {
  for (const TCheckRow& r : section) rows.push_back(CheckRow(checks, r));
  return rows;
}

std::vector<TRow> SpringCheckRows(const TChecks& checks) {
  return CheckRows(SpringHeadingRows(Q(messages::kChecksQuantityHeading), Q(messages::kChecksUnitHeading)), checks,
                   kSpringCheckRows);
}

// The heading of a table of the two stages side by side.
TRow StageHeadingRow() {
  return {Heading(Q(messages::kChecksStagesHeading)), Heading(StageHeading(TStage::Secondary), true),
          Heading(StageHeading(TStage::Primary), true), Heading(Q(messages::kChecksUnitHeading))};
}

std::vector<TRow> StageCheckRows(const TChecks& checks) {
  return CheckRows({StageHeadingRow()}, checks, kStageCheckRows);
}

// The nest in the bogie: each spring sideways and at solid length.
std::vector<TRow> LateralSpringRows(const TChecks& checks) {
  return CheckRows(SpringHeadingRows(Q(messages::kChecksQuantityHeading), Q(messages::kChecksUnitHeading)), checks,
                   kLateralSpringCheckRows);
}

std::vector<TRow> LateralStageRows(const TChecks& checks) {
  return CheckRows({StageHeadingRow()}, checks, kLateralStageCheckRows);
}

// The car's lateral frequencies on both stages in series.
std::vector<TRow> LateralFrequencyRows(const TChecks& checks) {
  return CheckRows({{Heading(Q(messages::kChecksQuantityHeading)), Heading(Q(messages::kReportValue), true),
                     Heading(Q(messages::kReportUnit))}},
                   checks, kCarCheckRows);
}

QString SpringTitle(const TSpringInfo& s) { return Q(messages::SpringTitle(s.stage_heading, s.role_heading)); }

// Each warning as its sentence, under the spring it concerns.
TLines WarningLines(const TChecks& checks) {
  TLines lines;
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    for (TCheckWarning w : checks.springs[i].warnings)
      lines.push_back({SpringTitle(kSprings[i]) + QStringLiteral(": ") + Q(WarningInfo(w).explanation), true});
  for (TStage stage : {TStage::Secondary, TStage::Primary})
    if (checks.Stage(stage).nest_mass_differs)
      lines.push_back({StageHeading(stage) + QStringLiteral(": ") + Q(messages::kCheckNestMassDiffers), true});
  for (TStage stage : {TStage::Secondary, TStage::Primary})
    for (TStageWarning w : checks.Stage(stage).warnings)
      lines.push_back({StageHeading(stage) + QStringLiteral(": ") + Q(StageWarningInfo(w).explanation), true});
  for (TCarWarning w : checks.warnings) lines.push_back({Q(CarWarningText(checks, w)), true});
  if (lines.empty()) lines.push_back({Q(messages::kChecksNoWarnings), false});
  return lines;
}

// One line a spring: it passes, or what it fails.
TLines VerdictLines(const TChecks& checks) {
  TLines lines;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const std::vector<TCheckWarning>& warnings = checks.springs[i].warnings;
    QString verdict = Q(messages::kVerdictPasses);
    if (!warnings.empty()) {
      QStringList failed;
      for (TCheckWarning w : warnings) failed << Q(WarningInfo(w).verdict);
      verdict = Q(messages::kVerdictFails) + failed.join(QStringLiteral(", "));
    }
    lines.push_back({SpringTitle(kSprings[i]) + QStringLiteral(": ") + verdict, !warnings.empty()});
  }
  // Each stage's nest as it sits in the bogie.
  for (TStage stage : {TStage::Secondary, TStage::Primary}) {
    const std::vector<TStageWarning>& warnings = checks.Stage(stage).warnings;
    QString verdict = Q(messages::kVerdictPasses);
    if (!warnings.empty()) {
      QStringList failed;
      for (TStageWarning w : warnings) failed << Q(StageWarningInfo(w).verdict);
      verdict = Q(messages::kVerdictFails) + failed.join(QStringLiteral(", "));
    }
    lines.push_back({StageHeading(stage) + QStringLiteral(", ") + Q(messages::kVerdictNestInBogie) +
                         QStringLiteral(": ") + verdict,
                     !warnings.empty()});
  }
  if (!checks.warnings.empty()) lines.push_back({Q(messages::kVerdictInputRange), true});
  return lines;
}

std::vector<TRow> SettingRows(const TChecks& checks) {
  std::vector<TRow> rows = {{Heading(Q(messages::kChecksSettingsHeading)), Heading(Q(messages::kReportValue), true),
                             Heading(Q(messages::kChecksUnitHeading))}};
  for (const TSettingRow& s : kCheckSettings)
    rows.push_back({Name(Q(s.name)), Figure(Comma(CheckSettingText(checks.settings, s))),
                    Name(Q(s.unit))});
  return rows;
}

// Every rule the design was sized with, its default beside the ones that
// differ from it (those the protocol lists after its 64 lines).
std::vector<TRow> RuleRows(const TRuleSet& rules) {
  std::vector<TRow> rows = {{Heading(Q(messages::kReportRule)), Heading(Q(messages::kReportValue), true),
                             Heading(Q(messages::kReportUnit)), Heading(Q(messages::kReportRuleDefault), true)}};
  const std::vector<TRuleText> differing = DifferingRules(rules);
  for (const TSettingRow& row : kRuleRows) {
    const bool differs = std::any_of(differing.begin(), differing.end(),
                                     [&row](const TRuleText& d) { return d.name == row.name; });
    const std::string value = RuleValueText(rules, row);
    rows.push_back({Name(Q(row.name)), Figure(Comma(value)), Name(Q(row.unit)),
                    Figure(differs ? Comma(row.default_value) : QString())});
  }
  return rows;
}

// The order sheet of one spring: what a spring maker quotes, coils and
// tests from. Its forces are at the nest's plate lengths, the same for both
// springs of the pair; the maker's free-text rows print "neuvedeno" when
// empty.
std::vector<TRow> OrderRows(const TReportSource& source, std::size_t i, const TSpringChecks* checks,
                            const TSpringChecks& plain, const TStageChecks& plain_stage) {
  const TSpringInfo& info = kSprings[i];
  const TSpring& p = source.results.design.*info.member;
  const TDesignProperties& maker = source.properties;
  const TMakerPoints points = MakerPoints(source.results.design, i);
  auto point = [](const TTestPoint& t) {
    return Shown(t.force, kKn) + QStringLiteral(" kN / ") + Shown(t.length, kMm) + QStringLiteral(" mm");
  };
  auto given = [](const std::string& value) { return value.empty() ? Q(messages::kOrderNotGiven) : Q(value); };
  const auto with = [](const QString& figure, const QString& unit) {
    return unit.isEmpty() ? figure : figure + QLatin1Char(' ') + unit;
  };
  const QString mm = QStringLiteral("mm");
  std::vector<TRow> rows = {
      {Heading(Q(messages::kOrderQuantity)), Heading(Q(messages::kReportValue), true)},
      {Name(Q(messages::kOrderPartNumber)), Figure(given(maker.part_number[i]))},
      {Name(Q(messages::kOrderQuantityPerCar)),
       Figure(with(Comma(FormatNumber(QuantityPerCar(source.results.design, info.stage))), Q(messages::kOrderPieces)))},
      {Name(Q(messages::kOrderWire)), Figure(with(Shown(p.d, kMm), mm))},
      {Name(Q(messages::kOrderMeanDiameter)), Figure(with(Shown(p.D, kMm), mm))},
      {Name(Q(messages::kOrderOuterDiameter)), Figure(with(Shown(static_cast<double>(p.D + static_cast<long double>(p.d)), kMm), mm))},
      {Name(Q(messages::kOrderInnerDiameter)), Figure(with(Shown(static_cast<double>(p.D - static_cast<long double>(p.d)), kMm), mm))},
      // The coils grow as they close: what the nest's fit is checked with.
      {Name(Q(messages::kOrderOutsideDiameterSolid)), Figure(with(Shown(plain.outside_diameter_solid, kMm), mm))},
      // Both springs of the nest grown to solid length: the radial room left
      // between them, the same on both sheets of the pair.
      {Name(Q(messages::kOrderPartnerClearanceSolid)),
       Figure(with(Shown(plain_stage.nest_clearance_solid, kMm), mm))},
      {Name(Q(messages::kOrderActiveCoils)), Figure(Coils(p.nc))},
      {Name(Q(messages::kOrderTotalCoils)), Figure(Coils(p.ncelk))},
      {Name(Q(messages::kOrderEndCoils)), Figure(Coils(EndCoilsPerEnd(p)))},
      {Name(Q(messages::kOrderEnds)), Figure(Q(messages::kOrderEndsGround))},
      // Opposite hands, so that the inner spring's coils cannot slip between
      // the outer one's; the nests are drawn so.
      {Name(Q(messages::kOrderDirection)),
       Figure(Q(info.outer ? messages::kOrderRightHand : messages::kOrderLeftHand) + Q(messages::kOrderOppositeHands))},
      {Name(Q(messages::kOrderEndPosition)), Figure(Q(messages::kOrderEndPositionValue))},
      {Name(Q(messages::kOrderFreeLength)), Figure(with(Shown(p.l0, kMm), mm))},
      {Name(Q(messages::kOrderSolidLengthMax)), Figure(with(Shown(plain.solid_length, kMm), mm))},
      {Name(Q(messages::kOrderGapSum)), Figure(with(Shown(plain.min_gap_sum_dynamic, kMm), mm))},
      {Name(Q(messages::kOrderLeastWorkingLength)), Figure(with(Shown(points.f8.length, kMm), mm))},
      {Name(Q(messages::kOrderPoint1)), Figure(point(points.empty))},
      {Heading(Q(messages::kOrderTestPoint)), Heading(point(points.loaded), true)},
      {Name(Q(messages::kOrderTestTolerance)), Figure(given(maker.tolerance))},
      {Name(Q(messages::kOrderPoint8)), Figure(point(points.f8))},
      {Name(Q(messages::kOrderRate)), Figure(with(Shown(p.k, kNPerMm), QStringLiteral("N/mm")))},
      // A second test point for the maker: the lateral rate with both ends
      // held parallel at F7 and l7.
      {Name(Q(messages::kOrderLateralStiffness)),
       Figure(checks ? with(Comma(QuantityText(*checks, kLateralQuantities[1])),
                            checks->lateral_stiffness_loaded ? QStringLiteral("N/mm") : QString())
                     : QString())},
      {Name(Q(messages::kOrderMass)),
       Figure(checks ? with(Shown(checks->mass, {"kg", 0, 2}), QStringLiteral("kg")) : QString())},
      {Name(Q(messages::kOrderMaterial)), Figure(given(maker.material))},
      {Name(Q(messages::kOrderRm)),
       Figure(source.results.checks.checks ? with(Shown(source.results.checks.checks->settings.Rm, kMpa), QStringLiteral("MPa"))
                                   : QString())},
      {Name(Q(messages::kOrderBar)), Figure(Q(messages::kOrderBarValue))},
      {Name(Q(messages::kOrderForming)), Figure(Q(messages::kOrderFormingValue))},
      {Name(Q(messages::kPropertyHardness)), Figure(given(maker.hardness))},
      {Name(Q(messages::kPropertyShotPeening)), Figure(given(maker.shot_peening))},
      {Name(Q(messages::kPropertyPresetting)), Figure(given(maker.presetting))},
      {Name(Q(messages::kPropertyCrackTest)), Figure(given(maker.crack_test))},
      {Name(Q(messages::kPropertySurface)), Figure(given(maker.surface_protection))},
      {Name(Q(messages::kOrderSorting)), Figure(given(maker.sorting))},
  };
  return rows;
}

// The verdict at the top of a sheet: the spring passes its checks, or what
// it fails, in red; a design whose checks could not run is not passed.
TReportLine SheetVerdict(const TReportSource& source, std::size_t i) {
  if (!source.results.checks.checks) return {Q(messages::kSheetFails) + QStringLiteral(": ") + Q(messages::kSheetNotChecked), true};
  const std::vector<std::string> failed = FailedChecks(*source.results.checks.checks, i);
  if (failed.empty()) return {Q(messages::kSheetPasses), false};
  QStringList reasons;
  for (const std::string& f : failed) reasons << Q(f);
  return {Q(messages::kSheetFails) + QStringLiteral(": ") + reasons.join(QStringLiteral(", ")), true};
}

bool AnySpringFails(const TReportSource& source) {
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    if (SheetVerdict(source, i).red) return true;
  return false;
}

// The order sheet's side view: a box of paper beside the data, in mm.
constexpr double kOrderViewHeight = 150;
constexpr double kOrderViewWidth = 62;

// The scale of the order sheets' side views: the one of 1:1, 1:2, 1:2.5,
// 1:5, 1:10 … that lets the tallest spring stand in `room` millimetres.
double SideViewReduction(const TSuspensionDesign& design, double room_height, double room_width) {
  double tallest = 0, widest = 0;
  for (const TSpringInfo& s : kSprings) {
    const TSpring& p = design.*s.member;
    tallest = std::max(tallest, p.l0 * 1000);
    widest = std::max(widest, (p.D + 2 * p.d) * 1000);
  }
  const double needed = std::max(tallest / room_height, widest / room_width);
  for (double power = 1; power < 1e6; power *= 10)
    for (double factor : {1.0, 2.0, 2.5, 5.0})
      if (factor * power >= needed) return factor * power;
  return 1e6;
}

QString ReductionText(double reduction) {
  return QStringLiteral("1 : ") + Comma(FormatNumber(reduction));
}

// The report's pictures are laid out a little narrower than their files, so
// that their text stays legible on the page.
const QSizeF kCharacteristicCanvas(780, 500);
const QSizeF kNestsCanvas(780, 560);

}  // namespace

std::optional<TReportSource> ReportSourceOf(const TCommandCore& core, const std::tm& local_time) {
  if (!core.Results()) return std::nullopt;
  TReportSource source;
  source.protocol = core.Protocol(local_time);
  source.results = *core.Results();
  // The title block describes the document, not the design: it follows the
  // table as it is now, so fields filled in after the Calculate are printed.
  source.properties = ReadDesignProperties(core.Lines());
  source.file_name = std::filesystem::path(core.FilePath()).filename().string();
  source.local_time = local_time;
  return source;
}

namespace {

TReportSection Section(TTableSection table, bool page_before = false) { return {std::move(table), page_before}; }
TReportSection Section(TParagraphSection paragraphs, bool page_before = false) {
  return {std::move(paragraphs), page_before};
}

}  // namespace

TReportContent ReportContent(const TReportSource& source) {
  TReportContent content;
  content.pictures = MakePictures(source.results.design, ',');
  const TProtocol& protocol = source.protocol;
  std::vector<TReportSection>& s = content.sections;

  s.push_back({TTitleSection{Q(messages::kReportTitle), Q(messages::ReportGeneratedLine(messages::CzechMoment(source.local_time)))}});
  // The one document that leaves the house: a design that fails says so
  // before anyone reaches its order sheets.
  if (AnySpringFails(source))
    s.push_back(Section(TParagraphSection{{}, {{Q(messages::kReportNotForOrdering), true}}}));
  s.push_back(Section({Q(messages::kReportInputs), InputRows(protocol), 1}));
  s.push_back(Section(TParagraphSection{Q(messages::kReportCoefficient), {{Q(protocol.CoefficientLine()), false}}}));
  s.push_back(Section({Q(messages::kProtocolRules), RuleRows(source.results.rules), 1}));
  s.push_back(Section({Q(messages::kReportResults), GridRows(source.results.design), 2}));
  {
    TLines notes;
    for (const std::string& line : source.results.view.memo) notes.push_back({Q(line), false});
    if (notes.empty()) notes.push_back({Q(messages::kReportNoDiameterChange), false});
    s.push_back(Section(TParagraphSection{Q(messages::kReportDiameterNotes), notes}));
  }
  s.push_back(Section({Q(messages::kReportSummary), StageSummaryRows(protocol, source.results.design), 1}));
  s.push_back(Section({{}, SingleSummaryRows(protocol, source.results.design), 1}));
  s.push_back(Section(TParagraphSection{{}, {{Q(messages::kReportLimitsNoteMm), false}}}));

  const TSpringChecks* spring_checks[4] = {nullptr, nullptr, nullptr, nullptr};
  if (source.results.checks.checks) {
    const TChecks& checks = *source.results.checks.checks;
    for (std::size_t i = 0; i < 4; ++i) spring_checks[i] = &checks.springs[i];
    s.push_back(Section({Q(messages::kChecksTitle), SpringCheckRows(checks), 2}));
    s.push_back(Section({{}, StageCheckRows(checks), 1}));
    s.push_back(Section({Q(messages::kLateralHeading), LateralSpringRows(checks), 2}));
    s.push_back(Section({{}, LateralStageRows(checks), 1}));
    s.push_back(Section({{}, LateralFrequencyRows(checks), 1}));
    TLines notes;
    for (const std::string& note : LateralOffsetNotes(checks)) notes.push_back({Q(note), false});
    if (!notes.empty()) s.push_back(Section(TParagraphSection{{}, notes}));
    s.push_back(Section(TParagraphSection{{}, {{Q(messages::kReportWarnedNote), false},
                                               {Q(messages::kReportStressNote), false}}}));
    s.push_back(Section(TParagraphSection{Q(messages::kReportVerdicts), VerdictLines(checks)}));
    s.push_back(Section(TParagraphSection{Q(messages::kChecksWarningsHeading), WarningLines(checks)}));
    s.push_back(Section({{}, SettingRows(checks), 1}));
  } else {
    s.push_back(Section(TParagraphSection{Q(messages::kChecksTitle),
                                          {{Q(messages::kReportChecksError) + QLatin1Char(' ') + Q(source.results.checks.error),
                                            true}}},
                        true));
  }

  s.push_back({TPictureSection{Q(messages::kReportCharacteristics), TPictureKind::SekCharacteristic,
                               kCharacteristicCanvas},
               true});
  s.push_back({TPictureSection{{}, TPictureKind::PrimCharacteristic, kCharacteristicCanvas}, false});
  s.push_back({TNestPairSection{Q(messages::kReportNests), kNestsCanvas}, true});

  // The order sheets, one to a page; the solid length of closed and ground
  // ends needs no setting of the checks.
  const TChecks plain = CheckSprings(source.results.design, TCheckSettings{});
  // The dimension lines take their room beside the springs first.
  QMarginsF room;
  for (const TSpringInfo& info : kSprings) {
    const TSpring& spring = source.results.design.*info.member;
    const QMarginsF m = DimensionedSideViewMargins(MakeCoil(spring, info.outer, spring.l0), ',');
    room = QMarginsF(std::max(room.left(), m.left()), std::max(room.top(), m.top()), std::max(room.right(), m.right()),
                     std::max(room.bottom(), m.bottom()));
  }
  const double reduction =
      SideViewReduction(source.results.design, kOrderViewHeight - kViewPixelMm * (room.top() + room.bottom()) - 6,
                        kOrderViewWidth - kViewPixelMm * (room.left() + room.right()) - 4);
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpring& spring = source.results.design.*kSprings[i].member;
    s.push_back({TOrderSheetSection{Q(messages::kOrderTitle) + QStringLiteral(" – ") + SpringTitle(kSprings[i]),
                                    SheetVerdict(source, i), OrderRows(source, i, spring_checks[i], plain.springs[i],
                                              plain.Stage(kSprings[i].stage)),
                                    MakeCoil(spring, kSprings[i].outer, spring.l0),
                                    MakerPoints(source.results.design, i).loaded.length * 1000, reduction,
                                    ReductionText(reduction), kOrderViewHeight, kOrderViewWidth},
                 true});
  }

  const TDesignProperties& about = source.properties;
  content.title_fields = {{
      {Q(messages::kPropertyProject), Q(about.project)},
      {Q(messages::kPropertyDrawing), Q(about.drawing_number)},
      {Q(messages::kPropertyRevision), Q(about.revision)},
      {Q(messages::kTitleDate), Q(messages::CzechMoment(source.local_time))},
      {Q(messages::kPropertyAuthor), Q(about.author)},
      {Q(messages::kPropertyChecker), Q(about.checker)},
      {Q(messages::kPropertyApprover), Q(about.approver)},
      {Q(messages::kTitleFile), Q(source.file_name)},
      {Q(messages::kTitleProgram), QStringLiteral("Kerunda " KERUNDA_VERSION ", ")},
  }};
  return content;
}

TTitleFields TitleFieldsOfPage(const TReportContent& content, int page, int pages) {
  TTitleFields fields = content.title_fields;
  fields.back().value += Q(messages::ReportPage(page, pages));
  return fields;
}

}  // namespace kerunda
