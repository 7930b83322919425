#include "app/appsetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QStringList>
#include <QTranslator>

namespace kerunda {

namespace {
constexpr int kFontPixels = 11;  // 8 pt at 96 dpi
}

void SetUpApplication() {
  // "MS Sans Serif" has no Linux font. DejaVu Sans Condensed comes closest
  // to its narrow 8 pt glyphs and line height (the longest parameter key
  // fits the 130 pixel key column); Liberation Sans, Arial's metric twin, is
  // the fallback. Arial itself is mapped to Liberation Sans by fontconfig.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             QStringList{QStringLiteral("DejaVu Sans Condensed"),
                                         QStringLiteral("Liberation Sans")});
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));

  // The name the settings (recent files) are kept under, and the desktop
  // entry that desktops match the window to, for its menu entry and icon.
  QCoreApplication::setOrganizationName(QStringLiteral("Kerunda"));
  QCoreApplication::setApplicationName(QStringLiteral("Kerunda"));
  QGuiApplication::setDesktopFileName(QStringLiteral("cz.kerunda.Kerunda"));

  // Qt's own texts (file, print and message dialogs) in the desktop's
  // language; the program's own texts are Czech already.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
}

QFont ArialFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kFontPixels);
  return font;
}

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(kFontPixels);
  return font;
}

}  // namespace kerunda

namespace kerunda {

QPixmap ProgramIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(":/cz.kerunda.Kerunda.svg"));
  QPainter painter(&pixmap);
  renderer.render(&painter);
  return pixmap;
}

}  // namespace kerunda
