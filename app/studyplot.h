#pragma once
// The study's picture in the study window: the map over two chosen
// parameters, or for one parameter the lines, as the pictures library
// paints them (pictures/studymap.h). The window chooses what it shows and
// answers the mouse: a cell's or a point's variant as a tip, on a click
// and on a double click.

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
  // The cells the map shows now.
  const TStudyMap& ShownMap() const { return map_.map; }

  // Where the map draws a variant; empty for a variant of another method or
  // without a map.
  QRectF CellRect(std::size_t variant) const;
  // The variant under a point of the picture: in a map cell, the one whose
  // figure the cell shows.
  std::optional<std::size_t> VariantAt(const QPointF& point) const;
  QSize sizeHint() const override { return kStudyPictureSize; }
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
  QString ColumnTitle() const;
  QRectF PlotArea() const;
  void Rebuild();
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
  // What the picture shows, as the pictures library paints it.
  TStudyMapPicture map_;
  TStudyLinesPicture lines_;
};

}  // namespace kerunda
