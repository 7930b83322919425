#pragma once
// A text fitted into a cell of the report, a table's or the title block's:
// broken between words into lines no wider than the cell, and made smaller
// where one word alone is wider or, in a cell of fixed height, where the
// lines do not fit under each other. A document that is signed or sent to a
// spring maker never shows half a word, nor text outside its cell.

#include <QFont>
#include <QStringList>

class QPaintDevice;
class QPainter;
class QRectF;

namespace kerunda {

struct TFittedText {
  QFont font;
  QStringList lines;
  double line_height = 0;
  double Height() const { return static_cast<double>(lines.size()) * line_height; }
};

// `text` in `font` (measured on `device`) within `width`; with `height`
// above 0 also within that height, else as many lines as it takes. Only a
// word too long even in a font a quarter of the size is broken between its
// characters, so that still nothing is lost.
TFittedText FitText(const QString& text, const QFont& font, const QPaintDevice* device, double width,
                    double height = 0);

// The lines in `box`, each aligned by `horizontal` (Qt::AlignLeft or
// Qt::AlignRight), the block centred in the box's height.
void PaintFitted(QPainter& p, const QRectF& box, int horizontal, const TFittedText& fitted);

}  // namespace kerunda
