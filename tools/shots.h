#pragma once
// What the screenshot programs share: the application on a Czech desktop,
// the folder the pictures go to, the default car, and saving a picture under
// its name (each saved file's path is printed, one a line).
//
//   int main(int argc, char* argv[]) {
//     return kerunda::tools::RunShots(argc, argv, {kerunda::tools::TScreen::Window},
//                                     [](kerunda::tools::TShots& shots) { ... return true; });
//   }

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPixmap;
class QWidget;

namespace kerunda {
class TCommandCore;
}

namespace kerunda::tools {

// What a program shows, and so which application and screen it needs.
enum class TScreen {
  // Pictures drawn without widgets, as the batch tool draws them.
  Drawing,
  // The windows, set up as the program's start-up sets them up.
  Window,
  // Boxes, menus and tooltips are windows of their own, taken from the
  // screen: an X display is needed (xvfb-run -a).
  Desktop,
};

struct TShotsSetup {
  TScreen screen = TScreen::Window;
  // What follows FOLDER on the command line, for the usage line; empty for
  // nothing.
  const char* more_arguments = "";
  int most_more_arguments = 0;
};

class TShots {
 public:
  TShots(QDir folder, QStringList more_arguments);

  const QDir& Folder() const { return folder_; }
  QString Path(const QString& name) const { return folder_.filePath(name); }
  QString Path(const char* name) const { return Path(QString::fromUtf8(name)); }
  // The arguments after FOLDER.
  const QStringList& MoreArguments() const { return more_; }

  // Each saves a PNG into the folder and prints its path; false when it
  // cannot be written, which fails the run.
  bool Save(const QImage& image, const QString& name);
  bool Save(const QPixmap& pixmap, const QString& name);
  bool Save(const QImage& image, const char* name) { return Save(image, QString::fromUtf8(name)); }
  // The widget as painted after the pending events.
  bool Grab(QWidget* widget, const char* name);
  // The whole screen, with the windows of their own on it.
  bool GrabScreen(const char* name);

  bool AllSaved() const { return all_saved_; }

 private:
  QDir folder_;
  QStringList more_;
  bool all_saved_ = true;
};

// The default car's parameter table, calculated by the command core with
// "." as the regional separator; null (and a message) when it fails.
std::unique_ptr<TCommandCore> CalculatedDefaultCar();

// Reads "PROGRAM [FOLDER [MORE...]]" (FOLDER, made when missing, defaults to
// the current one), creates the application under cs_CZ.UTF-8 on the
// platform `setup.screen` needs, and runs `shots`. Exit status: 0 when it
// succeeds and every picture was saved, 1 otherwise, 2 without the display
// a Desktop program needs, 64 for a wrong command line.
int RunShots(int argc, char* argv[], const TShotsSetup& setup, const std::function<bool(TShots&)>& shots);

}  // namespace kerunda::tools
