// Renders the four pictures of the default car into PNG files, for looking
// at them: pictures_screenshot <folder>. Not a test.

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include "checks/checks.h"
#include "core/commands.h"
#include "pictures/pictures.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TCommandCore core('.');
  if (!core.Calculate().ok()) return 1;
  const kerunda::TChecksRun checks =
      kerunda::CheckSpringsOfTable(*core.ResultDesign(), core.Lines(), core.ConversionSeparator());
  if (!checks.checks) return 1;
  const kerunda::TPictures pictures = kerunda::MakePictures(*core.ResultDesign(), *checks.checks);
  for (const kerunda::TPictureInfo& info : kerunda::kPictures) {
    const QString name = folder.filePath(QString::fromUtf8(info.file_stem) + QStringLiteral(".png"));
    if (!kerunda::PictureImage(pictures, info.kind).save(name)) return 1;
    std::printf("%s\n", qPrintable(name));
  }
  return 0;
}
