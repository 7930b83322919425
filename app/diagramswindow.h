#pragma once
// The window "Diagramy": the characteristics and the spring nests of both
// stages in four tabs, redrawn after every successful Calculate. Not modal:
// the engineer keeps it beside the main window while changing parameters.
// "Uložit obrázek…" saves the tab's picture as SVG or PNG.

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

#include "app/dialogs.h"
#include "pictures/pictures.h"

class QPushButton;
class QTabWidget;

namespace Ui {
class DiagramsWindow;
}

namespace kerunda {

class TForm1;

// One picture, painted to the widget's size.
class TPictureView : public QWidget {
  Q_OBJECT

 public:
  TPictureView(TPictureKind kind, QWidget* parent = nullptr);
  TPictureKind Kind() const { return kind_; }
  // Nothing until the first successful Calculate.
  void SetPictures(const TPictures* pictures);
  bool HasPictures() const { return pictures_ != nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPictureKind kind_;
  const TPictures* pictures_ = nullptr;
  // The last painting, kept until the size or the design changes: the nests
  // take a while to draw, and a window is repainted often.
  QImage cache_;
};

class TDiagramsWindow : public QWidget {
  Q_OBJECT

 public:
  // Shows the design of `form`'s last successful Calculate and follows its
  // next ones; boxes and file dialogs go to the form's dialogs.
  explicit TDiagramsWindow(TForm1* form, QWidget* parent = nullptr);
  ~TDiagramsWindow() override;

  QTabWidget* Tabs() const;
  TPictureView* View(TPictureKind kind) const;
  QPushButton* SaveImageButton() const;
  // The pictures shown; nothing before the first successful Calculate.
  const std::optional<TPictures>& Pictures() const { return pictures_; }

  // "Uložit obrázek…": the current tab's picture through the save dialog.
  void SaveImage();

  TFileDialog ImageDialog;

 private:
  void Update();

  std::unique_ptr<Ui::DiagramsWindow> ui_;
  TForm1* form_;
  std::optional<TPictures> pictures_;
};

}  // namespace kerunda
