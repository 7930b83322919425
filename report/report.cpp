/*
 * Lays out and paints the spring report, and turns it into PDF bytes. ReportSourceOf gathers the
 * last calculation, its checks and the table's properties into one value; the row builders turn
 * that into table rows and text lines. TReportLayout measures each section as it is added and
 * keeps it as a block with a paint function, so nothing is drawn yet. PaintReport then gives every
 * block a page and a top, which fixes the page count, and only after that paints page by page.
 * ReportPdf runs this on a PDF writer and finally overwrites the creation date in the finished
 * bytes.
 */
#include "report/report.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "kerunda_version.h"
#include "messages/messages.h"
#include "messages/report.h"
#include "messages/rules.h"
#include "checks/display.h"
#include "params/rows.h"
#include "pictures/paint.h"
#include "pictures/pictures.h"

namespace kerunda {

namespace {

// The texts are read as UTF-8, so labels with Czech letters reach the page intact; the second
// overload serves strings built at run time.
QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

const QColor kRed(0xc0, 0x00, 0x00);
const QColor kRule(0x90, 0x90, 0x90);
const QColor kHeadingFill(0xee, 0xee, 0xee);

// Sizes are in points and may be fractional (7.5, 10.5), so the type has the same physical size at
// whatever resolution the device has.
QFont ReportFont(double points, bool bold = false) {
  QFont font = OutputFont(bold);
  font.setPointSizeF(points);
  return font;
}

// The order of the fields matters: Figure, Name and Heading below fill them by position, as text,
// bold, red, right.
struct TCell {
  QString text;
  bool bold = false;
  bool red = false;
  bool right = false;  // figures are right-aligned
};
using TRow = std::vector<TCell>;

// A block of the report that is never split across pages: a heading with
// its table, a paragraph, a picture.
struct TBlock {
  // Height in device units, measured when the block is added. The page breaks rely on it alone, so
  // `paint` has to stay within `height` below the `top` it is given.
  double height = 0;
  // Called after the section's own function has returned, so it has to hold copies of its data or
  // references to objects that live until painting is over.
  std::function<void(QPainter&, double top)> paint;
  bool page_before = false;  // starts a new page
};

// Each section method measures its content, then stores a block through Add, so the order of the
// calls is the order in print. The stored functions hold `this`; the layout object must therefore
// stay where it is, neither copied nor moved, until its blocks are painted.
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

  // Millimetres of paper to device units: at 1200 dots per inch, 25.4 mm are 1200 units and 3 mm
  // about 141.7. The vertical resolution serves for horizontal lengths too, so the device is taken
  // to have the same in both directions.
  double Mm(double mm) const { return mm * dpi_ / 25.4; }
  double Width() const { return width_; }
  // Measured for the output device and not for the screen, so that the widths and heights found
  // during layout are those met when painting.
  QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }
  const QFont& Small() const { return small_; }
  const QFont& Body() const { return body_; }

  void Title(const QString& title, const QString& date) {
    const double title_h = Metrics(title_).height();
    const double date_h = Metrics(body_).height();
    // The parts of the height follow the painting below: title, 1.5 mm, date line, then 2 mm left
    // empty beneath as extra distance to the next block.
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
    // The columns are settled now and copied into the paint function with the rows, so painting
    // repeats no measuring of cells.
    const std::vector<double> widths = ColumnWidths(rows, width_);
    // This has to agree with PaintRows, which moves down one RowHeight for each row; a row that
    // became higher there would run into the next block.
    Add(HeadingHeight(heading) + rows.size() * RowHeight(), [=, this](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      PaintRows(p, rows, widths, top + HeadingHeight(heading), heading_rows);
    }, page_before);
  }

