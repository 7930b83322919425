#pragma once
// The window's commands of pictures and paper: Soubor → Zpráva PDF… and
// Tisk…, Návrh → Diagramy…. The report is the one the batch tool writes,
// dated by the form's clock as the protocol's date line.

#include <QObject>
#include <QPointer>

#include "app/dialogs.h"

class QPrinter;
class QWidget;

namespace kerunda {

class TDiagramsWindow;
class TForm1;

class TReportCommands : public QObject {
  Q_OBJECT

 public:
  // `window` is the parent of the diagrams window and of the print dialog.
  TReportCommands(TForm1* form, QWidget* window);

  // The report as PDF through the save dialog (".pdf" added to a name
  // without it); of stale results only after a Calculate.
  void SaveReportPdf();
  // The report in the print preview, whose print button leads to the
  // standard print dialog and the chosen printer.
  void Print();
  // The report on a printer set up already; false (after an error box)
  // when there is nothing to print or the printer cannot be painted on.
  bool PrintTo(QPrinter& printer);
  // Soubor → Export do CAD…: the springs' STEP solids and DXF drawings
  // into a chosen folder, as one set, with a progress bar while the solids
  // are made; of stale results only after a Calculate.
  void ExportCad();
  // Shows the diagrams window, made on first use, and brings it forward.
  void ShowDiagrams();
  // Nothing until ShowDiagrams made it.
  TDiagramsWindow* Diagrams() const;

  TFileDialog ReportDialog;
  TFileDialog CadDialog;

 private:
  // A report is of one calculation: when the table no longer holds the
  // results' inputs, the engineer is told so and may calculate first; true
  // when the results match the table (then or already).
  bool ResultsMatchTable();

  TForm1* form_;
  QWidget* window_;
  QPointer<TDiagramsWindow> diagrams_;
};

}  // namespace kerunda
