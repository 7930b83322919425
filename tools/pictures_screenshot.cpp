// The four pictures of the default car, as the batch tool draws them:
// pictures_screenshot [FOLDER [WIDTHxHEIGHT]], the size another canvas than
// the files' own, as a window tab might have it.

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <memory>

#include "core/commands.h"
#include "pictures/pictures.h"
#include "tools/shots.h"

// RunShots creates the application before it calls the lambda, so images and text can be drawn
// here. Returning false ends the run with exit status 1.
int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(
      argc, argv, {kerunda::tools::TScreen::Drawing, "[WIDTHxHEIGHT]", 1}, [](kerunda::tools::TShots& shots) {
        const std::unique_ptr<kerunda::TCommandCore> core = kerunda::tools::CalculatedDefaultCar();
        if (!core) return false;
        const kerunda::TPictures pictures = kerunda::MakePictures(*core->ResultDesign());
        // A default QSize is -1 by -1 and so invalid, which later selects the pictures' own size.
        QSize canvas;
        if (!shots.MoreArguments().isEmpty()) {
          const QStringList size = shots.MoreArguments()[0].split(QLatin1Char('x'));
          if (size.size() == 2) canvas = QSize(size[0].toInt(), size[1].toInt());
          // toInt gives 0 for text it cannot read, so "800xabc" becomes 800 by 0 and is refused as
          // empty. "800" has no second part, leaves canvas invalid and is refused too.
          if (!canvas.isValid() || canvas.isEmpty()) {
            std::fprintf(stderr, "not a size: %s\n", qPrintable(shots.MoreArguments()[0]));
            return false;
          }
        }
        for (const kerunda::TPictureInfo& info : kerunda::kPictures) {
          QString stem = QString::fromUtf8(info.file_stem);
          QImage image;
          if (canvas.isValid()) {
            stem += QStringLiteral("-%1x%2").arg(canvas.width()).arg(canvas.height());
            image = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised pixels, so it is filled before painting.
            image.fill(Qt::white);
            // The painter is destroyed at the end of this block, so painting has finished before
            // Save reads the image.
            QPainter painter(&image);
            kerunda::PaintPicture(painter, pictures, info.kind, QRectF(QPointF(0, 0), canvas));
          } else {
            image = kerunda::PictureImage(pictures, info.kind);
          }
          if (!shots.Save(image, stem + QStringLiteral(".png"))) return false;
        }
        return true;
      });
}
