#pragma once
// The study's picture. For two or more varied parameters a map over two of
// them, chosen, of one method's variants coloured by a chosen figure: each
// cell holds the best figure over the other parameters, and the variants
// that found no spring combination and those that failed show in colours of
// their own. For one parameter a line of the figure over the parameter for
// every method, with the variants without a figure marked along the axis.
// Axes carry Czech titles with units and ticks at round values; the
// stiffness ratio's target band and the summary's red limits are drawn where
// the figure has them.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pictures/studymap.h"
#include "study/map.h"
#include "study/display.h"
#include "study/study.h"

namespace kerunda {

class TStudyPlot : public QWidget {
  Q_OBJECT

 public:
  enum class TMode { Empty, Map, Lines };

  explicit TStudyPlot(QWidget* parent = nullptr);

  void SetResult(std::shared_ptr<const TStudyResult> result);
  // A ranked run's map, counted as it streamed over every variant: from now
  // on the map shows its axes, column and rule, the method still chosen.
  // Without one, a ranked result has no picture: its few rows would draw a
  // picture of some variants only. SetResult forgets it.
  void SetStreamedMap(std::shared_ptr<const TStudyMapAccumulator> map);
  // What the picture shows: a numeric column of the study's CSV (a figure,
  // the spring mass), by its key.
  void SetColumn(const std::string& key);
  void SetFigure(TStudyFigure figure);
  // The method the map shows (index into the plan's methods).
  void SetMethod(std::size_t method);
  // The parameters along the map's x and y (indices into the plan's axes);
  // ignored unless they are two different axes of the plan.
  void SetMapAxes(std::size_t x, std::size_t y);
  // Which figure is the best of a cell that stands for several variants:
  // the greatest, or the least.
  void SetBestIsGreatest(bool greatest);
  // Only the variants that conform count, in the map and the lines.
  void SetConformingOnly(bool only);
  TMode Mode() const;
  const std::string& Column() const { return key_; }
  std::size_t MapX() const { return map_x_; }
  std::size_t MapY() const { return map_y_; }

  // Where the map draws a variant; empty for a variant of another method or
  // without a map.
  QRectF CellRect(std::size_t variant) const;
  // The variant under a point of the picture: in a map cell, the one whose
  // figure the cell shows.
  std::optional<std::size_t> VariantAt(const QPointF& point) const;
  // The round values of the ticks of the figure's scale (the line chart's
  // vertical axis, the map's colour bar).
  const std::vector<double>& FigureTicks() const { return figure_ticks_; }

  // The colours a map cell takes: the scale from the least to the greatest
  // figure, and the variants without a figure.
  static QColor ScaleColour(double fraction);
  static QColor NoCombinationColour() { return StudyNoCombinationColour(); }
  static QColor ErrorColour() { return StudyErrorColour(); }
  static QColor NotRunColour() { return StudyNotRunColour(); }
  // Calculated, but not conforming (when only those count) or without the
  // figure.
  static QColor NoFigureColour() { return StudyNoFigureColour(); }
  // The colour of a method's line.
  static QColor MethodColour(std::size_t method);
  // The stiffness ratio's band and the red limits.
  static QColor BandColour() { return QColor(0x2c, 0xa0, 0x2c, 0x38); }
  static QColor RedLimitColour() { return QColor(0xd6, 0x27, 0x28); }

  QSize sizeHint() const override { return {560, 460}; }
  QSize minimumSizeHint() const override { return {360, 280}; }

 signals:
  void VariantClicked(std::size_t variant);
  void VariantActivated(std::size_t variant);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The figure of a variant, when it has one and counts.
  std::optional<double> ValueOf(std::size_t variant) const;
  std::size_t AxisIndex(std::size_t variant, std::size_t axis) const;
  QString ColumnTitle() const;
  QRectF PlotArea() const;
  void Rebuild();
  void RebuildMap();
  void PaintMap(QPainter& painter, const QRectF& area);
  void PaintLines(QPainter& painter, const QRectF& area);
  void PaintScale(QPainter& painter, const QRectF& area);
  void PaintMarks(QPainter& painter, const QRectF& area);
  void PaintMapAxis(QPainter& painter, const QRectF& area, std::size_t axis, bool horizontal);
  QPointF LinePoint(const QRectF& area, double x, double y) const;
  double ScaleFraction(double value) const;
  QString VariantText(std::size_t variant) const;

  std::shared_ptr<const TStudyResult> result_;
  std::shared_ptr<const TStudyMapAccumulator> streamed_;
  std::string key_ = "f_empty";
  std::optional<std::size_t> column_;  // of key_ in the study's CSV
  std::size_t method_ = 0;
  std::size_t map_x_ = 0;
  std::size_t map_y_ = 1;
  bool best_is_greatest_ = false;
  bool conforming_only_ = false;
  // The figure's range over the variants shown, and its scale: the range
  // widened to round ticks.
  std::optional<double> low_;
  std::optional<double> high_;
  double scale_low_ = 0, scale_high_ = 1;
  std::vector<double> figure_ticks_;
  TStudyFigureMarks marks_;
  // The map's cells one pixel each, and the variant each stands for.
  QImage cells_;
  std::vector<std::size_t> cell_variants_;
  // The line chart's range of the parameter.
  double x0_ = 0, x1_ = 1;
};

}  // namespace kerunda