  // Lines of wrapped text, red where asked.
  void Paragraphs(const QString& heading, const std::vector<std::pair<QString, bool>>& lines,
                  bool page_before = false) {
    const QFontMetricsF body = Metrics(body_);
    const double heading_h = HeadingHeight(heading);
    std::vector<double> heights;
    double total = heading_h;
    for (const auto& [text, red] : lines) {
      // The height of 1e6 is no real limit: it lets the text wrap to as many lines as the width
      // demands, and the resulting rectangle tells how high they are. The extra 0.8 mm separates
      // one paragraph from the next.
      const double h = body.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, text).height() + Mm(0.8);
      heights.push_back(h);
      total += h;
    }
    Add(total, [=, this](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      double y = top + heading_h;
      p.setFont(body_);
      // Uses the heights measured above, at the same font, width and wrapping, so each text gets
      // exactly the room that was counted into the block.
      for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setPen(lines[i].second ? kRed : QColor(Qt::black));
        p.drawText(QRectF(0, y, width_, heights[i]), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   lines[i].first);
        y += heights[i];
      }
    }, page_before);
  }

  // A picture across the page, laid out on `canvas` pixels as in its file
  // and scaled to the width.
  void Picture(const QString& heading, const TPictures& pictures, TPictureKind kind, const QSizeF& canvas,
               bool page_before) {
    const double heading_h = HeadingHeight(heading);
    // Page units per canvas pixel. With 174 mm of width and a canvas of 780 by 500, the picture
    // becomes 174 mm wide and 500 · 174 / 780 ≈ 111.5 mm high.
    const double scale = width_ / canvas.width();
    // `pictures` is held by reference while everything else is copied, so the caller must keep it
    // alive until the blocks are painted; PaintReport holds it in a local variable for that long.
    Add(heading_h + canvas.height() * scale, [=, this, &pictures](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      // The shift and scale apply to the picture alone. They are undone before the frame is drawn,
      // since the frame's pen width and rectangle are already in page units.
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
    // Settled once for both nests, in canvas pixels; letting each nest choose its own scale would
    // make springs of different size look alike.
    const double shared = SharedNestScale(pictures, area);
    const double picture_h = canvas.height() * scale;
    // Two pictures with 3 mm between them. The loop adds the same 3 mm after the second as well,
    // but nothing is painted there, so it is not part of the height.
    Add(heading_h + 2 * picture_h + Mm(3), [=, this, &pictures](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      double y = top + heading_h;
      // The secondary stage stands above the primary one. The pointers lead into `pictures`, which
      // again has to outlive the layout.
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

  // An order sheet: its heading, the data table on the left and the spring's
  // side view at 1 : `reduction` on the right, in a box `view_height` mm high
  // and `view_width` mm wide.
  void OrderSheet(const QString& heading, const std::vector<TRow>& rows, const TCoilDrawing& coil, double reduction,
                  const QString& scale_text, double view_height, double view_width, bool page_before) {
    // What the view box leaves for the table, less a gutter of 6 mm between the two.
    const double table_w = width_ - Mm(view_width) - Mm(6);
    std::vector<double> widths = ColumnWidths(rows, table_w);
    double total = 0;
    for (double w : widths) total += w;
    // ColumnWidths returns at most `table_w` in total, so the remainder is not negative apart from
    // rounding. The table then fills its side: with 100 mm of room and columns of 40, 30 and 10
    // mm, the first becomes 60 mm.
    if (!widths.empty()) widths[0] += table_w - total;  // the names take the rest
    const double heading_h = HeadingHeight(heading);
    // Table and box stand side by side, so the taller of the two sets the height of the block.
    const double height = heading_h + std::max(rows.size() * RowHeight(), Mm(view_height));
    const double view_left = width_ - Mm(view_width);
    Add(height, [=, this](QPainter& p, double top) {
      PaintHeading(p, top, heading);
      PaintRows(p, rows, widths, top + heading_h, 1);
      // The side view, standing on the box's lower edge, with its scale.
      const QRectF box(view_left, top + heading_h, Mm(view_width), Mm(view_height));
      p.setPen(QPen(kRule, Mm(0.2)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(box);
      // At 1 : 5, one millimetre of spring becomes 0.2 mm on paper.
      const double per_mm = Mm(1) / reduction;  // device units per millimetre of spring
      // The spring stands 5 mm above the lower edge of the box. The scale's text takes the strip
      // from 4.5 to 0.5 mm above that edge, so the two do not meet.
      PaintSpringSideView(p, coil, QPointF(box.center().x(), box.bottom() - Mm(5)), per_mm);
      p.setFont(small_);
      p.setPen(Qt::black);
      p.drawText(QRectF(box.left(), box.bottom() - Mm(4.5), box.width() - Mm(1.5), Mm(4)),
                 Qt::AlignRight | Qt::AlignVCenter, scale_text);
    }, page_before);
  }

  const std::vector<TBlock>& Blocks() const { return blocks_; }

 private:
  // A section without a heading takes no room for one, not even the 1.5 mm below it; this is how a
  // table follows on under the heading of the section before. PaintHeading skips the same case,
  // and the two have to agree.
  double HeadingHeight(const QString& heading) const {
    return heading.isEmpty() ? 0 : Metrics(heading_).height() + Mm(1.5);
  }
  // The text is centred vertically in its row, so the additional fifth of the font's height is
  // split above and below it.
  double RowHeight() const { return Metrics(body_).height() * 1.2; }

  void PaintHeading(QPainter& p, double top, const QString& heading) const {
    if (heading.isEmpty()) return;
    p.setFont(heading_);
    p.setPen(Qt::black);
    p.drawText(QRectF(0, top, width_, Metrics(heading_).height()), Qt::AlignLeft | Qt::AlignVCenter, heading);
  }

  // Each column as wide as its widest cell; a table too wide for `room`
  // has every column give up its share.
  std::vector<double> ColumnWidths(const std::vector<TRow>& rows, double room) const {
    // Bold cells are measured in the bold font, as PaintRows sets them; measured in the regular
    // one, headings could come out wider than their column.
    const QFontMetricsF body = Metrics(body_);
    const QFontMetricsF bold = Metrics(bold_);
    // Rows may differ in length: the longest sets the number of columns, and a shorter row leaves
    // its last columns empty. With no rows the result is empty.
    std::size_t columns = 0;
    for (const TRow& row : rows) columns = std::max(columns, row.size());
    std::vector<double> widths(columns, 0);
    // The 3 mm are the two margins of 1.5 mm that PaintRows keeps on either side of a cell's text,
    // so changing one means changing the other.
    for (const TRow& row : rows)
      for (std::size_t c = 0; c < row.size(); ++c)
        widths[c] = std::max(widths[c], (row[c].bold ? bold : body).horizontalAdvance(row[c].text) + Mm(3));
    double total = 0;
    for (double w : widths) total += w;
    // One factor for every column: widths of 60, 30 and 30 mm in a room of 100 mm become 50, 25
    // and 25 mm. A table that fits already keeps its natural width and is not stretched.
    if (total > room)
      for (double& w : widths) w *= room / total;
    return widths;
  }

  // The rows from `top`, the first `heading_rows` shaded, a rule under each.
  void PaintRows(QPainter& p, const std::vector<TRow>& rows, const std::vector<double>& widths, double top,
                 int heading_rows) const {
    const double row_h = RowHeight();
    double table_w = 0;
    for (double w : widths) table_w += w;
    double y = top;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The shading goes down before the texts and rules of the row, which would otherwise be
      // covered by it.
      if (static_cast<int>(r) < heading_rows) p.fillRect(QRectF(0, y, table_w, row_h), kHeadingFill);
      double x = 0;
      // Stops at the shorter of the two lists, so a row with fewer cells than columns is painted
      // as far as it goes.
      for (std::size_t c = 0; c < rows[r].size() && c < widths.size(); ++c) {
        const TCell& cell = rows[r][c];
        p.setFont(cell.bold ? bold_ : body_);
        p.setPen(cell.red ? kRed : QColor(Qt::black));
        p.drawText(QRectF(x + Mm(1.5), y, widths[c] - Mm(3), row_h),
                   (cell.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cell.text);
        x += widths[c];
      }
      y += row_h;
      // The rule is heavier under the last heading row and under the last row of the table. With
      // two heading rows that is below r = 1; the rule between the two headings stays thin.
      const bool last_heading = static_cast<int>(r) + 1 == heading_rows;
      p.setPen(QPen(kRule, last_heading || r + 1 == rows.size() ? Mm(0.25) : Mm(0.08)));
      p.drawLine(QPointF(0, y), QPointF(table_w, y));
    }
    // The rule along the top edge comes last, since the shading of the first row begins at the
    // same height and would cover half of it.
    p.setPen(QPen(kRule, Mm(0.25)));
    p.drawLine(QPointF(0, top), QPointF(table_w, top));
  }

  // The paint function is moved into the block, together with the texts and rows it has captured.
  void Add(double height, std::function<void(QPainter&, double)> paint, bool page_before = false) {
    blocks_.push_back({height, std::move(paint), page_before});
  }

  QPaintDevice& device_;
  double dpi_;
  double width_;
  QFont body_, bold_, heading_, title_, small_;
  std::vector<TBlock> blocks_;
};

// The three kinds of cell in the report's tables: a right-aligned figure, red on request; plain
// text on the left, used for units as well as names; and a bold heading, right-aligned when it
// stands over figures.
TCell Figure(const QString& text, bool red = false) { return {text, false, red, true}; }
TCell Name(const QString& text) { return {text}; }
TCell Heading(const QString& text, bool right = false) { return {text, true, false, right}; }

// The report writes numbers as Czech does, with a decimal comma; the
// figures themselves come from the one formatting of the results.
QString Comma(std::string figure) {
  // Turns every dot in the string, so it is meant for figures and not for sentences: "12.5"
  // becomes "12,5".
  std::replace(figure.begin(), figure.end(), '.', ',');
  return Q(figure);
}
QString Shown(double value_si, const TDisplay& display) { return Comma(FormatFigure(value_si, display)); }

// Units of the report: lengths in mm to 0.1, forces in kN, stresses in MPa,
// stiffnesses in N/mm.
constexpr TDisplay kMm = {"mm", 3, 1};
// The second field is the power of ten that leads from the SI value to the unit, the third the
// number of decimals: 12340 N times 10^-3 is printed as "12,34". Values therefore go into Shown in
// SI units, not yet converted.
constexpr TDisplay kKn = {"kN", -3, 2};
constexpr TDisplay kMpa = {"MPa", -6, 0};
// From N/m to N/mm is also a factor of 10^-3.
constexpr TDisplay kNPerMm = {"N/mm", -3, 1};
constexpr TDisplay kHz = {"Hz", 0, 2};
constexpr TDisplay kRatio = {"", 0, 3};

// Coils come in quarters: up to two decimals, no trailing zeros.
QString Coils(double n) {
  std::string text = FormatFigure(n, {"", 0, 2});
  // Zeros are dropped only after a decimal point, otherwise 10 coils would turn into 1. So "7.25"
  // stays, "7.50" becomes "7.5", and "7.00" loses its zeros and then the bare point, leaving "7".
  if (text.find('.') != std::string::npos) {
    while (text.ends_with('0')) text.pop_back();
    if (text.ends_with('.')) text.pop_back();
  }
  return Comma(text);
}

// GridRows pairs these names with ResultRows by position; the 2 stands for the two heading rows. A
// quantity added, removed or moved in one list needs the same change in the other.
static_assert(text::kResultRowNames.size() == kGridRows - 2);
// VerdictLines looks the short names up by the position of a warning in kCheckWarnings, so both
// lists also need the same order, which the assertion cannot check.
static_assert(text::kWarningShortNames.size() == kCheckWarnings.size());

// Names and units come from the parameter table, the values from the protocol, matched by
// position. The value is the protocol's own text with a decimal comma; it is not computed or
// rounded again.
std::vector<TRow> InputRows(const TProtocol& protocol) {
  std::vector<TRow> rows = {{Heading(Q(text::kReportParameter)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kReportUnit))}};
  for (std::size_t i = 0; i < protocol.inputs.size() && i < kParameterTable.size(); ++i)
    rows.push_back({Name(Q(kParameterTable[i].name)), Figure(Comma(protocol.inputs[i].value)),
                    Name(Q(kParameterTable[i].unit))});
  return rows;
}

// A row of the results: its figure for each spring, or nothing where the
// quantity belongs to the pair.
struct TResultRow {
  const char* unit;
  std::function<QString(const TSuspensionDesign&, int spring)> figure;
};

// One entry for each row of the results, in the order of text::kResultRowNames. An entry holds a
// function that takes the design and the index of a spring in kSprings, so GridRows can fill the
// four columns without knowing the quantity.
std::vector<TResultRow> ResultRows() {
  auto field = [](double TSpring::*member, TDisplay display) {
    // Member pointer and display are captured by value, because the returned function lives on
    // after `field` and ResultRows have ended.
    return [member, display](const TSuspensionDesign& s, int i) { return Shown(s.Spring(i).*member, display); };
  };
  auto coils = [](double TSpring::*member) {
    return [member](const TSuspensionDesign& s, int i) { return Coils(s.Spring(i).*member); };
  };
  return {
      // The installed length as typed, as the grid shows it.
      {"mm", [](const TSuspensionDesign& s, int i) {
         // This length is held in millimetres while Shown expects metres, hence the 0.001: 250
         // becomes 0.25 and is printed as "250,0". Both springs of a stage show the same length.
         return Shown((kSprings[static_cast<std::size_t>(i)].stage == TStage::Secondary ? s.sek_l1 : s.prim_l1) * 0.001, kMm);
       }},
      {"mm", field(&TSpring::D, kMm)},
      // The clearance belongs to the pair; it stands under the inner spring.
      {"mm", [](const TSuspensionDesign& s, int i) {
         // An empty text leaves the cell under the outer spring blank, so the value is not read as
         // a property of either spring alone.
         if (kSprings[static_cast<std::size_t>(i)].outer) return QString();
         return Shown(kSprings[static_cast<std::size_t>(i)].stage == TStage::Secondary ? s.sek_vule : s.prim_vule, kMm);
       }},
      {"mm", field(&TSpring::d, kMm)},
      {"kN", field(&TSpring::F8, kKn)},
      {"", field(&TSpring::C, kRatio)},
      {"", field(&TSpring::koeficient, kRatio)},
      {"MPa", field(&TSpring::tau8, kMpa)},
      {"kN", field(&TSpring::F1, kKn)},
      {"kN", field(&TSpring::F7, kKn)},
      {"", coils(&TSpring::nc)},
      {"", [](const TSuspensionDesign& s, int i) { return Coils(s.Spring(i).ncelk - s.Spring(i).nc); }},
      {"", coils(&TSpring::ncelk)},
      {"N/mm", field(&TSpring::k, kNPerMm)},
      {"mm", field(&TSpring::z1, kMm)},
      {"mm", field(&TSpring::z7, kMm)},
      {"mm", field(&TSpring::z8, kMm)},
      {"mm", field(&TSpring::l9, kMm)},
      {"mm", field(&TSpring::l0, kMm)},
      {"mm", field(&TSpring::l7, kMm)},
      {"mm", field(&TSpring::l8, kMm)},
      {"mm", field(&TSpring::t8, kMm)},
      {"mm", field(&TSpring::a8, kMm)},
      {"", field(&TSpring::pomer_k, kRatio)},
  };
}

// Two heading rows: the stage above, the role of the spring below, between a first column for
// names and a last one for units. The columns follow the order of kSprings, which rows set under
// them must keep, and the table has to be added with two heading rows.
std::vector<TRow> SpringHeadingRows(const QString& first, const QString& second) {
  std::vector<TRow> rows(2);
  rows[0] = {Heading(first)};
  rows[1] = {Heading({})};
  for (const TSpringInfo& s : kSprings) {
    rows[0].push_back(Heading(Q(s.stage_heading), true));
    rows[1].push_back(Heading(Q(s.role_heading), true));
  }
  rows[0].push_back(Heading(second));
  rows[1].push_back(Heading({}));
  return rows;
}

std::vector<TRow> GridRows(const TSuspensionDesign& design) {
  std::vector<TRow> rows = SpringHeadingRows(Q(text::kChecksQuantityHeading), Q(text::kReportUnit));
  const std::vector<TResultRow> results = ResultRows();
  for (std::size_t r = 0; r < results.size(); ++r) {
    TRow row = {Name(Q(text::kResultRowNames[r]))};
    // The index runs through the springs in the same order as the headings, so each figure lands
    // under its own spring.
    for (int i = 0; i < 4; ++i) row.push_back(Figure(results[r].figure(design, i)));
    row.push_back(Name(Q(results[r].unit)));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The summary's figures by their keys, in the report's units.
struct TSummaryFigure {
  std::string_view key;
  double TSuspensionDesign::*value;
  TDisplay display;
};
// Keys are those the protocol gives its summary figures. The protocol supplies labels and order,
// while the values are read from the design and formatted here in the report's units.
constexpr std::array<TSummaryFigure, 10> kSummaryFigures = {{
    {"k_ratio", &TSuspensionDesign::k_ratio, kRatio},
    {"sek_k_duplex", &TSuspensionDesign::sek_k_duplex, kNPerMm},
    {"prim_k_duplex", &TSuspensionDesign::prim_k_duplex, kNPerMm},
    {"sek_k_stage", &TSuspensionDesign::sek_k_stage, kNPerMm},
    {"prim_k_stage", &TSuspensionDesign::prim_k_stage, kNPerMm},
    {"k_result", &TSuspensionDesign::k_result, kNPerMm},
    {"f_loaded", &TSuspensionDesign::f_loaded, kHz},
    {"f_empty", &TSuspensionDesign::f_empty, kHz},
    {"f_bogie", &TSuspensionDesign::f_bogie, kHz},
    {"max_buffer_displacement", &TSuspensionDesign::max_buffer_displacement, kMm},
}};

// A key missing from the table yields the first entry, k_ratio, and reports nothing; a figure new
// to the protocol's summary therefore needs its own row in kSummaryFigures.
const TSummaryFigure& SummaryFigure(std::string_view key) {
  for (const TSummaryFigure& f : kSummaryFigures)
    if (f.key == key) return f;
  return kSummaryFigures[0];
}

// Limits apply to three of the summary figures; for every other key the answer is false, and the
// figure is printed in black.
bool Outside(const TRedLimits& red, std::string_view key) {
  return (key == "max_buffer_displacement" && red.max_buffer_displacement) || (key == "f_loaded" && red.f_loaded) ||
         (key == "f_empty" && red.f_empty);
}

// The springs of a stage carry the same stage heading, so the first one found will do.
QString StageHeading(TStage stage) {
  for (const TSpringInfo& s : kSprings)
    if (s.stage == stage) return Q(s.stage_heading);
  return {};
}

// The stiffnesses of both stages side by side; then the single figures, the
// ones outside their limits red and marked.
std::vector<TRow> StageSummaryRows(const TProtocol& protocol, const TSuspensionDesign& design) {
  std::vector<TRow> rows = {{Heading({}), Heading(StageHeading(TStage::Secondary), true),
                             Heading(StageHeading(TStage::Primary), true), Heading(Q(text::kReportUnit))}};
  for (const TProtocolSummaryLine& line : protocol.stage_stiffness) {
    TRow row = {Name(Q(line.label))};
    const char* unit = "";
    // Figures are set in the order the protocol lists them, so the secondary stage has to come
    // first to stand under its heading. The row has a single unit cell, filled from the last
    // figure; both figures of a line need the same unit.
    for (const TProtocolFigure& f : line.figures) {
      const TSummaryFigure& figure = SummaryFigure(f.key);
      row.push_back(Figure(Shown(design.*figure.value, figure.display)));
      unit = figure.display.unit;
    }
    row.push_back(Name(Q(unit)));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TRow> SingleSummaryRows(const TProtocol& protocol, const TSuspensionDesign& design,
                                    const TRedLimits& red) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksQuantityHeading)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kReportUnit)), Heading({})}};
  for (const TProtocolSummaryLine& line : protocol.summary) {
    // A line without figures has nothing to print here and is left out; of the others only the
    // first figure is taken.
    if (line.figures.empty()) continue;
    const TSummaryFigure& figure = SummaryFigure(line.figures[0].key);
    // Decides both the colour of the figure and the text in the last column, so the two cannot
    // disagree.
    const bool outside = Outside(red, figure.key);
    rows.push_back({Name(Q(line.label)), Figure(Shown(design.*figure.value, figure.display), outside),
                    Name(Q(figure.display.unit)),
                    TCell{outside ? Q(text::kReportOutsideLimits) : QString(), false, true, false}});
  }
  return rows;
}

// The mark repeats what the red colour says, so a warned figure can still be told apart in a copy
// without colour.
QString Marked(const QString& figure, bool warned) { return figure + (warned ? QStringLiteral(" !") : QString()); }

std::vector<TRow> SpringCheckRows(const TChecks& checks) {
  std::vector<TRow> rows = SpringHeadingRows(Q(text::kChecksQuantityHeading), Q(text::kChecksUnitHeading));
  for (const TQuantityInfo& q : kSpringQuantities) {
    TRow row = {Name(Q(q.name))};
    for (const TSpringChecks& c : checks.springs) {
      // Asked for each spring and quantity, so one row can hold warned figures beside ordinary
      // ones.
      const bool warned = QuantityWarned(c, q);
      row.push_back(Figure(Marked(Comma(QuantityText(c, q)), warned), warned));
    }
    row.push_back(Name(Q(q.display.unit)));
    rows.push_back(std::move(row));
    // The frequency of the wheel goes directly below the surge frequency it is read against. It is
    // one value for the whole vehicle, repeated under each spring to fill the columns. The place
    // is found by the member pointer, so renaming the quantity does not move it.
    if (q.value == &TSpringChecks::surge_frequency) {
      TRow wheel = {Name(Q(kWheelFrequency.name))};
      for (std::size_t i = 0; i < checks.springs.size(); ++i)
        wheel.push_back(Figure(Shown(checks.wheel_frequency, kWheelFrequency.display)));
      wheel.push_back(Name(Q(kWheelFrequency.display.unit)));
      rows.push_back(std::move(wheel));
    }
  }
  return rows;
}

std::vector<TRow> StageCheckRows(const TChecks& checks) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksStagesHeading)), Heading(StageHeading(TStage::Secondary), true),
                             Heading(StageHeading(TStage::Primary), true), Heading(Q(text::kChecksUnitHeading))}};
  for (const TStageQuantityInfo& q : kStageQuantities) {
    TRow row = {Name(Q(q.name))};
    for (TStage stage : {TStage::Secondary, TStage::Primary}) {
      const TStageChecks& s = checks.Stage(stage);
      // The nest mass is the one stage quantity with a warning, so the flag of the stage counts in
      // that row alone.
      const bool warned = s.nest_mass_differs && q.value == &TStageChecks::nest_mass;
      row.push_back(Figure(Marked(Shown(s.*q.value, q.display), warned), warned));
    }
    row.push_back(Name(Q(q.display.unit)));
    rows.push_back(std::move(row));
  }
  return rows;
}

