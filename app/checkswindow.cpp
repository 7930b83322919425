#include "app/checkswindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/appsetup.h"
#include "app/form1.h"
#include "calc/numbers.h"
#include "checks/quantities.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "params/rows.h"
#include "params/table.h"

namespace kerunda {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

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

QTableWidget* NewFigureTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Figures to be read, not a place to type: no cell with a focus frame.
  table->setFocusPolicy(Qt::NoFocus);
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
  return table;
}

QTableWidgetItem* NewCell(const QString& text, Qt::Alignment alignment) {
  auto* cell = new QTableWidgetItem(text);
  cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  cell->setTextAlignment(alignment | Qt::AlignVCenter);
  return cell;
}

constexpr Qt::Alignment kFigureAlignment = Qt::AlignRight;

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

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  widget->setPalette(palette);
}

}  // namespace

TChecksWindow::TChecksWindow(TForm1* form, QWidget* parent) : QWidget(parent), form_(form) {
  setWindowFlag(Qt::Window);
  setObjectName(QStringLiteral("ChecksWindow"));
  setWindowTitle(Q(text::kChecksWindowTitle));
  setFont(WindowFont());

  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* title = new QLabel(Q(text::kChecksTitle), this);
  QFont title_font = title->font();
  title_font.setBold(true);
  title_font.setPixelSize(title_font.pixelSize() + 2);
  title->setFont(title_font);
  layout->addWidget(title);

  hint_ = new QLabel(Q(text::kChecksHint), this);
  hint_->setObjectName(QStringLiteral("Hint"));
  layout->addWidget(hint_);

  error_ = new QLabel(this);
  error_->setObjectName(QStringLiteral("Error"));
  error_->setWordWrap(true);
  SetTextColour(error_, kWarningColour);
  layout->addWidget(error_);

  figures_ = new QWidget(this);
  auto* figures = new QVBoxLayout(figures_);
  figures->setContentsMargins(0, 0, 0, 0);

  springs_ = NewFigureTable(figures_);
  springs_->setObjectName(QStringLiteral("Springs"));
  for (const TQuantityInfo& q : kSpringQuantities) {
    row_keys_.push_back(q.key);
    // The wheel's frequency beside the springs' own, to compare them at a glance.
    if (q.value == &TSpringChecks::surge_frequency) row_keys_.push_back(kWheelFrequency.key);
  }
  springs_->setRowCount(static_cast<int>(row_keys_.size()));
  springs_->setColumnCount(2 + static_cast<int>(kSprings.size()));
  QStringList headings = {Q(text::kChecksQuantityHeading), Q(text::kChecksUnitHeading)};
  for (const TSpringInfo& spring : kSprings)
    headings << Q(spring.stage_heading) + QLatin1Char('\n') + Q(spring.role_heading);
  springs_->setHorizontalHeaderLabels(headings);
  for (int row = 0; row < springs_->rowCount(); ++row) {
    const std::string key = row_keys_[static_cast<std::size_t>(row)];
    QString name, unit;
    if (key == kWheelFrequency.key) {
      name = Q(kWheelFrequency.name);
      unit = Q(kWheelFrequency.display.unit);
    }
    for (const TQuantityInfo& q : kSpringQuantities)
      if (key == q.key) {
        name = Q(q.name);
        unit = Q(q.display.unit);
      }
    springs_->setItem(row, 0, NewCell(name, Qt::AlignLeft));
    springs_->setItem(row, 1, NewCell(unit, Qt::AlignLeft));
    for (int column = 2; column < springs_->columnCount(); ++column)
      springs_->setItem(row, column, NewCell(QString(), kFigureAlignment));
  }
  figures->addWidget(springs_);

  auto* warnings_heading = new QLabel(Q(text::kChecksWarningsHeading) + QLatin1Char(':'), figures_);
  QFont bold = warnings_heading->font();
  bold.setBold(true);
  warnings_heading->setFont(bold);
  figures->addWidget(warnings_heading);
  warnings_ = new QLabel(figures_);
  warnings_->setObjectName(QStringLiteral("Warnings"));
  warnings_->setWordWrap(true);
  warnings_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  figures->addWidget(warnings_);

  layout->addWidget(figures_);

  // The stage figures beside the settings; the settings are there from the
  // start, the figures from the first Calculate on.
  auto* bottom = new QHBoxLayout;
  stage_figures_ = new QWidget(this);
  auto* stage_column = new QVBoxLayout(stage_figures_);
  stage_column->setContentsMargins(0, 0, 0, 0);
  stages_ = NewFigureTable(stage_figures_);
  stages_->setObjectName(QStringLiteral("Stages"));
  stages_->setRowCount(static_cast<int>(kStageQuantities.size()));
  stages_->setColumnCount(4);
  stages_->setHorizontalHeaderLabels({Q(text::kChecksStagesHeading), Q(text::kChecksUnitHeading),
                                      StageHeading(TStage::Secondary),
                                      StageHeading(TStage::Primary)});
  for (int row = 0; row < stages_->rowCount(); ++row) {
    const TStageQuantityInfo& q = kStageQuantities[static_cast<std::size_t>(row)];
    stages_->setItem(row, 0, NewCell(Q(q.name), Qt::AlignLeft));
    stages_->setItem(row, 1, NewCell(Q(q.display.unit), Qt::AlignLeft));
    for (int column = 2; column < 4; ++column)
      stages_->setItem(row, column, NewCell(QString(), kFigureAlignment));
  }
  stage_column->addWidget(stages_);
  nest_mass_ = new QLabel(stage_figures_);
  nest_mass_->setObjectName(QStringLiteral("NestMass"));
  nest_mass_->setWordWrap(true);
  SetTextColour(nest_mass_, kWarningColour);
  stage_column->addWidget(nest_mass_);
  stage_column->addStretch();
  bottom->addWidget(stage_figures_, 1);

  auto* settings = new QGroupBox(Q(text::kChecksSettingsHeading), this);
  auto* grid = new QGridLayout(settings);
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i) {
    const TSettingInfo& s = kCheckSettings[i];
    const int row = static_cast<int>(i);
    auto* edit = new QLineEdit(settings);
    edit->setObjectName(QLatin1String(s.key));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 10);
    edit->setAlignment(Qt::AlignRight);
    auto* name = new QLabel(Q(s.name), settings);
    name->setBuddy(edit);
    grid->addWidget(name, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(Q(s.display.unit), settings), row, 2);
    connect(edit, &QLineEdit::editingFinished, this, [this, i] { SettingEdited(i); });
    edits_[i] = edit;
  }
  grid->setColumnStretch(3, 1);
  bottom->addWidget(settings, 0, Qt::AlignTop);
  layout->addLayout(bottom);

  connect(form_, &TForm1::Calculated, this, &TChecksWindow::Refresh);
  connect(form_, &TForm1::ParametersChanged, this, &TChecksWindow::Refresh);
  Refresh();
}

