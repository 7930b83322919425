// Renders the diagrams window's four tabs after a Calculate on the defaults
// into PNG files, at its usual and at its minimum size, and writes the report
// as PDF, for looking at them:
// app_pictures_screenshot <folder>. Run it under Xvfb. Not a test.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <ctime>

#include "app/appsetup.h"
#include "app/diagramswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/reportcommands.h"
#include "report/report.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  kerunda::TMainWindow window;
  window.show();
  window.Form()->CalculateButton->click();
  window.ReportCommands()->ShowDiagrams();
  kerunda::TDiagramsWindow* diagrams = window.ReportCommands()->Diagrams();
  for (int i = 0; i < diagrams->Tabs()->count(); ++i) {
    diagrams->Tabs()->setCurrentIndex(i);
    QApplication::processEvents();
    const QString name = folder.filePath(QStringLiteral("kerunda-diagramy-%1.png").arg(i + 1));
    if (!diagrams->grab().save(name)) return 1;
    std::printf("%s\n", qPrintable(name));
  }
  // The same tabs at the window's minimum size, where labels crowd most.
  diagrams->resize(diagrams->minimumSize());
  for (int i = 0; i < diagrams->Tabs()->count(); ++i) {
    diagrams->Tabs()->setCurrentIndex(i);
    QApplication::processEvents();
    const QString name = folder.filePath(QStringLiteral("kerunda-diagramy-min-%1.png").arg(i + 1));
    if (!diagrams->grab().save(name)) return 1;
    std::printf("%s\n", qPrintable(name));
  }
  const std::optional<kerunda::TReportSource> source =
      kerunda::ReportSourceOf(window.Form()->Core(), window.Form()->Clock()());
  if (!source) return 1;
  QFile pdf(folder.filePath(QStringLiteral("kerunda-zprava.pdf")));
  if (!pdf.open(QIODevice::WriteOnly) || pdf.write(kerunda::ReportPdf(*source)) <= 0) return 1;
  std::printf("%s\n", qPrintable(pdf.fileName()));
  return 0;
}
