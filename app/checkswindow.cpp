#include "app/checkswindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/appsetup.h"
#include "app/form1.h"
#include "app/settingfields.h"
#include "app/tablecopy.h"
#include "calc/numbers.h"
#include "checks/quantities.h"
#include "checks/rows.h"
#include "messages/lateral.h"
#include "messages/messages.h"
#include "messages/windows.h"
#include "params/entry.h"
#include "pictures/qtext.h"
#include "ui_checkswindow.h"

namespace kerunda {

namespace {


const QColor kWarningColour(0xc0, 0x00, 0x00);  // red that stays readable as text

// The spring as the warnings name it: "Sekundár, vnější".
QString SpringLabel(const TSpringInfo& spring) {
  return Q(spring.stage_heading) + QStringLiteral(", ") + Q(spring.role_heading).toLower();
}

QString StageHeading(TStage stage) {
  for (const TSpringInfo& spring : kSprings)
    if (spring.stage == stage) return Q(spring.stage_heading);
  return {};
}

void SetUpFigureTable(QTableWidget* table) {
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Figures to be read and copied: a click takes the focus from a settings
  // field, so Ctrl+C copies the table's selection, not the field's text.
  table->setFocusPolicy(Qt::ClickFocus);
  table->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table->setWordWrap(false);
  table->setTextElideMode(Qt::ElideNone);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
  table->horizontalHeader()->setSectionsClickable(false);
  table->horizontalHeader()->setHighlightSections(false);
}

QTableWidgetItem* NewCell(const QString& text, Qt::Alignment alignment) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  cell->setTextAlignment(alignment | Qt::AlignVCenter);
  return cell;
}

constexpr Qt::Alignment kFigureAlignment = Qt::AlignRight;

// A figure as the report and the study show it on this desktop: with the
// regional decimal separator.
QString FigureText(const std::string& figure) {
  return Q(RegionalCellText(figure, RegionalDecimalSeparator()));
}

// A figure cell that a warning concerns: red and bold, explained on hover.
void MarkWarned(QTableWidgetItem* cell, const QStringList& explanations) {
  if (explanations.isEmpty()) return;
  cell->setForeground(kWarningColour);
  QFont font = cell->font();
  font.setBold(true);
  cell->setFont(font);
  cell->setToolTip(explanations.join(QLatin1Char('\n')));
}

// The table is as large as its cells: every figure in sight, no scrolling.
void FitToContents(QTableWidget* table) {
  table->resizeColumnsToContents();
  QHeaderView* header = table->horizontalHeader();
  for (int column = 0; column < table->columnCount(); ++column)
    header->resizeSection(column, header->sectionSize(column) + 8);
  const int frame = 2 * table->frameWidth();
  // The heading's own height: before the table is first shown, its header
  // has not been laid out yet.
  table->setFixedSize(header->length() + frame,
                      header->sizeHint().height() + table->verticalHeader()->length() + frame);
}

// The rows of a table: the sections of the checks one after the other.
std::vector<const TCheckRow*> RowsOf(std::initializer_list<std::span<const TCheckRow>> sections) {
  std::vector<const TCheckRow*> rows;
  for (std::span<const TCheckRow> section : sections)
    for (const TCheckRow& row : section) rows.push_back(&row);
  return rows;
}

// The springs' table: the checks to EN 13906-1, and the nest in the bogie
// below them.
const std::vector<const TCheckRow*>& SpringRows() {
  static const std::vector<const TCheckRow*> rows = RowsOf({kSpringCheckRows, kLateralSpringCheckRows});
  return rows;
}

// The stages' table: the stages' figures, then the car's.
const std::vector<const TCheckRow*>& StageRows() {
  static const std::vector<const TCheckRow*> rows =
      RowsOf({kStageCheckRows, kLateralStageCheckRows, kCarCheckRows});
  return rows;
}

// A cell a warning concerns: red and bold, its warnings explained on hover.
void MarkWarned(QTableWidgetItem* cell, const TCheckCell& figure) {
  QStringList explanations;
  for (const char* explanation : figure.warnings) explanations << Q(explanation);
  MarkWarned(cell, explanations);
}

}  // namespace

