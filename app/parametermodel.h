#pragma once
// The parameter table as the window shows it: one row per key=value line of
// the command core's table, the key in column 0 (never editable) and the
// value in column 1. The lines themselves stay the core's, because Open,
// Save, the protocol and the diameter write-back all address them by
// position.

#include <QAbstractTableModel>

#include <string>
#include <vector>

#include "params/inputs.h"
#include "textio/tablelines.h"

namespace kerunda {

class TCommandCore;

class TParameterTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TParameterTableModel(TCommandCore& core, QObject* parent = nullptr);

  // The core's lines were replaced (Open): the view starts over.
  void Reset();
  // The core's lines were rewritten from `before`: where the count stays
  // (the diameter write-back) only the changed rows are redrawn, so the
  // user's current cell survives.
  void Update(const TTableLines& before);
  // The rows whose text does not convert, or whose value makes no sense for
  // a car, as the next Calculate converts them: marked red, with the reason
  // as their tooltip. Read afresh after every change and Calculate.
  const std::vector<TRowProblem>& Problems() const { return problems_; }
  void RefreshProblems();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 signals:
  // The engineer typed a new value into a value cell (0-based row). The
  // form makes the change, as a step that can be undone, before setData
  // returns.
  void ValueTyped(int row, const QString& value);

 private:
  const TRowProblem* ProblemOf(int row) const;  // 0-based row

  TCommandCore& core_;
  std::vector<TRowProblem> problems_;
};

}  // namespace kerunda