TChecksWindow::~TChecksWindow() = default;

int TChecksWindow::QuantityRow(const char* key) const {
  for (std::size_t row = 0; row < row_keys_.size(); ++row)
    if (std::string(row_keys_[row]) == key) return static_cast<int>(row);
  return -1;
}

void TChecksWindow::SetFiguresVisible(bool visible) {
  figures_->setVisible(visible);
  stage_figures_->setVisible(visible);
}

std::optional<std::string> TChecksWindow::KeptText(std::size_t index) const {
  const TSettingInfo& setting = kCheckSettings[index];
  if (setting.row_key == nullptr) return session_texts_[index];
  const std::vector<std::string>& lines = form_->Core().Lines();
  const std::optional<std::size_t> line = CheckSettingLine(lines, setting);
  if (!line) return std::nullopt;
  return LineValue(lines[*line]);
}

void TChecksWindow::Refresh() {
  ShowSettings();
  const std::optional<TSuspensionDesign>& design = form_->Core().ResultDesign();
  hint_->setVisible(!design);
  shown_.reset();
  if (!design) {
    error_->hide();
    SetFiguresVisible(false);
    return;
  }
  const TChecksRun run = RunChecks();
  if (!run.checks) {
    error_->setText(Q(ErrorBoxText(run.error)));
    error_->show();
    SetFiguresVisible(false);
    return;
  }
  error_->hide();
  ShowChecks(*run.checks);
  SetFiguresVisible(true);
  shown_ = run.checks;
}

void TChecksWindow::ShowSettings() {
  const TCommandCore& core = form_->Core();
  const char separator = core.ConversionSeparator();
  const TCheckSettings defaults;
  // Only the rows the table has can be written; a table short of its 14
  // rows would read an appended row as one of them.
  const bool rows_writable = core.Lines().size() >= static_cast<std::size_t>(kParameterRows);
  for (std::size_t i = 0; i < kCheckSettings.size(); ++i) {
    const TSettingInfo& s = kCheckSettings[i];
    const std::optional<std::string> kept = KeptText(i);
    const QString text =
        kept ? Q(*kept) : Q(FormatNumber(ToDisplay(defaults.*s.member, s.display.exponent), separator));
    QLineEdit* edit = edits_[i];
    if (edit->text() != text) edit->setText(text);
    field_texts_[i] = text;
    edit->setEnabled(s.row_key == nullptr || rows_writable);
    // A kept value that is no number shows red in its field: the checks
    // show its conversion text in place of the figures.
    double value = 0;
    bool overflow = false;
    const bool bad = core.ResultDesign() && kept && !TryTextToReal(*kept, separator, value, overflow);
    SetTextColour(edit, bad ? kWarningColour : palette().color(QPalette::Text));
  }
}

