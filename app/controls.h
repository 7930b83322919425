#pragma once
// Small control behaviours the window's grids and drop-down need beyond
// what Qt offers out of the box.

#include <QComboBox>
#include <QStyledItemDelegate>

namespace kerunda {

// Draws the first rows and columns of a grid as fixed (header) cells in the
// button face colour with a raised edge, and the other cells with the
// text's small inset, never elided.
class TFixedCellDelegate : public QStyledItemDelegate {
 public:
  TFixedCellDelegate(int fixed_rows, int fixed_columns, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  bool IsFixed(const QModelIndex& index) const;

 private:
  int fixed_rows_;
  int fixed_columns_;
};

// A drop-down the engineer picks from and cannot type into: no free text
// can stand for a method, and keys such as Ctrl+E reach the window's
// shortcuts. With no item selected it shows a text of its own.
class TChoiceBox : public QComboBox {
 public:
  explicit TChoiceBox(QWidget* parent);
  // Shows `text` with no item selected.
  void ShowTextWithoutItem(const QString& text);
  // The text the box shows: the item's, or the one shown without an item.
  QString ShownText() const;
};

}  // namespace kerunda