QString SpringTitle(const TSpringInfo& s) { return Q(text::SpringTitle(s.stage_heading, s.role_heading)); }

// Gives the position of a warning in kCheckWarnings, which is also its position in
// text::kWarningShortNames. A warning not listed there gets 0, and so the name of the first.
std::size_t WarningIndex(TCheckWarning w) {
  for (std::size_t i = 0; i < kCheckWarnings.size(); ++i)
    if (kCheckWarnings[i].warning == w) return i;
  return 0;
}

// Each warning as its sentence, under the spring it concerns.
std::vector<std::pair<QString, bool>> WarningLines(const TChecks& checks) {
  std::vector<std::pair<QString, bool>> lines;
  // Warnings of single springs come first, in the order of kSprings, then those of a stage as a
  // whole. The second value of each pair prints the line in red.
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    for (TCheckWarning w : checks.springs[i].warnings)
      lines.push_back({SpringTitle(kSprings[i]) + QStringLiteral(": ") + Q(WarningInfo(w).explanation), true});
  for (TStage stage : {TStage::Secondary, TStage::Primary})
    if (checks.Stage(stage).nest_mass_differs)
      lines.push_back({StageHeading(stage) + QStringLiteral(": ") + Q(text::kCheckNestMassDiffers), true});
  // With no warnings a single black sentence says so, and the section is not left with a bare
  // heading.
  if (lines.empty()) lines.push_back({Q(text::kChecksNoWarnings), false});
  return lines;
}