TChecksRun TChecksWindow::RunChecks() const {
  // Every setting is a row of the table, read as the report and the batch
  // tool read it, against the rules the shown results were calculated with.
  const TCommandCore& core = form_->Core();
  return CheckSpringsOfTable(*core.ResultDesign(), core.Lines(), core.ConversionSeparator(),
                             core.ResultRules().value_or(TRuleSet{}));
}

void TChecksWindow::ShowChecks(const TChecks& checks) {
  QStringList warning_lines;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const TSpringChecks& c = checks.springs[i];
    const int column = 2 + static_cast<int>(i);
    for (int row = 0; row < springs_->rowCount(); ++row) {
      const std::string key = row_keys_[static_cast<std::size_t>(row)];
      // A fresh cell each time: a warning's colour, font and tooltip must not
      // outlast the warning.
      auto* cell = NewCell(QString(), kFigureAlignment);
      if (key == kWheelFrequency.key) {
        cell->setText(Q(FormatFigure(checks.wheel_frequency, kWheelFrequency.display)));
      } else {
        for (const TQuantityInfo& q : kSpringQuantities) {
          if (key != q.key) continue;
          cell->setText(Q(QuantityText(c, q)));
          QStringList explanations;
          for (TCheckWarning w : c.warnings) {
            const TWarningInfo& info = WarningInfo(w);
            if (info.quantity != nullptr && key == info.quantity) explanations << Q(info.explanation);
          }
          MarkWarned(cell, explanations);
        }
      }
      springs_->setItem(row, column, cell);
    }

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
    warnings_->setText(Q(text::kChecksNoWarnings));
    SetTextColour(warnings_, palette().color(QPalette::WindowText));
  } else {
    warnings_->setText(warning_lines.join(QLatin1Char('\n')));
    SetTextColour(warnings_, kWarningColour);
  }

  QStringList nest_lines;
  const TStage stages[] = {TStage::Secondary, TStage::Primary};
  for (int s = 0; s < 2; ++s) {
    const TStageChecks& stage = checks.Stage(stages[s]);
    for (int row = 0; row < stages_->rowCount(); ++row) {
      const TStageQuantityInfo& q = kStageQuantities[static_cast<std::size_t>(row)];
      auto* cell = NewCell(Q(FormatFigure(stage.*q.value, q.display)), kFigureAlignment);
      if (stage.nest_mass_differs && q.value == &TStageChecks::nest_mass)
        MarkWarned(cell, {Q(text::kCheckNestMassDiffers)});
      stages_->setItem(row, 2 + s, cell);
    }
    if (stage.nest_mass_differs)
      nest_lines << StageHeading(stages[s]) + QStringLiteral(": ") + Q(text::kCheckNestMassDiffers);
  }
  FitToContents(stages_);
  nest_mass_->setText(nest_lines.join(QLatin1Char('\n')));
  nest_mass_->setVisible(!nest_lines.isEmpty());
}

void TChecksWindow::CommitTypedSetting() {
  // The window's own focus field, whether or not the window is the active
  // one: a field left unchanged writes nothing.
  for (std::size_t i = 0; i < edits_.size(); ++i)
    if (focusWidget() == edits_[i]) SettingEdited(i);
}

void TChecksWindow::SettingEdited(std::size_t index) {
  QLineEdit* edit = edits_[index];
  if (edit->text() == field_texts_[index]) return;
  const TSettingInfo& s = kCheckSettings[index];
  // A number is kept with the full stop, which every Calculate after the
  // first converts with, and the checks exist only after one; anything
  // else is kept as typed, to show its conversion text.
  std::string kept = edit->text().toStdString();
  double value = 0;
  bool overflow = false;
  if (TryTextToReal(kept, form_->Core().ConversionSeparator(), value, overflow))
    kept = FormatNumber(value, kResultSeparator);
  if (s.row_key != nullptr) {
    std::vector<std::string> lines = form_->ParameterLines();
    // The table's change shows the window again.
    if (SetCheckSettingText(lines, s, kept)) form_->ChangeParameterLines(std::move(lines));
  } else {
    session_texts_[index] = kept;
  }
  Refresh();
}

}  // namespace kerunda
