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

// An editable drop-down whose selected item follows the text: the item whose
// text the edit shows, or none (-1) for typed free text.
class TEditableComboBox : public QComboBox {
 public:
  explicit TEditableComboBox(QWidget* parent);
  // Shows a text without selecting any item, whatever the text is.
  void ShowTextWithoutItem(const QString& text);

 private:
  void FollowText(const QString& text);
  bool following_ = false;
};

}  // namespace kerunda
