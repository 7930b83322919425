// The drawing module of the batch tool: the report and the pictures drawn
// with Qt's GUI module on its offscreen platform, so that no display is
// needed. Loaded by kerunda-calc only for --pdf, --svg and a study's --map.

#include <QByteArray>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QtGlobal>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "calc/numbers.h"
#include "cli/drawing.h"
#include "kerunda_version.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "pictures/pictures.h"
#include "pictures/studymap.h"
#include "report/report.h"

namespace kerunda {

namespace {

// Qt's own notes (font cache messages and the like) are not the batch
// tool's: standard error carries only what scripts read.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "kerunda-calc: %s\n", qPrintable(message));
}

std::unique_ptr<QGuiApplication>& Application() {
  static std::unique_ptr<QGuiApplication> application;
  return application;
}

void StartQt() {
  std::unique_ptr<QGuiApplication>& application = Application();
  if (application) return;
  // The tool draws into files only: never a display, whatever the session
  // says.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  // Qt's hashes are seeded at random in every process; the order of the
  // glyphs in the PDF's fonts follows one, so the same report would differ
  // from run to run.
  QHashSeed::setDeterministicGlobalSeed();
  static int argc = 1;
  static char name[] = "kerunda-calc";
  static char* argv[] = {name, nullptr};
  application = std::make_unique<QGuiApplication>(argc, argv);
}

std::string Bytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string ReportPdfBytes(const TCommandCore& core, const std::tm& generated, std::string& error) {
  std::optional<TReportSource> source;
  try {
    source = ReportSourceOf(core, generated);
  } catch (const TKerundaError& e) {
    error = e.what();
    return {};
  }
  if (!source) return {};
  StartQt();
  const QByteArray pdf = ReportPdf(*source);
  if (pdf.isEmpty()) error = messages::CannotCreateFile("-", "PDF");
  return Bytes(pdf);
}

std::vector<std::pair<std::string, std::string>> PictureFiles(const TCommandCore& core) {
  std::vector<std::pair<std::string, std::string>> files;
  if (!core.ResultDesign()) return files;
  StartQt();
  // Numbers with the regional separator, as the report and the study write them.
  const TPictures pictures = MakePictures(*core.ResultDesign(), RegionalDecimalSeparator());
  for (const TPictureInfo& info : kPictures)
    files.emplace_back(std::string(info.file_stem) + ".svg", Bytes(PictureSvg(pictures, info.kind)));
  return files;
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (const TPictureInfo& info : kPictures) names.push_back(std::string(info.file_stem) + ".svg");
  return names;
}

std::string StudyMapSvgBytes(const TStudyPlan& plan, const TStudyMap& map, const std::string& column_key,
                             const TStudyMapOptions& options) {
  StartQt();
  // The ticks with the regional separator, as the window shows them.
  return Bytes(StudyMapSvg(StudyMapPicture(plan, map, column_key, options, RegionalDecimalSeparator())));
}

void Stop() { Application().reset(); }

constexpr TDrawing kDrawing = {ReportPdfBytes, PictureFiles, PictureNames, StudyMapSvgBytes, Stop};

}  // namespace

}  // namespace kerunda

extern "C" __attribute__((visibility("default"))) const kerunda::TDrawing* kerunda_drawing(const char* version) {
  return std::strcmp(version, KERUNDA_VERSION) == 0 ? &kerunda::kDrawing : nullptr;
}
