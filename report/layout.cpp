// The report's pages: each section measured in the fonts of the device, laid
// out whole on a page (a new page where it would not fit), and the title
// block painted at the foot of every page.

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "params/rows.h"
#include "pictures/paint.h"
#include "report/content.h"
#include "report/fit.h"

namespace kerunda {

namespace {

template <class... Ts>
struct TOverloaded : Ts... {
  using Ts::operator()...;
};
// Clang 14 deduces no aggregate's template arguments by itself.
template <class... Ts>
TOverloaded(Ts...) -> TOverloaded<Ts...>;

using TCell = TReportCell;
using TRow = TReportRow;

const QColor kRed(0xc0, 0x00, 0x00);
const QColor kRule(0x90, 0x90, 0x90);
const QColor kHeadingFill(0xee, 0xee, 0xee);

QFont ReportFont(double points, bool bold = false) {
  QFont font = OutputFont(bold);
  font.setPointSizeF(points);
  return font;
}

// A block of the report that is never split across pages: a heading with
// its table, a paragraph, a picture.
struct TBlock {
  double height = 0;
  std::function<void(QPainter&, double top)> paint;
  bool page_before = false;  // starts a new page
};

// A table's rows with each cell's text fitted into its column: a row as
// high as its tallest cell.
struct TFittedTable {
  std::vector<TRow> rows;
  std::vector<double> widths;
  std::vector<std::vector<TFittedText>> cells;
  std::vector<double> heights;
  double Height() const {
    double h = 0;
    for (double r : heights) h += r;
    return h;
  }
};

class TReportLayout {
 public:
  explicit TReportLayout(QPaintDevice& device)
      : device_(device),
        dpi_(device.logicalDpiY()),
        width_(device.width()),
        body_(ReportFont(8)),
        bold_(ReportFont(8, true)),
        heading_(ReportFont(10.5, true)),
        title_(ReportFont(15, true)),
        small_(ReportFont(7.5)) {}

  double Mm(double mm) const { return mm * dpi_ / 25.4; }
  double Width() const { return width_; }
  QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }
  const QFont& Small() const { return small_; }
  const QFont& Body() const { return body_; }

  void Title(const QString& title, const QString& date) {
    const double title_h = Metrics(title_).height();
    const double date_h = Metrics(body_).height();
    Add(title_h + Mm(1.5) + date_h + Mm(2), [=, this](QPainter& p, double top) {
      p.setFont(title_);
      p.setPen(Qt::black);
      p.drawText(QRectF(0, top, width_, title_h), Qt::AlignLeft | Qt::AlignVCenter, title);
      p.setFont(body_);
      p.drawText(QRectF(0, top + title_h + Mm(1.5), width_, date_h), Qt::AlignLeft | Qt::AlignVCenter, date);
    });
  }

  // A heading above a table; `heading_rows` rows of the table are its
  // column headings.
  void Table(const QString& heading, const std::vector<TRow>& rows, int heading_rows, bool page_before = false) {
    const TFittedTable table = FitTable(rows, ColumnWidths(rows, width_));
    Add(HeadingHeight(heading) + table.Height(), [=, this](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      PaintRows(p, table, top + HeadingHeight(heading), heading_rows);
    }, page_before);
  }

