/*
 * Turns the form's last results into a PDF, a set of CAD files or printed pages, and opens the
 * diagrams window. The three outputs first pass ResultsMatchTable(), then take a TReportSource
 * from SourceOf(), which shows its own error, so an empty one just ends the command. The file
 * commands ask for their target before that and write only after everything is generated.
 * PrintTo() does not check for stale results itself; Print() does so before the preview calls it.
 */
#include "app/reportcommands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QStyle>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <optional>

#include "app/diagramswindow.h"
#include "app/form1.h"
#include "core/cad_module.h"
#include "core/output.h"
#include "messages/cad.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "messages/windows.h"
#include "pictures/qtext.h"
#include "report/report.h"

namespace kerunda {

namespace {


// The report of the form's last results, dated now by its clock; an error
// box when the clock or the table gives none.
std::optional<TReportSource> SourceOf(TForm1& form) {
  try {
    return ReportSourceOf(form.Core(), form.Clock()());
  } catch (const TKerundaError& error) {
    form.Dialogs().ShowError(Q(ErrorBoxText(error.what())));
    return std::nullopt;
  }
}

}  // namespace

TReportCommands::TReportCommands(TForm1* form, QWidget* window)
    : QObject(window), form_(form), window_(window) {
  ReportDialog.kind = TFileDialog::Save;
  ReportDialog.filters = {QString::fromUtf8(messages::kFilterPdf)};
  CadDialog.kind = TFileDialog::Folder;
}

bool TReportCommands::ResultsMatchTable() {
  if (!form_->Core().TableDiffersFromResults()) return true;
  if (!form_->Dialogs().AskProceed(QString::fromUtf8(messages::kReportStaleQuestion),
                                   QString::fromUtf8(messages::kAnswerCalculate)))
    return false;
  form_->CalculateClick();
  // The calculation's outcome is read from the core: without results, or with a table that still
  // differs, the command must not go on.
  return form_->Core().Results() && !form_->Core().TableDiffersFromResults();
}

void TReportCommands::SaveReportPdf() {
  if (!ResultsMatchTable()) return;
  // A name that ends in ".PDF" keeps its own spelling.
  const std::optional<QString> name = form_->ChooseOutputFile(ReportDialog, [](const TFileChoice& choice) {
    const QString suffix = QFileInfo(choice.file_name).suffix();
    // "plan.PDF" gives ".PDF", while "plan" and "plan.v2" both give ".pdf".
    if (suffix.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
      return std::string(".").append(suffix.toStdString());
    return std::string(".pdf");
  });
  if (!name) return;

  const std::optional<TReportSource> source = SourceOf(*form_);
  if (!source) return;
  const QByteArray pdf = ReportPdf(*source);
  // The view borrows the bytes of `pdf`, which must live until the write returns; the explicit
  // size keeps zero bytes inside the PDF from cutting it short.
  const TOutcome written = WriteGeneratedFile(
      name->toStdString(), std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), TGeneratedKind::Report);
  if (!written.ok()) form_->Dialogs().ShowError(Q(ErrorBoxText(written.error)));
}

void TReportCommands::ExportCad() {
  if (!ResultsMatchTable()) return;
  const std::optional<QString> folder = form_->ExecuteDialog(CadDialog);
  if (!folder) return;
  const std::optional<TReportSource> source = SourceOf(*form_);
  if (!source) return;

  TCadFiles step, dxf;
  try {
    const TCadExport& cad = CadExport();
    // The solids take a second or more: the bar is shown at once, and the
    // window waits for it.
    QProgressDialog progress(QString::fromUtf8(messages::kCadExportProgress), QString(), 0, 1, window_);
    // The null label given to the constructor leaves the dialog without a Cancel button, so an
    // export once begun runs to its end.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QCoreApplication::processEvents();
    step = cad.step_files(form_->Core(), source->local_time, [&progress](int done, int total) {
      // One step more than the solids is kept for the drawings: with 4 solids done the bar stands
      // at 4 of 5. Reaching the maximum earlier would reset and hide the dialog while the DXF
      // files are still being made.
      progress.setMaximum(total + 1);
      progress.setValue(done);
    });
    if (step.error.empty()) dxf = cad.dxf_files(form_->Core());
    progress.setValue(progress.maximum());
  } catch (const TKerundaError& error) {
    // An exception from either exporter ends up here, so thrown and returned errors share the one
    // error box below.
    step.error = error.what();
  }
  const std::string error = !step.error.empty() ? step.error : dxf.error;
  if (!error.empty()) {
    form_->Dialogs().ShowError(Q(ErrorBoxText(error)));
    return;
  }
  // Both sets go out in a single call, and nothing was written before it: an error while
  // generating leaves the folder untouched.
  step.files.insert(step.files.end(), dxf.files.begin(), dxf.files.end());
  const TOutcome written = WriteGeneratedFiles(folder->toStdString(), step.files, TGeneratedKind::Picture);
  if (!written.ok()) form_->Dialogs().ShowError(Q(ErrorBoxText(written.error)));
}

void TReportCommands::Print() {
  if (!ResultsMatchTable()) return;
  QPrinter printer(QPrinter::HighResolution);
  // The margins are left, top, right and bottom, in millimetres.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter));
  printer.setDocName(QString::fromUtf8(messages::kReportDocumentTitle));
  // The pages as they will come out first; the preview's own print button
  // leads to the printer's dialog.
  QPrintPreviewDialog preview(&printer, window_);
  // Wide enough for its whole tool bar: Page setup and Print sit at its end.
  if (const QToolBar* tools = preview.findChild<QToolBar*>()) {
    // A tool bar hint of 900 with a style margin of 9 gives 900 + 18 + 24 = 942 pixels.
    const int width = tools->sizeHint().width() + 2 * preview.style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 24;
    preview.resize(std::max(width, preview.sizeHint().width()), std::max(760, preview.sizeHint().height()));
  }
  // The preview asks for painting whenever it needs the pages again, and each time PrintTo()
  // builds the source anew.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintTo(*target); });
  // Blocks until the preview closes, which keeps the printer and the preview on this stack frame
  // alive while they are used.
  preview.exec();
}

bool TReportCommands::PrintTo(QPrinter& printer) {
  const std::optional<TReportSource> source = SourceOf(*form_);
  if (!source) return false;
  if (PaintReport(printer, *source) == 0) {
    form_->Dialogs().ShowError(Q(ErrorBoxText(messages::kPrintFailed)));
    return false;
  }
  return true;
}

TDiagramsWindow* TReportCommands::Diagrams() const { return diagrams_; }

void TReportCommands::ShowDiagrams() {
  // The QPointer turns null if the window is destroyed, so the next call makes a new one instead
  // of using a dead pointer.
  if (!diagrams_) diagrams_ = new TDiagramsWindow(form_, window_);
  diagrams_->show();
  diagrams_->raise();
  diagrams_->activateWindow();
}

}  // namespace kerunda
