#pragma once
// The look the characteristic and the nest drawing share: the fonts and the
// colours of the outer spring, the inner one and the nest. Inside the
// pictures library only.

#include <QColor>
#include <QFont>
#include <QString>

#include "calc/design.h"
#include "checks/display.h"
#include "pictures/paint.h"
#include "pictures/qtext.h"

namespace kerunda::picture_style {

inline QFont PictureFont(int pixels, bool bold = false) {
  QFont font = OutputFont(bold);
  font.setPixelSize(pixels);
  return font;
}

inline constexpr int kTitlePixels = 15;
inline constexpr int kLabelPixels = 12;
inline constexpr int kSmallPixels = 11;

// The outer spring blue, the inner one orange, the nest dark red: the same
// in the characteristic and in the nest drawing.
inline const QColor kOuterColour(0x1f, 0x4e, 0x96);
inline const QColor kInnerColour(0xc0, 0x5a, 0x00);
inline const QColor kNestColour(0x9a, 0x10, 0x10);
inline const QColor kOuterFill(0x9d, 0xbd, 0xe6);
inline const QColor kInnerFill(0xf2, 0xc0, 0x8a);
inline const QColor kGridColour(0xdd, 0xdd, 0xdd);
inline const QColor kInk(0x20, 0x20, 0x20);

inline QString StageName(TStage stage) {
  for (const TSpringInfo& info : kSprings)
    if (info.stage == stage) return Q(info.stage_heading);
  return {};
}

}  // namespace kerunda::picture_style
