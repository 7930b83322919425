// Renders the four pictures of the default car into PNG files, for looking
// at them: pictures_screenshot <folder> [WIDTHxHEIGHT]. Not a test.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

#include "core/commands.h"
#include "pictures/pictures.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TCommandCore core('.');
  if (!core.Calculate().ok()) return 1;
  const kerunda::TPictures pictures = kerunda::MakePictures(*core.ResultDesign());
  // Another canvas than the files' own, as a window tab might have it.
  QSize canvas;
  if (argc > 2) {
    const QStringList size = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
    if (size.size() == 2) canvas = QSize(size[0].toInt(), size[1].toInt());
  }
  for (const kerunda::TPictureInfo& info : kerunda::kPictures) {
    QString stem = QString::fromUtf8(info.file_stem);
    QImage image;
    if (canvas.isValid()) {
      stem += QStringLiteral("-%1x%2").arg(canvas.width()).arg(canvas.height());
      image = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter painter(&image);
      kerunda::PaintPicture(painter, pictures, info.kind, QRectF(QPointF(0, 0), canvas));
    } else {
      image = kerunda::PictureImage(pictures, info.kind);
    }
    const QString name = folder.filePath(stem + QStringLiteral(".png"));
    if (!image.save(name)) return 1;
    std::printf("%s\n", qPrintable(name));
  }
  return 0;
}