// One line a spring: it passes, or what it fails.
std::vector<std::pair<QString, bool>> VerdictLines(const TChecks& checks) {
  std::vector<std::pair<QString, bool>> lines;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    const std::vector<TCheckWarning>& warnings = checks.springs[i].warnings;
    QString verdict = Q(text::kVerdictPasses);
    // The names of the failed checks follow in one line, separated by commas. The difference in
    // nest mass belongs to a stage and not to a spring, so it does not count here; WarningLines
    // reports it.
    if (!warnings.empty()) {
      QStringList failed;
      for (TCheckWarning w : warnings) failed << Q(text::kWarningShortNames[WarningIndex(w)]);
      verdict = Q(text::kVerdictFails) + failed.join(QStringLiteral(", "));
    }
    lines.push_back({SpringTitle(kSprings[i]) + QStringLiteral(": ") + verdict, !warnings.empty()});
  }
  return lines;
}

std::vector<TRow> SettingRows(const TChecks& checks) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksSettingsHeading)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kChecksUnitHeading))}};
  // Each row of the table points to its member in the settings; the value is converted to the
  // row's own unit before it is formatted.
  for (const TSettingRow& s : kCheckSettings)
    rows.push_back({Name(Q(s.name)), Figure(Comma(FormatNumber(SettingRowUnitValue(s, checks.settings.*s.check)))),
                    Name(Q(s.unit))});
  return rows;
}

