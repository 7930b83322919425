/*
 * Presents the core's parameter lines to Qt as a table of two columns, key and value, and marks
 * values that have a problem. The lines are read from core_ at each request, so they change in the
 * core first, and Reset or Update then tells the view. An edit goes the other way: setData only
 * emits ValueTyped and leaves the change to the receiver. The problems are kept in problems_ and
 * must be worked out again when the lines or the separator change.
 */
#include "app/parametermodel.h"

#include <QColor>

#include "core/commands.h"
#include "messages/messages.h"
#include "params/table.h"

namespace kerunda {

TParameterTableModel::TParameterTableModel(TCommandCore& core, QObject* parent)
    : QAbstractTableModel(parent), core_(core) {
  RefreshProblems();
}

void TParameterTableModel::Reset() {
  beginResetModel();
  problems_ = InputProblems(core_.Lines(), core_.ConversionSeparator());
  endResetModel();
}

// Redraws the rows of the old and the new problems, so a cured row loses its mark and a new one
// gains it. Problem rows count from 1 and model rows from 0: old row 3 and new row 5 redraw model
// rows 2 and 4.
void TParameterTableModel::RefreshProblems() {
  std::vector<TRowProblem> problems = InputProblems(core_.Lines(), core_.ConversionSeparator());
  std::vector<int> rows;
  for (const std::vector<TRowProblem>* list : {&problems_, &problems})
    for (const TRowProblem& p : *list) rows.push_back(p.row - 1);
  problems_ = std::move(problems);
  // An old problem may lie beyond the end of a table that has since become shorter.
  for (int r : rows)
    if (r < rowCount()) emit dataChanged(index(r, 0), index(r, 1));
}

// Gives the first problem of a row; the pointer holds only until problems_ is next replaced.
const TRowProblem* TParameterTableModel::ProblemOf(int row) const {
  for (const TRowProblem& p : problems_)
    if (p.row == row + 1) return &p;
  return nullptr;
}

// Expects the core to hold the new lines already and `before` the former ones. A changed count
// needs a full reset; otherwise only differing rows are announced, so the view keeps its current
// cell.
void TParameterTableModel::Update(const TTableLines& before) {
  const TTableLines& lines = core_.Lines();
  if (lines.size() != before.size()) {
    Reset();
    return;
  }
  // Both iterators advance together but only one end is tested, which relies on the equal sizes
  // checked above.
  for (auto line = lines.begin(), was = before.begin(); line != lines.end(); ++line, ++was) {
    if (*was == *line) continue;
    const int r = static_cast<int>(line.index());
    emit dataChanged(index(r, 0), index(r, 1));
  }
  RefreshProblems();
}

int TParameterTableModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has rows; a cell of a flat table has no children.
  return parent.isValid() ? 0 : static_cast<int>(core_.Lines().size());
}

int TParameterTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TParameterTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
    const TRowProblem* problem = index.column() == 1 ? ProblemOf(index.row()) : nullptr;
    if (role == Qt::BackgroundRole) return problem != nullptr ? QVariant(QColor(0xff, 0xb4, 0xb4)) : QVariant();
    // A marked value tells why; otherwise both cells say what the row is.
    if (problem != nullptr) return QString::fromStdString(problem->text);
    const std::string what = RowDescription(core_.Lines(), static_cast<std::size_t>(index.row()));
    return what.empty() ? QVariant() : QVariant(QString::fromStdString(what));
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const std::string_view line = core_.Lines()[static_cast<std::size_t>(index.row())];
  return QString::fromStdString(index.column() == 0 ? LineKey(line) : LineValue(line));
}

// True means the edit was dealt with, including when nothing changed; the line itself is not
// written here.
bool TParameterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
  const std::size_t row = static_cast<std::size_t>(index.row());
  const std::string text = value.toString().toStdString();
  // Closing the editor unchanged must not touch the line: a line without "="
  // would otherwise gain one.
  if (text == LineValue(core_.Lines()[row])) return true;
  emit ValueTyped(index.row(), value.toString());
  return true;
}

Qt::ItemFlags TParameterTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The key column is drawn and behaves like a fixed column: it can be
  // neither selected nor edited.
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TParameterTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section == 0) return QString::fromUtf8(messages::kParameterHeading);
  if (section == 1) return QString::fromUtf8(messages::kValueHeading);
  return {};
}

}  // namespace kerunda
