// Renders the window's Soubor menu with Export do CAD… and the progress bar
// of an export of the default car into PNG files, for looking at them:
// app_cad_screenshot <folder>. Run it under Xvfb. Not a test.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "app/appsetup.h"
#include "app/dialogs.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "app/reportcommands.h"

namespace {

// The real boxes, but the folder dialog answered with the given folder.
class TFolderAnswer : public kerunda::TQtDialogs {
 public:
  TFolderAnswer(QWidget* parent, QString folder) : TQtDialogs(parent), folder_(std::move(folder)) {}
  std::optional<kerunda::TFileChoice> Execute(const kerunda::TFileDialog&) override { return kerunda::TFileChoice{folder_, 0}; }

 private:
  QString folder_;
};

bool Screen(const QString& name) {
  const bool saved = QGuiApplication::primaryScreen()->grabWindow(0).save(name);
  std::printf("%s\n", qPrintable(name));
  return saved;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  folder.mkpath(QStringLiteral("cad"));
  kerunda::TMainWindow window;
  TFolderAnswer dialogs(&window, folder.filePath(QStringLiteral("cad")));
  window.Form()->SetDialogs(&dialogs);
  window.move(0, 0);
  window.show();
  window.Form()->CalculateButton->click();
  QApplication::processEvents();

  QMenu* file = window.FileMenu();
  file->popup(window.mapToGlobal(window.menuBar()->geometry().bottomLeft()));
  file->setActiveAction(window.ExportCadAction);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  bool ok = Screen(folder.filePath(QStringLiteral("kerunda-export-cad-menu.png")));
  file->hide();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();

  // The progress bar, caught while the solids are made.
  QTimer::singleShot(1500, [&] { ok = Screen(folder.filePath(QStringLiteral("kerunda-export-cad-progress.png"))) && ok; });
  window.ExportCadAction->trigger();
  return ok && QDir(folder.filePath(QStringLiteral("cad"))).entryList(QDir::Files).size() == 10 ? 0 : 1;
}