// Every rule the design was sized with, its default beside the ones that
// differ from it (those the protocol lists after its 64 lines).
std::vector<TRow> RuleRows(const TRuleSet& rules) {
  std::vector<TRow> rows = {{Heading(Q(text::kReportRule)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kReportUnit)), Heading(Q(text::kReportRuleDefault), true)}};
  // Fetched once and then searched by name for every rule, so the table and the protocol agree on
  // which rules differ from their defaults.
  const std::vector<TRuleText> differing = DifferingRules(rules);
  for (const TSettingRow& row : kRuleRows) {
    const bool differs = std::any_of(differing.begin(), differing.end(),
                                     [&row](const TRuleText& d) { return d.name == row.name; });
    // An iterated nest mass to 0.01 kg, the iteration's own tolerance.
    const std::string value =
        IsAuto(rules, row) ? std::string(kRuleAuto) + " (" +
                                 FormatNumber(RoundToDecimals(rules.values.*row.rule, 2)) + ")"
                           : RuleValueText(rules, row);
    rows.push_back({Name(Q(row.name)), Figure(Comma(value)), Name(Q(row.unit)),
                    Figure(differs ? Comma(row.default_value) : QString())});
  }
  return rows;
}

// The order sheet of one spring: what a spring maker quotes and coils from.
std::vector<TRow> OrderRows(const TReportSource& source, std::size_t i, const TSpringChecks* checks,
                            double solid_length) {
  // Serves one spring, chosen by its index in kSprings. `checks` is null when the checks could not
  // be made: mass and Rm then stay blank, while the solid length is passed separately and is
  // printed in either case.
  const TSpringInfo& info = kSprings[i];
  const TSpring& p = source.design.*info.member;
  // Force and length share one cell with their units, so the unit column of these rows is empty:
  // 12340 N at 0.18 m reads "12,34 kN / 180,0 mm".
  auto point = [](double force, double length) {
    return Shown(force, kKn) + QStringLiteral(" kN / ") + Shown(length, kMm) + QStringLiteral(" mm");
  };
  const std::string& material = source.properties.material;
  // The first row is the heading; OrderSheet passes 1 as the number of heading rows. A missing
  // material is named as not given instead of being left blank.
  std::vector<TRow> rows = {
      {Heading(Q(text::kOrderQuantity)), Heading(Q(text::kReportValue), true), Heading(Q(text::kReportUnit))},
      {Name(Q(text::kOrderWire)), Figure(Shown(p.d, kMm)), Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderMeanDiameter)), Figure(Shown(p.D, kMm)), Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderOuterDiameter)), Figure(Shown(static_cast<double>(p.D + static_cast<long double>(p.d)), kMm)),
       Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderInnerDiameter)), Figure(Shown(static_cast<double>(p.D - static_cast<long double>(p.d)), kMm)),
       Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderActiveCoils)), Figure(Coils(p.nc)), Name({})},
      {Name(Q(text::kOrderTotalCoils)), Figure(Coils(p.ncelk)), Name({})},
      // Opposite hands, so that the inner spring's coils cannot slip between
      // the outer one's; the nests are drawn so.
      {Name(Q(text::kOrderDirection)), Figure(Q(info.outer ? text::kOrderRightHand : text::kOrderLeftHand)), Name({})},
      {Name(Q(text::kOrderEnds)), Figure(Q(text::kOrderEndsClosedGround)), Name({})},
      {Name(Q(text::kOrderFreeLength)), Figure(Shown(p.l0, kMm)), Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderSolidLength)), Figure(Shown(solid_length, kMm)), Name(QStringLiteral("mm"))},
      {Name(Q(text::kOrderPoint1)), Figure(point(p.F1, p.l1)), Name({})},
      {Name(Q(text::kOrderPoint7)), Figure(point(p.F7, p.l7)), Name({})},
      {Name(Q(text::kOrderPoint8)), Figure(point(p.F8, p.l8)), Name({})},
      {Name(Q(text::kOrderRate)), Figure(Shown(p.k, kNPerMm)), Name(QStringLiteral("N/mm"))},
      {Name(Q(text::kOrderMass)), Figure(checks ? Shown(checks->mass, {"kg", 0, 2}) : QString()), Name(QStringLiteral("kg"))},
      {Name(Q(text::kOrderMaterial)), Figure(material.empty() ? Q(text::kOrderNotGiven) : Q(material)), Name({})},
      {Name(Q(text::kOrderRm)),
       Figure(source.checks.checks ? Shown(source.checks.checks->settings.Rm, kMpa) : QString()),
       Name(QStringLiteral("MPa"))},
  };
  return rows;
}

