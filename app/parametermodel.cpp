#include "app/parametermodel.h"

#include "params/table.h"

namespace kerunda {

TParameterTableModel::TParameterTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TParameterTableModel::SetLines(std::vector<std::string> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void TParameterTableModel::UpdateLines(const std::vector<std::string>& lines) {
  if (lines.size() != lines_.size()) {
    SetLines(lines);
    return;
  }
  for (std::size_t row = 0; row < lines.size(); ++row) {
    if (lines_[row] == lines[row]) continue;
    lines_[row] = lines[row];
    const int r = static_cast<int>(row);
    emit dataChanged(index(r, 0), index(r, 1));
  }
}

int TParameterTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int TParameterTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant TParameterTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const std::string& line = lines_[static_cast<std::size_t>(index.row())];
  return QString::fromStdString(index.column() == 0 ? LineKey(line) : LineValue(line));
}

bool TParameterTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != 1 || role != Qt::EditRole) return false;
  std::string& line = lines_[static_cast<std::size_t>(index.row())];
  const std::string text = value.toString().toStdString();
  // Closing the editor unchanged must not touch the line: a line without "="
  // would otherwise gain one.
  if (text == LineValue(line)) return true;
  line = LineWithValue(line, text);
  emit dataChanged(this->index(index.row(), 0), index);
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
  if (section == 0) return QStringLiteral("Parametr");
  if (section == 1) return QStringLiteral("Hodnota");
  return {};
}

}  // namespace kerunda
