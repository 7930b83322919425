/*
 * Wraps a text at its spaces and shrinks the font until the lines fit, then paints them. Font,
 * lines and line height travel together in TFittedText, so painting measures nothing again.
 */
#include "report/fit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

namespace kerunda {

namespace {

// Greedy: as many words on a line as fit; a word wider than the line on a
// line of its own, or, when `split_words`, broken between its characters.
QStringList BreakLines(const QString& text, const QFontMetricsF& m, double width, bool split_words) {
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (m.horizontalAdvance(joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    line = word;
    if (split_words)
      while (line.size() > 1 && m.horizontalAdvance(line) > width) {
        // Takes at least one character, so the loop ends even in a very narrow cell; the remainder
        // stays in line, where the next word may join it.
        qsizetype n = line.size() - 1;
        while (n > 1 && m.horizontalAdvance(line.left(n)) > width) --n;
        lines << line.left(n);
        line = line.mid(n);
      }
  }
  // Empty text still gives one empty line, and so one line's height.
  if (!line.isEmpty() || lines.isEmpty()) lines << line;
  return lines;
}

}  // namespace

TFittedText FitText(const QString& text, const QFont& font, const QPaintDevice* device, double width,
                    double height) {
  TFittedText fitted;
  for (double scale = 1;; scale *= 0.93) {
    fitted.font = font;
    fitted.font.setPointSizeF(font.pointSizeF() * scale);
    const QFontMetricsF m(fitted.font, device);
    fitted.line_height = m.height();
    // 0.93 to the 20th power is about 0.234, so the 21st try is the last, returned even if still
    // too high.
    const bool last = scale < 0.25;
    fitted.lines = BreakLines(text, m, width, last);
    bool fits = height <= 0 || fitted.Height() <= height;
    // Before the last try an overwide word comes back whole; this sends it to a smaller font.
    for (const QString& line : fitted.lines) fits = fits && m.horizontalAdvance(line) <= width;
    if (fits || last) return fitted;
  }
}

void PaintFitted(QPainter& p, const QRectF& box, int horizontal, const TFittedText& fitted) {
  p.setFont(fitted.font);
  double y = box.top() + (box.height() - fitted.Height()) / 2;
  for (const QString& line : fitted.lines) {
    p.drawText(QRectF(box.left(), y, box.width(), fitted.line_height),
               horizontal | Qt::AlignVCenter | Qt::TextDontClip, line);
    y += fitted.line_height;
  }
}

}  // namespace kerunda
