// The window's guards against losing work and mixing designs: the question
// before Open replaces unsaved changes, the refused report of stale results,
// a marked row with its status line, Diagramy at its minimum size, the print
// preview and Vlastnosti návrhu: app_design_screenshot [FOLDER]. The boxes
// are windows of their own: run it under xvfb-run -a.

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <string>

#include "app/diagramswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/propertiesdialog.h"
#include "app/reportcommands.h"
#include "params/table.h"
#include "textio/textlines.h"
#include "tools/shots.h"

namespace {

// Runs `show`, which opens a modal window; once it is up the whole screen
// is saved as `name` and the modal window closed, as a cancel.
void GrabModal(kerunda::tools::TShots& shots, const char* name, const std::function<void()>& show) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [&shots, timer, name] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    // Painted fully before the picture is taken.
    QTimer::singleShot(400, [&shots, modal, name, timer] {
      shots.GrabScreen(name);
      modal->close();
      timer->deleteLater();
    });
  });
  timer->start(50);
  show();
}

void WriteFile(const QString& path, const std::vector<std::string>& lines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return;
  const std::string bytes = kerunda::JoinTextLines(lines);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {kerunda::tools::TScreen::Desktop}, [](kerunda::tools::TShots& shots) {
    QTemporaryDir dir;
    std::vector<std::string> vuz = kerunda::DefaultParameterLines();
    vuz[1] = "stani=60";
    std::vector<std::string> orig = kerunda::DefaultParameterLines();
    orig[5] = "max_v=140";
    const QString vuz_file = dir.filePath(QStringLiteral("vuz.txt"));
    const QString orig_file = dir.filePath(QStringLiteral("vuz-orig.txt"));
    WriteFile(vuz_file, vuz);
    WriteFile(orig_file, orig);

    kerunda::TMainWindow window;
    window.move(20, 20);
    window.show();
    kerunda::TForm1& form = *window.Form();
    QAbstractItemModel* table = form.ParameterTable->model();
    QApplication::processEvents();

    // An edit, then another file from the recent files: the question.
    form.OpenFile(vuz_file);
    table->setData(table->index(0, 1), QStringLiteral("80"));
    GrabModal(shots, "design-open-question.png", [&] { window.OpenRecent(orig_file); });

    // vuz.txt calculated and saved, vuz-orig.txt opened: the report refused.
    form.CalculateButton->click();
    form.SaveToCurrentFile();
    form.OpenFile(orig_file);
    QApplication::processEvents();
    GrabModal(shots, "design-stale-pdf.png", [&] { window.ReportPdfAction->trigger(); });

    // A mass that is no number: the error box, then the marked row and the
    // status line.
    table->setData(table->index(4, 1), QStringLiteral("16x"));
    GrabModal(shots, "design-error-box.png", [&] { form.CalculateButton->click(); });
    form.ParameterTable->setCurrentIndex(table->index(2, 1));
    shots.Grab(&window, "design-marked-row.png");

    // The diagrams of a calculated design at the window's least size.
    table->setData(table->index(4, 1), QStringLiteral("1100"));
    form.CalculateButton->click();
    window.ReportCommands()->ShowDiagrams();
    kerunda::TDiagramsWindow* diagrams = window.ReportCommands()->Diagrams();
    diagrams->resize(diagrams->minimumSize().expandedTo(diagrams->minimumSizeHint()));
    QApplication::processEvents();
    QTimer::singleShot(300, [] {});
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    shots.Grab(diagrams, "design-diagrams-minimum.png");
    diagrams->close();

    GrabModal(shots, "design-print-preview.png", [&] { window.PrintAction->trigger(); });

    // Vlastnosti návrhu, its two pages.
    kerunda::TPropertiesDialog* properties = kerunda::ShowPropertiesDialog(&form, &window);
    auto* pages = properties->findChild<QTabWidget*>(QStringLiteral("PropertiesPages"));
    shots.Grab(properties, "design-properties.png");
    pages->setCurrentIndex(1);
    shots.Grab(properties, "design-properties-production.png");
    properties->close();
    // A table without its 14 rows: the dialog says why it cannot take them.
    form.SetParameterLines({"sezeni=78", "stani=62"});
    properties = kerunda::ShowPropertiesDialog(&form, &window);
    shots.Grab(properties, "design-properties-short.png");
    properties->close();
    return true;
  });
}
