/*
 * Builds the pictures of both stages from one design and renders a chosen one onto a painter, into
 * an SVG document or into a raster image. MakePictures does the calculating part once; its result
 * is then passed read-only to the rest. PaintPicture is the one place that maps a kind to its
 * painting routine, so SVG, image and PNG output share the same drawing, laid out on the canvas
 * PictureSize gives.
 */
#include "pictures/pictures.h"

#include <QBuffer>
#include <QPainter>
#include <QRectF>
#include <QSvgGenerator>

#include "pictures/paint.h"

#include <algorithm>

namespace kerunda {

TPictures MakePictures(const TSuspensionDesign& design, char separator) {
  const TChecks checks = CheckSprings(design, TCheckSettings{});
  // The order must follow the members of TPictures: secondary before primary, characteristics
  // before nests. Both stages share a type, so a swap would still compile.
  TPictures pictures{MakeCharacteristic(design, checks, TStage::Secondary),
                     MakeCharacteristic(design, checks, TStage::Primary),
                     MakeNestPicture(design, TStage::Secondary, separator),
                     MakeNestPicture(design, TStage::Primary, separator)};
  // MakeCharacteristic takes no separator, so it is set here; the nests get theirs as an argument.
  pictures.sek_characteristic.separator = separator;
  pictures.prim_characteristic.separator = separator;
  return pictures;
}

QSize PictureSize(TPictureKind kind) {
  switch (kind) {
    case TPictureKind::SekCharacteristic:
    case TPictureKind::PrimCharacteristic: return {900, 600};
    case TPictureKind::SekNests:
    case TPictureKind::PrimNests: return {900, 640};
  }
  return {900, 600};
}

double SharedNestScale(const TPictures& pictures, const QRectF& area) {
  // The smaller scale wins: with fits of 1.2 and 0.9 both stages are drawn at 0.9, so neither
  // outgrows the area.
  return std::min(LayOutNests(pictures.sek_nests, area).scale, LayOutNests(pictures.prim_nests, area).scale);
}

void PaintPicture(QPainter& painter, const TPictures& pictures, TPictureKind kind, const QRectF& area) {
  // The nests of both stages to one scale on canvases of one size: the
  // window's two tabs and the two files compare at a glance.
  switch (kind) {
    case TPictureKind::SekCharacteristic: PaintCharacteristic(painter, pictures.sek_characteristic, area); break;
    case TPictureKind::PrimCharacteristic: PaintCharacteristic(painter, pictures.prim_characteristic, area); break;
    case TPictureKind::SekNests:
      PaintNests(painter, pictures.sek_nests, area, SharedNestScale(pictures, area));
      break;
    case TPictureKind::PrimNests:
      PaintNests(painter, pictures.prim_nests, area, SharedNestScale(pictures, area));
      break;
  }
}

namespace {

QString TitleOf(TPictureKind kind) {
  switch (kind) {
    case TPictureKind::SekCharacteristic: return CharacteristicTitle(TStage::Secondary);
    case TPictureKind::PrimCharacteristic: return CharacteristicTitle(TStage::Primary);
    case TPictureKind::SekNests: return NestsTitle(TStage::Secondary);
    case TPictureKind::PrimNests: return NestsTitle(TStage::Primary);
  }
  return {};
}

}  // namespace

QByteArray PictureSvg(const TPictures& pictures, TPictureKind kind) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const QSize size = PictureSize(kind);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  // With the view box equal to the size, one painter unit is one pixel of the document.
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(TitleOf(kind));
  svg.setDescription(QStringLiteral("Kerunda"));
  QPainter painter(&svg);
  PaintPicture(painter, pictures, kind, QRectF(QPointF(0, 0), size));
  // The generator completes the document when painting ends, so this must come before the bytes
  // are returned.
  painter.end();
  return bytes;
}

QImage PictureImage(const TPictures& pictures, TPictureKind kind, double scale) {
  const QSize size = PictureSize(kind);
  QImage image((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::white);
  QPainter painter(&image);
  // Painting stays in PictureSize units: at scale 2 a 900 by 600 layout fills 1800 by 1200 pixels,
  // redrawn rather than stretched.
  painter.scale(scale, scale);
  PaintPicture(painter, pictures, kind, QRectF(QPointF(0, 0), size));
  painter.end();
  return image;
}

QByteArray PicturePng(const TPictures& pictures, TPictureKind kind, double scale) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  PictureImage(pictures, kind, scale).save(&buffer, "PNG");
  return bytes;
}

}  // namespace kerunda
