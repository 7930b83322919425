#include "cli/graphics.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QtGlobal>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "messages/errors.h"
#include "messages/messages.h"
#include "pictures/pictures.h"
#include "report/report.h"
#include "textio/files.h"
#include "textio/ioerrors.h"

namespace kerunda {

namespace {

// Qt's own notes (a missing runtime folder, font cache messages) are not
// the batch tool's: standard error carries only what scripts read.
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

std::string WriteBytes(const std::string& path, const QByteArray& bytes) {
  try {
    ReplaceFileContents(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  } catch (const FileWriteError& error) {
    return SaveErrorText(error);
  } catch (const KerundaError& error) {
    return error.what();
  }
  return {};
}

}  // namespace

void StopGraphics() { Application().reset(); }

std::string WriteReportPdfFile(const TCommandCore& core, const std::tm& generated, const std::string& path) {
  std::optional<TReportSource> source;
  try {
    source = ReportSourceOf(core, generated);
  } catch (const KerundaError& error) {
    return error.what();
  }
  if (!source) return {};
  StartQt();
  const QByteArray pdf = ReportPdf(*source);
  if (pdf.isEmpty()) return text::CannotCreateFile(path, "PDF");
  if (path == "-") {
    const bool written = std::fwrite(pdf.constData(), 1, static_cast<std::size_t>(pdf.size()), stdout) ==
                         static_cast<std::size_t>(pdf.size());
    return written ? std::string() : std::string(text::kStreamWriteError);
  }
  return WriteBytes(path, pdf);
}

std::string WritePictureFiles(const TCommandCore& core, const std::string& folder) {
  if (!core.ResultDesign()) return {};
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(folder), error);
  if (error) return text::CannotCreateFile(folder, SystemErrorText(error.value()));
  StartQt();
  const TPictures pictures = MakePictures(*core.ResultDesign());
  for (const TPictureInfo& info : kPictures) {
    const std::string path = (fs::path(folder) / (std::string(info.file_stem) + ".svg")).string();
    const std::string failure = WriteBytes(path, PictureSvg(pictures, info.kind));
    if (!failure.empty()) return failure;
  }
  return {};
}

}  // namespace kerunda
