// Not a test: the window's guards against losing work and mixing designs, as
// PNG files for looking at them: the question before Open replaces unsaved
// changes, the refused report of stale results, a marked row with its status
// line, Diagramy at its minimum size and the print preview:
// app_design_screenshot <folder>. Run it under Xvfb, where the boxes are
// real windows of their own.

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

#include "app/appsetup.h"
#include "app/diagramswindow.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/reportcommands.h"
#include "params/table.h"
#include "textio/textlines.h"

namespace {

bool ok = true;

void Print(const QString& file) { std::printf("%s\n", qPrintable(file)); }

// Runs `show`, which opens a modal window; once it is up the whole screen
// is saved to `file` and the modal window closed, as a cancel.
void GrabModal(const QString& file, const std::function<void()>& show) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, file] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    timer->stop();
    // Painted fully before the picture is taken.
    QTimer::singleShot(400, [modal, file, timer] {
      ok = QGuiApplication::primaryScreen()->grabWindow(0).save(file) && ok;
      Print(file);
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
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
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
  GrabModal(folder.filePath(QStringLiteral("design-open-question.png")), [&] { window.OpenRecent(orig_file); });

  // vuz.txt calculated and saved, vuz-orig.txt opened: the report refused.
  form.CalculateButton->click();
  form.SaveToCurrentFile();
  form.OpenFile(orig_file);
  QApplication::processEvents();
  GrabModal(folder.filePath(QStringLiteral("design-stale-pdf.png")), [&] { window.ReportPdfAction->trigger(); });

  // A mass that is no number: the error box, then the marked row and the
  // status line.
  table->setData(table->index(4, 1), QStringLiteral("16x"));
  GrabModal(folder.filePath(QStringLiteral("design-error-box.png")), [&] { form.CalculateButton->click(); });
  form.ParameterTable->setCurrentIndex(table->index(2, 1));
  QApplication::processEvents();
  const QString marked = folder.filePath(QStringLiteral("design-marked-row.png"));
  ok = window.grab().save(marked) && ok;
  Print(marked);

  // The diagrams of a calculated design at the window's least size.
  table->setData(table->index(4, 1), QStringLiteral("1100"));
  form.CalculateButton->click();
  window.ReportCommands()->ShowDiagrams();
  kerunda::TDiagramsWindow* diagrams = window.ReportCommands()->Diagrams();
  diagrams->resize(diagrams->minimumSize().expandedTo(diagrams->minimumSizeHint()));
  QApplication::processEvents();
  QTimer::singleShot(300, [] {});
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const QString small = folder.filePath(QStringLiteral("design-diagrams-minimum.png"));
  ok = diagrams->grab().save(small) && ok;
  Print(small);
  diagrams->close();

  GrabModal(folder.filePath(QStringLiteral("design-print-preview.png")), [&] { window.PrintAction->trigger(); });
  return ok ? 0 : 1;
}