  // Lines of wrapped text, red where asked.
  void Paragraphs(const QString& heading, const std::vector<TReportLine>& lines,
                  bool page_before = false) {
    const QFontMetricsF body = Metrics(body_);
    const double heading_h = HeadingHeight(heading);
    std::vector<double> heights;
    double total = heading_h;
    for (const TReportLine& line : lines) {
      const double h = body.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, line.text).height() + Mm(0.8);
      heights.push_back(h);
      total += h;
    }
    Add(total, [=, this](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      double y = top + heading_h;
      p.setFont(body_);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setPen(lines[i].red ? kRed : QColor(Qt::black));
        p.drawText(QRectF(0, y, width_, heights[i]), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   lines[i].text);
        y += heights[i];
      }
    }, page_before);
  }

  // A picture across the page, laid out on `canvas` pixels as in its file
  // and scaled to the width.
  void Picture(const QString& heading, const TPictures& pictures, TPictureKind kind, const QSizeF& canvas,
               bool page_before) {
    const double heading_h = HeadingHeight(heading);
    const double scale = width_ / canvas.width();
    Add(heading_h + canvas.height() * scale, [=, this, &pictures](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      p.save();
      p.translate(0, top + heading_h);
      p.scale(scale, scale);
      PaintPicture(p, pictures, kind, QRectF(QPointF(0, 0), canvas));
      p.restore();
      p.setPen(QPen(kRule, Mm(0.2)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(0, top + heading_h, width_, canvas.height() * scale));
    }, page_before);
  }

  // The two nests on one page at one scale, so that the stages compare at
  // a glance: each laid out on `canvas` pixels, the smaller of their own
  // scales taken for both.
  void NestPair(const QString& heading, const TPictures& pictures, const QSizeF& canvas) {
    const double heading_h = HeadingHeight(heading);
    const double scale = width_ / canvas.width();
    const QRectF area(QPointF(0, 0), canvas);
    const double shared = SharedNestScale(pictures, area);
    const double picture_h = canvas.height() * scale;
    Add(heading_h + 2 * picture_h + Mm(3), [=, this, &pictures](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      double y = top + heading_h;
      for (const TNestPicture* nests : {&pictures.sek_nests, &pictures.prim_nests}) {
        p.save();
        p.translate(0, y);
        p.scale(scale, scale);
        PaintNests(p, *nests, area, shared);
        p.restore();
        p.setPen(QPen(kRule, Mm(0.2)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0, y, width_, picture_h));
        y += picture_h + Mm(3);
      }
    }, true);
  }

  // An order sheet: its heading and the spring's verdict, the data table on
  // the left and the spring's dimensioned side view at 1 : `reduction` on
  // the right, in a box `view_height` mm high and `view_width` mm wide.
  void OrderSheet(const TOrderSheetSection& t, bool page_before) {
    const double table_w = width_ - Mm(t.view_width) - Mm(6);
    std::vector<double> widths = ColumnWidths(t.rows, table_w);
    double total = 0;
    for (double w : widths) total += w;
    if (!widths.empty() && total < table_w) widths[0] += table_w - total;  // the names take the rest
    const TFittedTable table = FitTable(t.rows, widths);
    const double heading_h = HeadingHeight(t.heading);
    const QFontMetricsF bold = Metrics(bold_);
    const double verdict_h =
        bold.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, t.verdict.text).height() + Mm(2);
    const double body_top = heading_h + verdict_h;
    const double height = body_top + std::max(table.Height(), Mm(t.view_height));
    const double view_left = width_ - Mm(t.view_width);
    Add(height, [=, this](QPainter& p, double top) {
      PaintHeading(p, top, t.heading);
      p.setFont(bold_);
      p.setPen(t.verdict.red ? kRed : QColor(Qt::black));
      p.drawText(QRectF(0, top + heading_h, width_, verdict_h), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                 t.verdict.text);
      PaintRows(p, table, top + body_top, 1);
      // The side view, standing on the box's lower edge above its dimension
      // lines, with its scale; painted in picture pixels of kViewPixelMm.
      const QRectF box(view_left, top + body_top, Mm(t.view_width), Mm(t.view_height));
      p.setPen(QPen(kRule, Mm(0.2)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(box);
      const double pixel = Mm(kViewPixelMm);
      const QMarginsF room = DimensionedSideViewMargins(t.coil, ',');
      const double per_mm = Mm(1) / t.reduction / pixel;  // picture pixels per millimetre of spring
      const double spring_w = 2 * per_mm * (t.coil.OutsideRadius() + t.coil.wire);
      const double free_w = box.width() / pixel - room.left() - room.right() - spring_w;
      p.save();
      p.translate(box.topLeft());
      p.scale(pixel, pixel);
      // Centred in the box, clear of the scale's text at its foot.
      const double drawing_h = room.top() + per_mm * t.coil.length + room.bottom();
      const double free_h = box.height() / pixel - Mm(5) / pixel - drawing_h;
      const QPointF foot(room.left() + std::max(0.0, free_w / 2) + spring_w / 2,
                         std::max(0.0, free_h / 2) + room.top() + per_mm * t.coil.length);
      PaintDimensionedSideView(p, t.coil, foot, per_mm, t.test_length, ',');
      p.restore();
      p.setFont(small_);
      p.setPen(Qt::black);
      p.drawText(QRectF(box.left(), box.bottom() - Mm(4.5), box.width() - Mm(1.5), Mm(4)),
                 Qt::AlignRight | Qt::AlignVCenter, t.scale_text);
    }, page_before);
  }

  const std::vector<TBlock>& Blocks() const { return blocks_; }

 private:
  double HeadingHeight(const QString& heading) const {
    return heading.isEmpty() ? 0 : Metrics(heading_).height() + Mm(1.5);
  }
  double RowHeight() const { return Metrics(body_).height() * 1.2; }

  void PaintHeading(QPainter& p, double top, const QString& heading) const {
    if (heading.isEmpty()) return;
    p.setFont(heading_);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, top, width_, Metrics(heading_).height()), Qt::AlignLeft | Qt::AlignVCenter, heading);
  }

  // Each column as wide as its widest cell. In a table too wide for `room`
  // the names (the first column) break between words first, down to half
  // the room, so that the figures a spring maker reads keep their line;
  // then every column keeps its widest word and shares out what is left in
  // proportion to what it would still need for its texts on one line. A
  // word wider than an even share of the room gets no more: it is set
  // smaller rather than crowd the other columns.
  std::vector<double> ColumnWidths(const std::vector<TRow>& rows, double room) const {
    const QFontMetricsF body = Metrics(body_);
    const QFontMetricsF bold = Metrics(bold_);
    std::size_t columns = 0;
    for (const TRow& row : rows) columns = std::max(columns, row.size());
    std::vector<double> widths(columns, 0), least(columns, 0);
    for (const TRow& row : rows)
      for (std::size_t c = 0; c < row.size(); ++c) {
        const QFontMetricsF& m = row[c].bold ? bold : body;
        widths[c] = std::max(widths[c], m.horizontalAdvance(row[c].text) + Mm(3));
        for (const QString& word : row[c].text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
          least[c] = std::max(least[c], m.horizontalAdvance(word) + Mm(3));
      }
    double total = 0, least_total = 0;
    for (std::size_t c = 0; c < columns; ++c) {
      least[c] = std::min(least[c], room / static_cast<double>(columns));
      total += widths[c], least_total += least[c];
    }
    if (total <= room) return widths;
    const double names = std::max({least[0], std::min(widths[0], room / 2), widths[0] - (total - room)});
    total -= widths[0] - names;
    widths[0] = names;
    if (total <= room) return widths;
    const double share = (room - least_total) / (total - least_total);
    for (std::size_t c = 0; c < columns; ++c) widths[c] = least[c] + share * (widths[c] - least[c]);
    return widths;
  }

  // Every cell's text within its column, less the cell's margins.
  TFittedTable FitTable(const std::vector<TRow>& rows, const std::vector<double>& widths) const {
    TFittedTable table{rows, widths, {}, {}};
    for (const TRow& row : rows) {
      std::vector<TFittedText> cells;
      double height = RowHeight();
      for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
        cells.push_back(FitText(row[c].text, row[c].bold ? bold_ : body_, &device_, widths[c] - Mm(3)));
        height = std::max(height, cells.back().Height() + RowHeight() - Metrics(body_).height());
      }
      table.cells.push_back(std::move(cells));
      table.heights.push_back(height);
    }
    return table;
  }

  // The rows from `top`, the first `heading_rows` shaded, a rule under each.
  void PaintRows(QPainter& p, const TFittedTable& table, double top, int heading_rows) const {
    const std::vector<TRow>& rows = table.rows;
    const std::vector<double>& widths = table.widths;
    double table_w = 0;
    for (double w : widths) table_w += w;
    double y = top;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double row_h = table.heights[r];
      if (static_cast<int>(r) < heading_rows) p.fillRect(QRectF(0, y, table_w, row_h), kHeadingFill);
      double x = 0;
      for (std::size_t c = 0; c < table.cells[r].size(); ++c) {
        const TCell& cell = rows[r][c];
        p.setPen(cell.red ? kRed : QColor(Qt::black));
        PaintFitted(p, QRectF(x + Mm(1.5), y, widths[c] - Mm(3), row_h), cell.right ? Qt::AlignRight : Qt::AlignLeft,
                    table.cells[r][c]);
        x += widths[c];
      }
      y += row_h;
      const bool last_heading = static_cast<int>(r) + 1 == heading_rows;
      p.setPen(QPen(kRule, last_heading || r + 1 == rows.size() ? Mm(0.25) : Mm(0.08)));
      p.drawLine(QPointF(0, y), QPointF(table_w, y));
    }
    p.setPen(QPen(kRule, Mm(0.25)));
    p.drawLine(QPointF(0, top), QPointF(table_w, top));
  }

  void Add(double height, std::function<void(QPainter&, double)> paint, bool page_before = false) {
    blocks_.push_back({height, std::move(paint), page_before});
  }

  QPaintDevice& device_;
  double dpi_;
  double width_;
  QFont body_, bold_, heading_, title_, small_;
  std::vector<TBlock> blocks_;
};

