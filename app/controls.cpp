#include "app/controls.h"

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
    // A marked cell keeps its colour under the selection's frame of text.
    const QVariant mark = index.data(Qt::BackgroundRole);
    const QColor base = mark.canConvert<QColor>() ? mark.value<QColor>() : opt.palette.color(group, QPalette::Base);
    painter->fillRect(r, selected && !mark.isValid() ? opt.palette.color(group, QPalette::Highlight) : base);
    if (selected && mark.isValid()) {
      painter->setPen(opt.palette.color(group, QPalette::Highlight));
      painter->drawRect(r.adjusted(0, 0, -1, -1));
    }
    text_color = opt.palette.color(group, selected && !mark.isValid() ? QPalette::HighlightedText : QPalette::Text);
  }
  painter->setPen(text_color);
  painter->setFont(opt.font);
  painter->drawText(r.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, opt.text);
  painter->restore();
}

TChoiceBox::TChoiceBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  // The text shown without an item reads as an item's, not as a faint hint.
  QPalette p = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    p.setColor(group, QPalette::PlaceholderText, p.color(group, QPalette::Text));
  setPalette(p);
}

void TChoiceBox::ShowTextWithoutItem(const QString& text) {
  setPlaceholderText(text);
  setCurrentIndex(-1);
}

QString TChoiceBox::ShownText() const { return currentIndex() < 0 ? placeholderText() : currentText(); }

}  // namespace kerunda
