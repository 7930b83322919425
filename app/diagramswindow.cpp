/*
 * Shows the pictures of a design in tabs and saves the current one to a file. Each Calculated
 * signal leads to Update, which rebuilds the one set of pictures the window owns and hands its
 * address to the view in each tab. A view paints from that shared set into an image of its own and
 * repeats the painting only when the set or its pixel size changes. Saving draws the picture anew
 * from the same set, so the file does not depend on the window's size.
 */
#include "app/diagramswindow.h"

#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>

#include "app/form1.h"
#include "calc/numbers.h"
#include "messages/errors.h"
#include "messages/messages.h"
#include "core/output.h"
#include "pictures/qtext.h"
#include "ui_diagramswindow.h"

namespace kerunda {

namespace {


const TPictureInfo& InfoOf(TPictureKind kind) {
  for (const TPictureInfo& info : kPictures)
    if (info.kind == kind) return info;
  // A kind missing from the table gets the first entry, so the returned reference is valid for any
  // argument.
  return kPictures.front();
}

// The file types of "Uložit obrázek…", in the order of the dialog's list.
struct TImageType {
  const char* filter;
  const char* suffix;
};
// The position here is also the dialog's filter index, and SaveImage takes position 0 as SVG;
// reordering the entries means changing that test too.
constexpr TImageType kImageTypes[] = {{messages::kFilterSvg, "svg"}, {messages::kFilterPng, "png"}};

// PNG images twice the picture's size: sharp enough for a document.
constexpr double kPngScale = 2;

}  // namespace

TPictureView::TPictureView(TPictureKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setMinimumSize(480, 320);
  // Qt no longer clears the background first, so both branches of paintEvent must cover the whole
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The view only borrows the pictures. The cache is dropped even for an unchanged pointer, because
// Update refills the same optional and the address stays the same while the content differs.
void TPictureView::SetPictures(const TPictures* pictures) {
  pictures_ = pictures;
  cache_ = QImage();
  update();
}

void TPictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (pictures_ == nullptr) {
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, Q(messages::kDiagramsNoDesign));
    return;
  }
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  // Compared in device pixels: 480 x 320 at a ratio of 1.5 needs an image of 720 x 480. An emptied
  // cache has size 0 x 0 and so is painted again.
  if (cache_.size() != pixels) {
    cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that the picture is laid out in the widget's logical units.
    cache_.setDevicePixelRatio(ratio);
    cache_.fill(Qt::white);
    QPainter image_painter(&cache_);
    PaintPicture(image_painter, *pictures_, kind_, QRectF(QPointF(0, 0), QSizeF(size())));
  }
  painter.drawImage(QPointF(0, 0), cache_);
}

TDiagramsWindow::TDiagramsWindow(TForm1* form, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::DiagramsWindow>()), form_(form) {
  ui_->setupUi(this);
  setWindowTitle(Q(messages::kDiagramsTitle));
  ui_->SaveImage->setText(Q(messages::kDiagramsSaveImage));
  // The tabs hold nothing but picture views; the static casts in this class rely on that.
  for (const TPictureInfo& info : kPictures) ui_->Tabs->addTab(new TPictureView(info.kind, ui_->Tabs), Q(info.tab));

  ImageDialog.kind = TFileDialog::Save;
  for (const TImageType& type : kImageTypes) ImageDialog.filters << Q(type.filter);

  connect(ui_->SaveImage, &QPushButton::clicked, this, &TDiagramsWindow::SaveImage);
  connect(form_, &TForm1::Calculated, this, &TDiagramsWindow::Update);
  // A design calculated before the window was opened appears at once.
  Update();
}

TDiagramsWindow::~TDiagramsWindow() = default;

QTabWidget* TDiagramsWindow::Tabs() const { return ui_->Tabs; }

QPushButton* TDiagramsWindow::SaveImageButton() const { return ui_->SaveImage; }

TPictureView* TDiagramsWindow::View(TPictureKind kind) const {
  for (int i = 0; i < ui_->Tabs->count(); ++i) {
    auto* view = static_cast<TPictureView*>(ui_->Tabs->widget(i));
    if (view->Kind() == kind) return view;
  }
  return nullptr;
}

void TDiagramsWindow::Update() {
  // A failed Calculate leaves the last good design, as the results do.
  const TSuspensionDesign* design = form_->Core().ResultDesign();
  // The labels read as the report's: with the regional decimal separator.
  if (design) pictures_ = MakePictures(*design, RegionalDecimalSeparator());
  for (int i = 0; i < ui_->Tabs->count(); ++i)
    static_cast<TPictureView*>(ui_->Tabs->widget(i))->SetPictures(pictures_ ? &*pictures_ : nullptr);
  ui_->SaveImage->setEnabled(pictures_.has_value());
}

void TDiagramsWindow::SaveImage() {
  if (!pictures_) return;
  const TPictureKind kind = static_cast<TPictureView*>(ui_->Tabs->currentWidget())->Kind();
  // With two types, an index of -1 becomes 0 and 5 becomes 1.
  const int type_index = std::clamp(ImageDialog.filter_index, 0, static_cast<int>(std::size(kImageTypes)) - 1);

  // The name offered follows the tab: the batch tool's name for the picture.
  ImageDialog.file_name = Q(InfoOf(kind).file_stem) + QLatin1Char('.') + Q(kImageTypes[type_index].suffix);
  // The name's own suffix decides the type; a name without a known one gets
  // the chosen type's.
  int type = type_index;
  // The callback sets the type and returns the matching suffix. With SVG chosen, "a.PNG" gives PNG
  // and ".PNG", its case kept, while "a.v2" gives SVG and ".svg".
  const std::optional<QString> name = form_->ChooseOutputFile(ImageDialog, [&type](const TFileChoice& choice) {
    const QString suffix = QFileInfo(choice.file_name).suffix();
    type = std::clamp(choice.filter_index, 0, static_cast<int>(std::size(kImageTypes)) - 1);
    for (std::size_t i = 0; i < std::size(kImageTypes); ++i)
      if (suffix.toLower() == Q(kImageTypes[i].suffix)) {
        type = static_cast<int>(i);
        return std::string(".").append(suffix.toStdString());
      }
    return std::string(".").append(kImageTypes[type].suffix);
  });
  if (!name) return;

  const QByteArray bytes =
      type == 0 ? PictureSvg(*pictures_, kind) : PicturePng(*pictures_, kind, kPngScale);
  const TOutcome written = WriteGeneratedFile(
      name->toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
      TGeneratedKind::Picture);
  if (!written.ok()) form_->Dialogs().ShowError(QString::fromStdString(ErrorBoxText(written.error)));
}

}  // namespace kerunda
