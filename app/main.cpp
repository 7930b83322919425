// Kerunda: design of the vertical duplex-spring suspension of a railway
// passenger car.

#include <QApplication>

#include "app/appsetup.h"
#include "app/form1.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  kerunda::SetUpApplication();
  kerunda::TForm1 form;
  form.show();
  return application.exec();
}
