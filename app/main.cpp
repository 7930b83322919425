// Kerunda: design of the vertical duplex-spring suspension of a railway
// passenger car.

#include <QApplication>

#include "app/appsetup.h"
#include "app/mainwindow.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  kerunda::TMainWindow window;
  window.show();
  // "kerunda FILE", as the desktop entry's %f passes a file opened with it.
  window.OpenArguments(application.arguments());
  return application.exec();
}