// The title block at the foot of every page: the document's four fields
// above the five of who made, checked and approved it, from which file and
// program; each a small caption over its value; an empty value stays blank
// for the pen.

double TitleBlockHeight(const TReportLayout& layout) {
  return 2 * (layout.Metrics(layout.Small()).height() + layout.Metrics(layout.Body()).height() + layout.Mm(1.6));
}

void PaintTitleBlock(QPainter& p, const TReportLayout& layout, double top, const TTitleFields& fields) {
  const QFontMetricsF small = layout.Metrics(layout.Small());
  const QFontMetricsF body = layout.Metrics(layout.Body());
  const double row_h = small.height() + body.height() + layout.Mm(1.6);
  // Project and drawing number take the wider columns.
  const std::array<std::vector<double>, 2> shares = {{{0.3, 0.22, 0.18, 0.3}, {0.19, 0.19, 0.19, 0.18, 0.25}}};
  p.setPen(QPen(Qt::black, layout.Mm(0.35)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0, top, layout.Width(), 2 * row_h));
  std::size_t field = 0;
  for (int r = 0; r < 2; ++r) {
    double x = 0;
    for (const double share : shares[static_cast<std::size_t>(r)]) {
      const double w = share * layout.Width();
      const QRectF cell(x, top + r * row_h, w, row_h);
      p.setPen(QPen(Qt::black, layout.Mm(0.2)));
      p.drawRect(cell);
      const TTitleField& f = fields[field++];
      p.setFont(layout.Small());
      p.setPen(QColor(0x50, 0x50, 0x50));
      p.drawText(QRectF(x + layout.Mm(1), cell.top() + layout.Mm(0.4), w - layout.Mm(2), small.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, f.caption);
      // A value too long for its cell (a report of ten pages and more, a
      // long project name) in a smaller type, over two lines if need be.
      const double room = w - layout.Mm(2);
      const QRectF value(x + layout.Mm(1), cell.top() + layout.Mm(0.4) + small.height(), room,
                         body.height() + layout.Mm(0.4));
      p.setPen(Qt::black);
      PaintFitted(p, value, Qt::AlignLeft, FitText(f.value, layout.Body(), p.device(), room, value.height()));
      x += w;
    }
  }
}

}  // namespace