// The scale of the order sheets' side views: the one of 1:1, 1:2, 1:2.5,
// 1:5, 1:10 … that lets the tallest spring stand in `room` millimetres.
double SideViewReduction(const TSuspensionDesign& design, double room_height, double room_width) {
  // One reduction is found for all springs, from the greatest free length and the greatest width
  // among them, which need not belong to the same spring. Lengths are turned from metres to
  // millimetres here.
  double tallest = 0, widest = 0;
  for (const TSpringInfo& s : kSprings) {
    const TSpring& p = design.*s.member;
    tallest = std::max(tallest, p.l0 * 1000);
    // The outside of a spring is D + d; the second d is spare room, half a wire diameter on either
    // side.
    widest = std::max(widest, (p.D + 2 * p.d) * 1000);
  }
  // The tighter of the two directions decides. For a tallest spring of 260 mm in 56 mm of height
  // and a widest of 200 mm in 42 mm of width, 4.64 and 4.76 are needed, and the search below stops
  // at 5.
  const double needed = std::max(tallest / room_height, widest / room_width);
  // Tries 1, 2, 2.5, 5, 10, 20, 25 and so on upwards, so the first hit is the largest drawing that
  // fits. It starts at 1, so small springs are not enlarged.
  for (double power = 1; power < 1e6; power *= 10)
    for (double factor : {1.0, 2.0, 2.5, 5.0})
      if (factor * power >= needed) return factor * power;
  return 1e6;
}

// The factor 2.5 is written with a decimal comma, as "1 : 2,5".
QString ReductionText(double reduction) {
  return QStringLiteral("1 : ") + Comma(FormatNumber(reduction));
}

// The report's pictures are laid out a little narrower than their files, so
// that their text stays legible on the page.
const QSizeF kCharacteristicCanvas(780, 500);
// As wide in pixels as the characteristics' canvas, so lettering and lines of both kinds of
// picture are reduced by the same factor on the page.
const QSizeF kNestsCanvas(780, 560);

}  // namespace

// Returns nothing when there is no calculated design to report. Design, limits, memo and rules are
// taken from that calculation and not from later edits, so the figures in the report belong
// together.
std::optional<TReportSource> ReportSourceOf(const TCommandCore& core, const std::tm& local_time) {
  if (!core.Results() || !core.ResultDesign()) return std::nullopt;
  TReportSource source;
  source.protocol = core.Protocol(local_time);
  source.red = core.Results()->red;
  source.memo = core.Results()->memo;
  source.design = *core.ResultDesign();
  // Without stored rules the source keeps the rule set it was constructed with.
  if (core.ResultRules()) source.rules = *core.ResultRules();
  // Checks the design against the table lines kept with the results; the current lines may have
  // been edited since and no longer match it.
  source.checks = CheckSpringsOfTable(source.design, core.ResultLines(), core.ConversionSeparator());
  // The title block describes the document, not the design: it follows the
  // table as it is now, so fields filled in after the Calculate are printed.
  source.properties = ReadDesignProperties(core.Lines());
  // The title block shows the bare name of the file, without its folders.
  source.file_name = std::filesystem::path(core.FilePath()).filename().string();
  // The same moment goes into the protocol above and later into the PDF's creation date, so both
  // state one time.
  source.local_time = local_time;
  return source;
}

