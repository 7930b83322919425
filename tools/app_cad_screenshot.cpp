// The window's Soubor menu with Export do CAD… and the progress bar of an
// export of the default car: app_cad_screenshot [FOLDER]. The menu is a
// window of its own: run it under xvfb-run -a.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "app/dialogs.h"
#include "app/form1.h"
#include "app/mainwindow.h"
#include "tools/shots.h"

namespace {

// The real boxes, but the folder dialog answered with the given folder.
class TFolderAnswer : public kerunda::TQtDialogs {
 public:
  TFolderAnswer(QWidget* parent, QString folder) : TQtDialogs(parent), folder_(std::move(folder)) {}
  std::optional<kerunda::TFileChoice> Execute(const kerunda::TFileDialog&) override { return kerunda::TFileChoice{folder_, 0}; }

 private:
  QString folder_;
};

}  // namespace

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {kerunda::tools::TScreen::Desktop}, [](kerunda::tools::TShots& shots) {
    shots.Folder().mkpath(QStringLiteral("cad"));
    kerunda::TMainWindow window;
    TFolderAnswer dialogs(&window, shots.Path("cad"));
    window.Form()->SetDialogs(&dialogs);
    window.move(0, 0);
    window.show();
    window.Form()->CalculateButton->click();
    QApplication::processEvents();

    QMenu* file = window.FileMenu();
    file->popup(window.mapToGlobal(window.menuBar()->geometry().bottomLeft()));
    file->setActiveAction(window.ExportCadAction);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    shots.GrabScreen("kerunda-export-cad-menu.png");
    file->hide();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();

    // The progress bar, caught while the solids are made.
    QTimer::singleShot(1500, [&shots] { shots.GrabScreen("kerunda-export-cad-progress.png"); });
    window.ExportCadAction->trigger();
    return QDir(shots.Path("cad")).entryList(QDir::Files).size() == 10;
  });
}
