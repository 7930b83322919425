#include "app/controls.h"

#include <QLineEdit>
#include <QPainter>

namespace kerunda {

namespace {
constexpr int kTextInset = 2;
}

TFixedCellDelegate::TFixedCellDelegate(int fixed_rows, int fixed_columns, QObject* parent)
    : QStyledItemDelegate(parent), fixed_rows_(fixed_rows), fixed_columns_(fixed_columns) {}

bool TFixedCellDelegate::IsFixed(const QModelIndex& index) const {
  return index.row() < fixed_rows_ || index.column() < fixed_columns_;
}

void TFixedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QRect r = opt.rect;
  painter->save();
  painter->setClipRect(r);
  QColor text_color;
  if (IsFixed(index)) {
    const QPalette& pal = opt.palette;
    painter->fillRect(r, pal.color(QPalette::Button));
    // The raised edge's light half; the grid line is its dark half, which
    // leaves the whole cell width to the text.
    painter->setPen(pal.color(QPalette::Light));
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topLeft(), r.bottomLeft());
    text_color = pal.color(QPalette::ButtonText);
  } else {
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(r, selected ? opt.palette.color(group, QPalette::Highlight)
                                  : opt.palette.color(group, QPalette::Base));
    text_color = opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
  }
  painter->setPen(text_color);
  painter->setFont(opt.font);
  painter->drawText(r.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
  painter->restore();
}

TEditableComboBox::TEditableComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  // Typed text never becomes a new item.
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) { FollowText(text); });
}

void TEditableComboBox::ShowTextWithoutItem(const QString& text) {
  following_ = true;
  setCurrentIndex(-1);
  setEditText(text);
  following_ = false;
}

void TEditableComboBox::FollowText(const QString& text) {
  if (following_) return;
  const int item = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (item == currentIndex()) return;
  // Changing the index rewrites the edit; keep the user's cursor and the
  // completion's selection where they were.
  QLineEdit* edit = lineEdit();
  const int cursor = edit->cursorPosition();
  const int selection_start = edit->selectionStart();
  const int selection_length = static_cast<int>(edit->selectedText().size());
  following_ = true;
  setCurrentIndex(item);
  if (edit->text() != text) edit->setText(text);
  if (selection_length > 0 && cursor == selection_start)
    edit->setSelection(selection_start + selection_length, -selection_length);
  else if (selection_length > 0)
    edit->setSelection(selection_start, selection_length);
  else
    edit->setCursorPosition(cursor);
  following_ = false;
}

}  // namespace kerunda
