// Renders the window before and after a Calculate on the defaults into two
// PNG files, for looking at the layout, and a third with the tooltip of the
// red buffer displacement drawn where it shows: app_screenshot <folder>.
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include <cstdio>

#include "app/appsetup.h"
#include "app/form1.h"
#include "app/mainwindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TMainWindow window;
  window.show();
  kerunda::TForm1& form = *window.Form();
  QApplication::processEvents();
  const QString before = folder.filePath(QStringLiteral("kerunda-before.png"));
  const QString after = folder.filePath(QStringLiteral("kerunda-after.png"));
  if (!window.grab().save(before)) return 1;
  form.CalculateButton->click();
  QApplication::processEvents();
  if (!window.grab().save(after)) return 1;

  // The tooltip is a window of its own: painted onto the window's picture.
  QLineEdit* red = form.BufferDisplacementEdit;
  const QPoint at = red->mapToGlobal(QPoint(red->width() / 2, red->height()));
  QToolTip::showText(at, red->toolTip(), red);
  QApplication::processEvents();
  QImage picture = window.grab().toImage();
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->inherits("QTipLabel") || !w->isVisible()) continue;
    QPainter painter(&picture);
    painter.drawPixmap(w->pos() - window.mapToGlobal(QPoint(0, 0)), w->grab());
  }
  const QString tooltip = folder.filePath(QStringLiteral("kerunda-red-tooltip.png"));
  if (!picture.save(tooltip)) return 1;
  std::printf("%s\n%s\n%s\n", qPrintable(before), qPrintable(after), qPrintable(tooltip));
  return 0;
}