namespace {

// The title block at the foot of every page: two rows of four fields, each
// a small caption over its value; an empty value stays blank for the pen.
struct TTitleField {
  QString caption;
  QString value;
};

// Must stay equal to twice `row_h` in PaintTitleBlock: PaintReport reserves this height when
// breaking pages, and starts the block this far above the lower edge.
double TitleBlockHeight(const TReportLayout& layout) {
  return 2 * (layout.Metrics(layout.Small()).height() + layout.Metrics(layout.Body()).height() + layout.Mm(1.6));
}

void PaintTitleBlock(QPainter& p, const TReportLayout& layout, double top, const std::array<TTitleField, 8>& fields) {
  const QFontMetricsF small = layout.Metrics(layout.Small());
  const QFontMetricsF body = layout.Metrics(layout.Body());
  const double row_h = small.height() + body.height() + layout.Mm(1.6);
  // Project and drawing number take the wider columns.
  const std::array<double, 4> shares = {0.3, 0.22, 0.18, 0.3};
  // The outer frame gets the heavier pen. The brush is cleared because the block painted before
  // may have left one, which would fill the cells.
  p.setPen(QPen(Qt::black, layout.Mm(0.35)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0, top, layout.Width(), 2 * row_h));
  for (int r = 0; r < 2; ++r) {
    double x = 0;
    for (int c = 0; c < 4; ++c) {
      // The shares add up to 1, so the fourth cell ends at the frame: 174 mm divide into 52.2,
      // 38.3, 31.3 and 52.2 mm.
      const double w = shares[static_cast<std::size_t>(c)] * layout.Width();
      const QRectF cell(x, top + r * row_h, w, row_h);
      p.setPen(QPen(Qt::black, layout.Mm(0.2)));
      p.drawRect(cell);
      // The fields are listed row by row, so index 5 is the second cell of the lower row.
      const TTitleField& f = fields[static_cast<std::size_t>(r * 4 + c)];
      p.setFont(layout.Small());
      p.setPen(QColor(0x50, 0x50, 0x50));
      p.drawText(QRectF(x + layout.Mm(1), cell.top() + layout.Mm(0.4), w - layout.Mm(2), small.height()),
                 Qt::AlignLeft | Qt::AlignVCenter, f.caption);
      p.setFont(layout.Body());
      p.setPen(Qt::black);
      // A value too long for its cell loses its middle and keeps both ends, so a long file name
      // still shows its beginning and its extension.
      p.drawText(QRectF(x + layout.Mm(1), cell.top() + layout.Mm(0.6) + small.height(), w - layout.Mm(2),
                        body.height()),
                 Qt::AlignLeft | Qt::AlignVCenter,
                 body.elidedText(f.value, Qt::ElideMiddle, w - layout.Mm(2)));
      x += w;
    }
  }
}

}  // namespace

// Returns the number of pages painted, or 0 if there was nothing to paint or painting could not
// start. The section calls below only collect blocks; the device receives nothing before the
// painter begins.
int PaintReport(QPagedPaintDevice& device, const TReportSource& source) {
  // The inputs are matched to the parameter table by position, so a source with a different number
  // of them, such as an empty one, is refused.
  if (source.protocol.inputs.size() != static_cast<std::size_t>(kParameterRows)) return 0;
  // Has to stay alive until the last page is painted, since the picture blocks hold references to
  // it.
  const TPictures pictures = MakePictures(source.design, ',');
  const TProtocol& protocol = source.protocol;
  const QString generated = Q(text::ReportGeneratedLine(protocol.generated));

  TReportLayout layout(device);
  layout.Title(Q(text::kReportTitle), generated);
  layout.Table(Q(text::kReportInputs), InputRows(protocol), 1);
  layout.Paragraphs(Q(text::kReportCoefficient), {{Q(protocol.CoefficientLine()), false}});
  layout.Table(Q(text::kProtocolRules), RuleRows(source.rules), 1);
  // Two heading rows here and in the table of spring checks, the stage above the role; the other
  // tables have one.
  layout.Table(Q(text::kReportResults), GridRows(source.design), 2);
  {
    std::vector<std::pair<QString, bool>> notes;
    for (const std::string& line : source.memo) notes.push_back({Q(line), false});
    // An empty memo still prints a sentence under its heading, so the reader knows that no
    // diameter was changed.
    if (notes.empty()) notes.push_back({Q(text::kReportNoDiameterChange), false});
    layout.Paragraphs(Q(text::kReportDiameterNotes), notes);
  }
  layout.Table(Q(text::kReportSummary), StageSummaryRows(protocol, source.design), 1);
  layout.Table({}, SingleSummaryRows(protocol, source.design, source.red), 1);
  layout.Paragraphs({}, {{Q(text::kReportLimitsNoteMm), false}});

  // Stays null if the checks failed; OrderRows then leaves the mass blank, and the order sheets
  // are printed all the same.
  const TSpringChecks* spring_checks[4] = {nullptr, nullptr, nullptr, nullptr};
  if (source.checks.checks) {
    const TChecks& checks = *source.checks.checks;
    for (std::size_t i = 0; i < 4; ++i) spring_checks[i] = &checks.springs[i];
    layout.Table(Q(text::kChecksTitle), SpringCheckRows(checks), 2);
    layout.Table({}, StageCheckRows(checks), 1);
    layout.Paragraphs({}, {{Q(text::kReportWarnedNote), false}});
    layout.Paragraphs(Q(text::kReportVerdicts), VerdictLines(checks));
    layout.Paragraphs(Q(text::kChecksWarningsHeading), WarningLines(checks));
    layout.Table({}, SettingRows(checks), 1);
  } else {
    // The reason is printed in red where the check tables would stand. The block starts a page,
    // and so do the characteristics after it, so the message has a page to itself.
    layout.Paragraphs(Q(text::kChecksTitle),
                      {{Q(text::kReportChecksError) + QLatin1Char(' ') + Q(source.checks.error), true}}, true);
  }

  layout.Picture(Q(text::kReportCharacteristics), pictures, TPictureKind::SekCharacteristic,
                 kCharacteristicCanvas, true);
  // Not forced to a new page: it goes below the first characteristic when there is room, under the
  // heading both share.
  layout.Picture({}, pictures, TPictureKind::PrimCharacteristic, kCharacteristicCanvas, false);
  layout.NestPair(Q(text::kReportNests), pictures, kNestsCanvas);

  // The order sheets, two to a page; the solid length of closed and ground
  // ends needs no setting of the checks.
  const TChecks plain = CheckSprings(source.design, TCheckSettings{});
  const double view_height = 62, view_width = 46;  // mm of paper
  // The margins keep the drawing inside its box. Of the 62 mm of height, 5 mm lie below the foot
  // of the spring and 1 mm is spare at the top, which leaves 56 mm; the width loses 4 mm.
  const double reduction = SideViewReduction(source.design, view_height - 6, view_width - 4);
  // Sheets 0 and 2 start a page, and 1 and 3 follow on it if they fit. Each view is drawn at the
  // spring's free length, and all share one reduction, so the springs can be compared by eye.
  for (std::size_t i = 0; i < kSprings.size(); ++i)
    layout.OrderSheet(Q(text::kOrderTitle) + QStringLiteral(" – ") + SpringTitle(kSprings[i]),
                      OrderRows(source, i, spring_checks[i], plain.springs[i].solid_length),
                      MakeCoil(source.design.*kSprings[i].member, kSprings[i].outer, (source.design.*kSprings[i].member).l0),
                      reduction, ReductionText(reduction), view_height, view_width, i % 2 == 0);

  // The pages: every block whole on one page, a line of space between them;
  // the title block's room kept free at the bottom.
  const double title_block = TitleBlockHeight(layout);
  // Blocks may reach down to here, which leaves 4 mm clear above the title block.
  const double bottom = device.height() - title_block - layout.Mm(4);
  const double gap = layout.Mm(3);
  // Every place is found before anything is painted, because the title block of the first page
  // already states the total number of pages.
  std::vector<std::pair<int, double>> places;  // page and top of every block
  int page = 0;
  double y = 0;
  for (const TBlock& block : layout.Blocks()) {
    // A break needs something on the page already (y > 0). This avoids a blank page when a forced
    // break falls on a fresh one, and a block taller than the page is placed at the top instead of
    // being pushed on. With `bottom` at 250 mm, blocks of 100, 120 and 60 mm start at 0, at 103
    // and, as 226 + 60 exceeds 250, at 0 on the next page.
    if ((block.page_before && y > 0) || (y > 0 && y + block.height > bottom)) ++page, y = 0;
    places.push_back({page, y});
    y += block.height + gap;
  }
  // Pages are counted from 0 in `places`, hence the 1 added here and in the page number shown to
  // the reader.
  const int pages = page + 1;

  const TDesignProperties& about = source.properties;
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  for (int p = 0; p < pages; ++p) {
    // The first page exists as soon as painting begins; asking for it as well would leave an empty
    // sheet in front.
    if (p > 0) device.newPage();
    // `places` has one entry for each block in the same order, so one index serves both.
    for (std::size_t i = 0; i < layout.Blocks().size(); ++i)
      if (places[i].first == p) layout.Blocks()[i].paint(painter, places[i].second);
    // Built anew for each page, since the last field holds the page number. The order is that of
    // the cells, the upper row first.
    const std::array<TTitleField, 8> fields = {{
        {Q(text::kPropertyProject), Q(about.project)},
        {Q(text::kPropertyDrawing), Q(about.drawing_number)},
        {Q(text::kPropertyRevision), Q(about.revision)},
        {Q(text::kTitleDate), Q(protocol.generated)},
        {Q(text::kPropertyAuthor), Q(about.author)},
        {Q(text::kPropertyChecker), Q(about.checker)},
        {Q(text::kTitleFile), Q(source.file_name)},
        {Q(text::kTitleProgram), QStringLiteral("Kerunda " KERUNDA_VERSION ", ") + Q(text::ReportPage(p + 1, pages))},
    }};
    PaintTitleBlock(painter, layout, device.height() - title_block, fields);
  }
  painter.end();
  return pages;
}

