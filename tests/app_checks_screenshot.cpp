// Renders the checks window before and after a Calculate on the defaults
// into two PNG files, for looking at its layout: app_checks_screenshot
// <folder>.
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen.

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>

#include "app/appsetup.h"
#include "app/checkswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TMainWindow window;
  window.show();
  kerunda::TChecksWindow* checks = window.ShowChecks();
  QApplication::processEvents();
  const QString hint = folder.filePath(QStringLiteral("kerunda-checks-hint.png"));
  if (!checks->grab().save(hint)) return 1;
  window.Form()->CalculateButton->click();
  QApplication::processEvents();
  const QString file = folder.filePath(QStringLiteral("kerunda-checks.png"));
  if (!checks->grab().save(file)) return 1;
  std::printf("%s\n%s\n", qPrintable(hint), qPrintable(file));
  return 0;
}
