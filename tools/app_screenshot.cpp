// The main window before and after a Calculate on the defaults, for looking
// at the layout, and with the tooltip of the red buffer displacement drawn
// where it shows: app_screenshot [FOLDER].

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>

#include "app/form1.h"
#include "app/mainwindow.h"
#include "tools/shots.h"

int main(int argc, char* argv[]) {
  return kerunda::tools::RunShots(argc, argv, {}, [](kerunda::tools::TShots& shots) {
    kerunda::TMainWindow window;
    window.show();
    kerunda::TForm1& form = *window.Form();
    if (!shots.Grab(&window, "kerunda-before.png")) return false;
    form.CalculateButton->click();
    if (!shots.Grab(&window, "kerunda-after.png")) return false;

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
    return shots.Save(picture, "kerunda-red-tooltip.png");
  });
}