namespace {

// Qt writes the moment of writing as "/CreationDate (D:YYYYMMDDHHmmSSZ)" in
// UTC, or as "(D:YYYYMMDDHHmmSS+HH'mm')" in local time with its offset. The
// report's moment replaces it in UTC in the same form, "+00'00'" for an
// offset: the file keeps its length and its cross-reference table.
void SetCreationDate(QByteArray& pdf, const std::tm& local_time) {
  // A copy, since mktime rewrites the structure it is given. With tm_isdst at -1 the library
  // decides itself whether daylight saving time applied at that moment.
  std::tm local = local_time;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  std::tm utc{};
  // If the time cannot be converted, the file keeps the date Qt wrote and is otherwise complete.
  if (when == static_cast<std::time_t>(-1) || gmtime_r(&when, &utc) == nullptr) return;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  if (std::string_view(digits).size() != 14) return;  // a year beyond 9999
  const QByteArray key = "/CreationDate (D:";
  const qsizetype at = pdf.indexOf(key);
  if (at < 0) return;
  const qsizetype start = at + key.size();
  // 22 characters cover the longer form: 14 digits, seven for an offset such as +02'00' and the
  // closing parenthesis. Near the end of the data the piece may be shorter, which is why `digit`
  // tests the length first.
  const QByteArray written = pdf.mid(start, 22);
  auto digit = [&](qsizetype i) { return i < written.size() && written[i] >= '0' && written[i] <= '9'; };
  // Nothing is changed unless the text has exactly one of the two known forms; an unknown one is
  // left as it is, because a wrong replacement could shift the bytes after it.
  for (qsizetype i = 0; i < 14; ++i)
    if (!digit(i)) return;
  // In the UTC form only the 14 digits are exchanged, and the Z stays.
  if (written.size() > 14 && written[14] == 'Z') {
    pdf.replace(start, 14, QByteArray(digits, 14));
  } else if (written.size() >= 22 && (written[14] == '+' || written[14] == '-') && digit(15) && digit(16) &&
             written[17] == '\'' && digit(18) && digit(19) && written[20] == '\'' && written[21] == ')') {
    // 21 characters give way to 14 + 7 = 21, and the parenthesis remains. A moment of 14:07 with
    // the offset +02'00' becomes 12:07 with +00'00', the same instant.
    pdf.replace(start, 21, QByteArray(digits, 14) + "+00'00'");
  }
}

}  // namespace

// Returns the whole file in memory, or an empty array if PaintReport painted no page.
QByteArray ReportPdf(const TReportSource& source) {
  QByteArray bytes;
  {
    // The inner block ends the life of writer and buffer before the bytes are edited. The buffer
    // writes straight into `bytes`, and the writer, declared after it, is destroyed first, while
    // the buffer still exists.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // The margins are left, top, right and bottom. Of the 210 by 297 mm sheet they leave 174 by
    // 270 mm, and this is the area whose width and height the layout works with.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter));
    writer.setTitle(Q(text::kReportDocumentTitle));
    writer.setCreator(QStringLiteral("Kerunda " KERUNDA_VERSION));
    if (PaintReport(writer, source) == 0) return {};
  }
  // Comes last, as the date has to be found in the finished file. Two reports of the same source
  // then do not differ by the time at which they were written.
  SetCreationDate(bytes, source.local_time);
  return bytes;
}

}  // namespace kerunda