int PaintReport(QPagedPaintDevice& device, const TReportSource& source) {
  if (source.protocol.inputs.size() != static_cast<std::size_t>(kParameterRows)) return 0;
  const TReportContent content = ReportContent(source);

  TReportLayout layout(device);
  for (const TReportSection& section : content.sections) {
    const bool page_before = section.page_before;
    const TPictures& pictures = content.pictures;
    std::visit(TOverloaded{
                   [&](const TTitleSection& t) { layout.Title(t.title, t.date); },
                   [&](const TTableSection& t) { layout.Table(t.heading, t.rows, t.heading_rows, page_before); },
                   [&](const TParagraphSection& t) { layout.Paragraphs(t.heading, t.lines, page_before); },
                   [&](const TPictureSection& t) { layout.Picture(t.heading, pictures, t.kind, t.canvas, page_before); },
                   [&](const TNestPairSection& t) { layout.NestPair(t.heading, pictures, t.canvas); },
                   [&](const TOrderSheetSection& t) {
                     layout.OrderSheet(t, page_before);
                   },
               },
               section.body);
  }

  // The pages: every block whole on one page, a line of space between them;
  // the title block's room kept free at the bottom.
  const double title_block = TitleBlockHeight(layout);
  const double bottom = device.height() - title_block - layout.Mm(4);
  const double gap = layout.Mm(3);
  std::vector<std::pair<int, double>> places;  // page and top of every block
  int page = 0;
  double y = 0;
  for (const TBlock& block : layout.Blocks()) {
    if ((block.page_before && y > 0) || (y > 0 && y + block.height > bottom)) ++page, y = 0;
    places.push_back({page, y});
    y += block.height + gap;
  }
  const int pages = page + 1;

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  for (int p = 0; p < pages; ++p) {
    if (p > 0) device.newPage();
    for (std::size_t i = 0; i < layout.Blocks().size(); ++i)
      if (places[i].first == p) layout.Blocks()[i].paint(painter, places[i].second);
    PaintTitleBlock(painter, layout, device.height() - title_block, TitleFieldsOfPage(content, p + 1, pages));
  }
  painter.end();
  return pages;
}

}  // namespace kerunda
