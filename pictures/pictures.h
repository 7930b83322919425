#pragma once
// The four pictures of a calculated design, by name: the characteristics
// and the nests of both stages, as the window's tabs, the report's figures
// and the batch tool's SVG files show them.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <array>
#include <optional>

#include "checks/checks.h"
#include "messages/messages.h"
#include "pictures/characteristic.h"
#include "pictures/nest.h"

class QPainter;
class QRectF;

namespace kerunda {

enum class TPictureKind { SekCharacteristic, PrimCharacteristic, SekNests, PrimNests };

struct TPictureInfo {
  TPictureKind kind;
  const char* file_stem;  // the batch tool's file, without ".svg"
  const char* tab;        // the window's tab
};

inline constexpr std::array<TPictureInfo, 4> kPictures = {{
    {TPictureKind::SekCharacteristic, "sek-charakteristika", messages::kTabSekCharacteristic},
    {TPictureKind::PrimCharacteristic, "prim-charakteristika", messages::kTabPrimCharacteristic},
    {TPictureKind::SekNests, "sek-pruziny", messages::kTabSekNests},
    {TPictureKind::PrimNests, "prim-pruziny", messages::kTabPrimNests},
}};

struct TPictures {
  TCharacteristic sek_characteristic;
  TCharacteristic prim_characteristic;
  TNestPicture sek_nests;
  TNestPicture prim_nests;
};

// The pictures of a design that calculated. They take the solid lengths and
// the minimum gap sums from the checks, which no setting of the checks
// changes; so the pictures need no settings, and a settings row that is no
// number leaves them as they are. Their texts write decimals with
// `separator`.
TPictures MakePictures(const TSuspensionDesign& design, char separator = '.');

// The size a picture is laid out for in files, in pixels; the window fits
// them to its tabs.
QSize PictureSize(TPictureKind kind);

// The nests of both stages are painted to one scale, the one that fits both
// into `area` (SharedNestScale), so two pictures of one size compare.
void PaintPicture(QPainter& painter, const TPictures& pictures, TPictureKind kind, const QRectF& area);
double SharedNestScale(const TPictures& pictures, const QRectF& area);

// The picture as an SVG document of PictureSize, and as a PNG image of
// `scale` times PictureSize. Need a QGuiApplication (the fonts).
QByteArray PictureSvg(const TPictures& pictures, TPictureKind kind);
QImage PictureImage(const TPictures& pictures, TPictureKind kind, double scale = 1);
QByteArray PicturePng(const TPictures& pictures, TPictureKind kind, double scale = 1);

}  // namespace kerunda
