#pragma once
// The study's picture: for two varied parameters a map of one method's
// variants coloured by a chosen figure, with the variants that found no
// spring combination and those that failed in colours of their own; for one
// parameter a line of the figure over the parameter for every method, with
// the variants without a figure marked along the axis.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>

#include "study/study.h"

namespace kerunda {

class TStudyPlot : public QWidget {
  Q_OBJECT

 public:
  enum class TMode { Empty, Map, Lines };

  explicit TStudyPlot(QWidget* parent = nullptr);

  void SetResult(std::shared_ptr<const TStudyResult> result);
  void SetFigure(TStudyFigure figure);
  // The method the map shows (index into the plan's methods).
  void SetMethod(std::size_t method);
  TMode Mode() const;
  TStudyFigure Figure() const { return figure_; }

  // Where the map draws a variant; empty for a variant of another method or
  // without a map.
  QRectF CellRect(std::size_t variant) const;
  // The variant under a point of the picture.
  std::optional<std::size_t> VariantAt(const QPointF& point) const;

  // The colours a map cell takes: the scale from the least to the greatest
  // figure, and the variants without a figure.
  static QColor ScaleColour(double fraction);
  static QColor NoCombinationColour() { return QColor(0xc8, 0xc8, 0xc8); }
  static QColor ErrorColour() { return QColor(0x00, 0x00, 0x00); }
  static QColor NotRunColour() { return QColor(0xff, 0xff, 0xff); }
  // The colour of a method's line.
  static QColor MethodColour(std::size_t method);

  QSize sizeHint() const override { return {520, 440}; }
  QSize minimumSizeHint() const override { return {320, 260}; }

 signals:
  void VariantClicked(std::size_t variant);
  void VariantActivated(std::size_t variant);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The figure of a variant, when it has one.
  std::optional<double> ValueOf(std::size_t variant) const;
  QRectF PlotArea() const;
  void Rebuild();
  void PaintMap(QPainter& painter, const QRectF& area);
  void PaintLines(QPainter& painter, const QRectF& area);
  void PaintScale(QPainter& painter, const QRectF& area);
  QPointF LinePoint(const QRectF& area, double x, double y) const;
  QString VariantText(std::size_t variant) const;

  std::shared_ptr<const TStudyResult> result_;
  TStudyFigure figure_ = TStudyFigure::kFEmpty;
  std::size_t method_ = 0;
  // The figure's range over the variants shown, and the map's cells one
  // pixel each.
  std::optional<double> low_;
  std::optional<double> high_;
  QImage cells_;
  // The line chart's ranges: the parameter's, and the figure's with a margin.
  double x0_ = 0, x1_ = 1, y0_ = 0, y1_ = 1;
};

}  // namespace kerunda
