/*
 * Carries a screenshot program from its environment to its exit status. RunShots settles locale,
 * platform and settings location first, because Qt reads the platform while the application is
 * constructed, and only then parses the arguments and hands a TShots to the callback. The saving
 * and grabbing methods all end in the QImage form of Save, which records any failure in
 * all_saved_. That flag and the callback's result together decide between status 0 and 1.
 */
#include "tools/shots.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "app/appsetup.h"
#include "core/commands.h"

namespace kerunda::tools {

namespace {

bool HasDisplay() {
  return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

}  // namespace

TShots::TShots(QDir folder, QStringList more_arguments) : folder_(std::move(folder)), more_(std::move(more_arguments)) {}

bool TShots::Save(const QImage& image, const QString& name) {
  const QString file = Path(name);
  // A null image, such as one from a failed grab, counts as a failed write. The flag is never set
  // back, so the run fails even if the callback ignores the false.
  if (image.isNull() || !image.save(file, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    all_saved_ = false;
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  // Piped output is buffered, so without the flush a path could appear after later messages on
  // stderr.
  std::fflush(stdout);
  return true;
}

bool TShots::Save(const QPixmap& pixmap, const QString& name) { return Save(pixmap.toImage(), name); }

bool TShots::Grab(QWidget* widget, const char* name) {
  QApplication::processEvents();
  return Save(widget->grab(), QString::fromUtf8(name));
}

bool TShots::GrabScreen(const char* name) {
  // Window id 0 stands for the whole screen.
  return Save(QGuiApplication::primaryScreen()->grabWindow(0), QString::fromUtf8(name));
}

std::unique_ptr<TCommandCore> CalculatedDefaultCar() {
  auto core = std::make_unique<TCommandCore>('.');
  if (const TOutcome outcome = core->Calculate(); !outcome.ok()) {
    std::fprintf(stderr, "the default car does not calculate\n");
    return nullptr;
  }
  return core;
}

int RunShots(int argc, char* argv[], const TShotsSetup& setup, const std::function<bool(TShots&)>& shots) {
  const char* program = argc > 0 ? argv[0] : "shots";
  // The pictures are looked at as a Czech engineer's desktop shows them:
  // its decimal comma, its Qt texts.
  setenv("LC_ALL", "cs_CZ.UTF-8", 1);
  // A platform already chosen in the environment wins over this fallback.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !HasDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Tested after the fallback, so a missing display and an explicit "offscreen" are both caught
  // here.
  if (setup.screen == TScreen::Desktop && qgetenv("QT_QPA_PLATFORM") == "offscreen") {
    std::fprintf(stderr, "%s: the boxes are windows of their own: run it under xvfb-run -a\n", program);
    return 2;
  }
  // Recent files and other settings go to a folder of their own, never the
  // user's: each run starts as a fresh installation does.
  QStandardPaths::setTestModeEnabled(true);

  std::unique_ptr<QGuiApplication> application;
  if (setup.screen == TScreen::Drawing) {
    application = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    application = std::make_unique<QApplication>(argc, argv);
    SetUpApplication();
  }
  // Qt's own options (-platform, -style) are taken out by now.
  const QStringList arguments = QCoreApplication::arguments();
  // The list includes the program name and FOLDER, hence the 2: with one extra argument allowed, a
  // fourth entry is refused. A leading dash shows the usage instead of making a folder called
  // "-h".
  if (arguments.size() > 2 + setup.most_more_arguments || (arguments.size() > 1 && arguments[1].startsWith(QLatin1Char('-')))) {
    std::fprintf(stderr, "usage: %s [FOLDER%s%s]\n", program, *setup.more_arguments ? " " : "",
                 setup.more_arguments);
    return 64;
  }
  QDir folder(arguments.size() > 1 ? arguments[1] : QDir::currentPath());
  if (!folder.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(folder.path()));
    return 1;
  }
  // mid(2) is an empty list when nothing follows FOLDER.
  TShots run(folder, arguments.mid(2));
  const bool done = shots(run);
  return done && run.AllSaved() ? 0 : 1;
}

}  // namespace kerunda::tools
