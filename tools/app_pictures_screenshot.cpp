// The diagrams window's four tabs after a Calculate on the defaults, at its
// usual and at its minimum size, and the report as PDF:
// app_pictures_screenshot [FOLDER].

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

#include "app/diagramswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/reportcommands.h"
#include "report/report.h"
#include "tools/shots.h"

namespace {

bool GrabTabs(kerunda::tools::TShots& shots, kerunda::TDiagramsWindow* diagrams, const char* stem) {
  for (int i = 0; i < diagrams->Tabs()->count(); ++i) {
    diagrams->Tabs()->setCurrentIndex(i);
    const QByteArray name = QStringLiteral("%1-%2.png").arg(QLatin1String(stem)).arg(i + 1).toUtf8();
    if (!shots.Grab(diagrams, name.constData())) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {}, [](kerunda::tools::TShots& shots) {
    kerunda::TMainWindow window;
    window.show();
    window.Form()->CalculateButton->click();
    window.ReportCommands()->ShowDiagrams();
    kerunda::TDiagramsWindow* diagrams = window.ReportCommands()->Diagrams();
    if (!GrabTabs(shots, diagrams, "kerunda-diagramy")) return false;
    // The same tabs at the window's minimum size, where labels crowd most.
    diagrams->resize(diagrams->minimumSize());
    if (!GrabTabs(shots, diagrams, "kerunda-diagramy-min")) return false;

    const std::optional<kerunda::TReportSource> source =
        kerunda::ReportSourceOf(window.Form()->Core(), window.Form()->Clock()());
    if (!source) return false;
    QFile pdf(shots.Path("kerunda-zprava.pdf"));
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write(kerunda::ReportPdf(*source)) <= 0) return false;
    std::printf("%s\n", qPrintable(pdf.fileName()));
    return true;
  });
}
