// Renders the window before and after a Calculate on the defaults into two
// PNG files, for looking at the layout: app_screenshot <folder>.
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QDir>
#include <QPushButton>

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
  std::printf("%s\n%s\n", qPrintable(before), qPrintable(after));
  return 0;
}