TChecksWindow::TChecksWindow(TForm1* form, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::ChecksWindow>()), form_(form) {
  setWindowFlag(Qt::Window);
  setFont(WindowFont());
  ui_->setupUi(this);
  setWindowTitle(Q(messages::kChecksWindowTitle));
  hint_ = ui_->Hint;
  figures_ = ui_->Figures;
  stage_figures_ = ui_->StageFigures;
  springs_ = ui_->Springs;
  warnings_ = ui_->Warnings;
  stages_ = ui_->Stages;
  nest_mass_ = ui_->NestMass;
  settings_ = ui_->Settings;

  ui_->Title->setText(Q(messages::kChecksTitle));
  QFont title_font = ui_->Title->font();
  title_font.setBold(true);
  title_font.setPixelSize(title_font.pixelSize() + 2);
  ui_->Title->setFont(title_font);
  hint_->setText(Q(messages::kChecksHint));

  SetUpFigureTable(springs_);
  springs_->setRowCount(static_cast<int>(SpringRows().size()));
  springs_->setColumnCount(2 + static_cast<int>(kSprings.size()));
  QStringList headings = {Q(messages::kChecksQuantityHeading), Q(messages::kChecksUnitHeading)};
  for (const TSpringInfo& spring : kSprings)
    headings << Q(spring.stage_heading) + QLatin1Char('\n') + Q(spring.role_heading);
  springs_->setHorizontalHeaderLabels(headings);
  for (int row = 0; row < springs_->rowCount(); ++row) {
    const TCheckRow& r = *SpringRows()[static_cast<std::size_t>(row)];
    springs_->setItem(row, 0, NewCell(Q(r.name), Qt::AlignLeft));
    springs_->setItem(row, 1, NewCell(Q(r.display.unit), Qt::AlignLeft));
    for (int column = 2; column < springs_->columnCount(); ++column)
      springs_->setItem(row, column, NewCell(QString(), kFigureAlignment));
  }
  ui_->WarningsHeading->setText(Q(messages::kChecksWarningsHeading) + QLatin1Char(':'));
  QFont bold = ui_->WarningsHeading->font();
  bold.setBold(true);
  ui_->WarningsHeading->setFont(bold);

  // The stage figures beside the settings; the settings are there from the
  // start, the figures from the first Calculate on.
  SetUpFigureTable(stages_);
  stages_->setRowCount(static_cast<int>(StageRows().size()));
  stages_->setColumnCount(4);
  stages_->setHorizontalHeaderLabels({Q(messages::kChecksStagesHeading), Q(messages::kChecksUnitHeading),
                                      StageHeading(TStage::Secondary),
                                      StageHeading(TStage::Primary)});
  for (int row = 0; row < stages_->rowCount(); ++row) {
    const TCheckRow& r = *StageRows()[static_cast<std::size_t>(row)];
    stages_->setItem(row, 0, NewCell(Q(r.name), Qt::AlignLeft));
    stages_->setItem(row, 1, NewCell(Q(r.display.unit), Qt::AlignLeft));
    for (int column = 2; column < 4; ++column)
      stages_->setItem(row, column, NewCell(QString(), kFigureAlignment));
  }
  SetTextColour(nest_mass_, kWarningColour);
  settings_->Follow(form_, kCheckSettings, Q(messages::kChecksSettingsHeading), messages::kUndoSettings);

  // A selection in one table is the one Ctrl+C copies.
  connect(springs_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!springs_->selectedItems().isEmpty()) stages_->clearSelection();
  });
  connect(stages_, &QTableWidget::itemSelectionChanged, this, [this] {
    if (!stages_->selectedItems().isEmpty()) springs_->clearSelection();
  });
  auto* copy = new QAction(this);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &TChecksWindow::CopySelection);
  addAction(copy);

  connect(form_, &TForm1::Calculated, this, &TChecksWindow::Refresh);
  connect(form_, &TForm1::ParametersChanged, this, &TChecksWindow::Refresh);
  Refresh();
}

TChecksWindow::~TChecksWindow() = default;

int TChecksWindow::QuantityRow(const char* key) const {
  for (std::size_t row = 0; row < SpringRows().size(); ++row)
    if (std::string_view(SpringRows()[row]->key) == key) return static_cast<int>(row);
  return -1;
}

void TChecksWindow::SetFiguresVisible(bool visible) {
  figures_->setVisible(visible);
  stage_figures_->setVisible(visible);
}

QLineEdit* TChecksWindow::SettingEdit(std::size_t index) const { return settings_->Edit(index); }

bool TChecksWindow::CopySelection() const {
  return kerunda::CopySelection(*springs_) || kerunda::CopySelection(*stages_);
}

void TChecksWindow::Refresh() {
  settings_->Refresh();
  const TSuspensionDesign* design = form_->Core().ResultDesign();
  hint_->setVisible(!design);
  shown_.reset();
  if (!design) {
    SetFiguresVisible(false);
    return;
  }
  SetFiguresVisible(true);
  if (!settings_->Usable()) {
    // The tables keep their place: the problem stands beside its field.
    ClearFigures();
    return;
  }
  // Against the nest masses the shown results were calculated with.
  shown_ = CheckSprings(*design, settings_->Read().checks,
                        form_->Core().ResultRules() ? *form_->Core().ResultRules() : TRuleSet{});
  ShowChecks(*shown_);
}

