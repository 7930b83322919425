#pragma once
// The parameter table as the window shows it: one row per key=value line,
// the key in column 0 (never editable) and the value in column 1. The lines
// themselves are the data, because Open, Save, the protocol and the diameter
// write-back all address them by position.

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace kerunda {

class TParameterTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TParameterTableModel(QObject* parent = nullptr);

  const std::vector<std::string>& Lines() const { return lines_; }
  // Replaces every line (Open): the view starts over.
  void SetLines(std::vector<std::string> lines);
  // Rewrites the lines in place where the count stays (the diameter
  // write-back), so the user's current cell survives.
  void UpdateLines(const std::vector<std::string>& lines);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  std::vector<std::string> lines_;
};

}  // namespace kerunda
