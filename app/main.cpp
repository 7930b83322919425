// Kerunda: design of the vertical duplex-spring suspension of a railway
// passenger car.

#include <QApplication>

#include <cstdio>
#include <string>

#include "app/appsetup.h"
#include "app/mainwindow.h"
#include "core/clock.h"

int main(int argc, char* argv[]) {
  // A SOURCE_DATE_EPOCH no protocol or report could be dated with is refused
  // at the start, as the batch tool refuses it.
  if (const std::string error = kerunda::SourceDateEpochError(); !error.empty()) {
    std::fprintf(stderr, "kerunda: %s\n", error.c_str());
    return 2;
  }
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  kerunda::TMainWindow window;
  window.show();
  // "kerunda FILE", as the desktop entry's %f passes a file opened with it.
  window.OpenArguments(application.arguments());
  return application.exec();
}