void TChecksWindow::ClearFigures() {
  for (QTableWidget* table : {springs_, stages_})
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 2; column < table->columnCount(); ++column)
        table->setItem(row, column, NewCell(QString(), kFigureAlignment));
  // Headings without the marks of figures no longer shown.
  for (int column = 2; column < springs_->columnCount(); ++column) {
    const TSpringInfo& spring = kSprings[static_cast<std::size_t>(column - 2)];
    springs_->setHorizontalHeaderItem(
        column, new QTableWidgetItem(Q(spring.stage_heading) + QLatin1Char('\n') + Q(spring.role_heading)));
  }
  warnings_->clear();
  nest_mass_->hide();
}

void TChecksWindow::ShowChecks(const TChecks& checks) {
  // The car's own warnings first: inputs no car has make every figure below
  // describe no real car.
  QStringList warning_lines;
  for (TCarWarning w : checks.warnings) warning_lines << Q(CarWarningText(checks, w));
  for (int row = 0; row < springs_->rowCount(); ++row) {
    const std::vector<TCheckCell> cells = CheckRowCells(checks, *SpringRows()[static_cast<std::size_t>(row)]);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // A fresh cell each time: a warning's colour, font and tooltip must not
      // outlast the warning.
      auto* cell = NewCell(FigureText(cells[i].text), kFigureAlignment);
      MarkWarned(cell, cells[i]);
      springs_->setItem(row, 2 + static_cast<int>(i), cell);
    }
  }
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringChecks& c = checks.springs[i];
    const int column = 2 + static_cast<int>(i);
    // The warnings no figure of the table shows mark the spring's heading.
    QStringList unshown;
    for (TCheckWarning w : c.warnings) {
      const TWarningInfo& info = WarningInfo(w);
      warning_lines << SpringLabel(kSprings[i]) + QStringLiteral(": ") + Q(info.explanation);
      if (info.quantity == nullptr) unshown << Q(info.explanation);
    }
    auto* heading = new QTableWidgetItem(Q(kSprings[i].stage_heading) + QLatin1Char('\n') +
                                         Q(kSprings[i].role_heading));
    if (!unshown.isEmpty()) {
      heading->setForeground(kWarningColour);
      heading->setToolTip(unshown.join(QLatin1Char('\n')));
    }
    springs_->setHorizontalHeaderItem(column, heading);
  }
  FitToContents(springs_);

  if (warning_lines.isEmpty()) {
    warnings_->setText(Q(messages::kChecksNoWarnings));
    SetTextColour(warnings_, palette().color(QPalette::WindowText));
  } else {
    warnings_->setText(warning_lines.join(QLatin1Char('\n')));
    SetTextColour(warnings_, kWarningColour);
  }

  QStringList nest_lines;
  for (int row = 0; row < stages_->rowCount(); ++row) {
    const TCheckRow& r = *StageRows()[static_cast<std::size_t>(row)];
    const std::vector<TCheckCell> cells = CheckRowCells(checks, r);
    // The car's figures stand once, under the secondary stage.
    for (std::size_t s = 0; s < kCheckStages.size(); ++s) {
      auto* cell = NewCell(s < cells.size() ? FigureText(cells[s].text) : QString(), kFigureAlignment);
      if (s < cells.size()) MarkWarned(cell, cells[s]);
      stages_->setItem(row, 2 + static_cast<int>(s), cell);
    }
  }
  for (TStage stage_of : kCheckStages) {
    const TStageChecks& stage = checks.Stage(stage_of);
    if (stage.nest_mass_differs)
      nest_lines << StageHeading(stage_of) + QStringLiteral(": ") + Q(messages::kCheckNestMassDiffers);
    for (TStageWarning w : stage.warnings)
      nest_lines << StageHeading(stage_of) + QStringLiteral(": ") + Q(StageWarningInfo(w).explanation);
    if (!stage.lateral_offset)
      nest_lines << StageHeading(stage_of) + QStringLiteral(": ") + Q(messages::kLateralOffsetNotGivenNote);
  }
  FitToContents(stages_);
  // The nest-mass lines wrap under the stage table, which stays whole
  // beside the settings.
  nest_mass_->setFixedWidth(stages_->width());
  stage_figures_->setMinimumWidth(stages_->width());
  nest_mass_->setText(nest_lines.join(QLatin1Char('\n')));
  nest_mass_->setVisible(!nest_lines.isEmpty());
}

void TChecksWindow::CommitTypedSetting() { settings_->CommitTyped(); }

}  // namespace kerunda
