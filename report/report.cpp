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
#include <functional>

#include "calc/numbers.h"
#include "checks/quantities.h"
#include "kerunda_version.h"
#include "messages/messages.h"
#include "params/rows.h"
#include "pictures/paint.h"
#include "pictures/pictures.h"

namespace kerunda {

namespace {

QString Q(const char* text) { return QString::fromUtf8(text); }
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Where the protocol keeps what the report shows (0-based lines).
constexpr std::size_t kDateLine = 2;
constexpr std::size_t kFirstInputLine = 9;
constexpr std::size_t kCoefficientLine = kFirstInputLine + kParameterRows;  // 23
constexpr std::size_t kFirstGridLine = 28;
constexpr std::size_t kFirstSummaryLine = kFirstGridLine + kGridRows + 1;  // 55
constexpr std::size_t kProtocolLines = 64;

// The summary's lines that carry a red limit.
constexpr std::size_t kBufferLine = 58;
constexpr std::size_t kLoadedFrequencyLine = 61;
constexpr std::size_t kEmptyFrequencyLine = 62;

const QColor kRed(0xc0, 0x00, 0x00);
const QColor kRule(0x90, 0x90, 0x90);
const QColor kHeadingFill(0xee, 0xee, 0xee);

QFont ReportFont(double points, bool bold = false) {
  QFont font = OutputFont(bold);
  font.setPointSizeF(points);
  return font;
}

QStringList Cells(const std::string& line) { return Q(line).split(QLatin1Char('\t')); }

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
  double height = 0;
  std::function<void(QPainter&, double top)> paint;
  bool page_before = false;  // starts a new page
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
    const QFontMetricsF body = Metrics(body_);
    const QFontMetricsF bold = Metrics(bold_);
    std::size_t columns = 0;
    for (const TRow& row : rows) columns = std::max(columns, row.size());
    std::vector<double> widths(columns, 0);
    for (const TRow& row : rows)
      for (std::size_t c = 0; c < row.size(); ++c)
        widths[c] = std::max(widths[c], (row[c].bold ? bold : body).horizontalAdvance(row[c].text) + Mm(3));
    double total = 0;
    for (double w : widths) total += w;
    // Too wide for the page: every column gives up its share.
    if (total > width_)
      for (double& w : widths) w *= width_ / total;
    const double row_h = body.height() * 1.2;
    const double heading_h = heading.isEmpty() ? 0 : Metrics(heading_).height() + Mm(1.5);
    Add(heading_h + rows.size() * row_h, [=, this](QPainter& p, double top) {
      if (!heading.isEmpty()) {
        p.setFont(heading_);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, top, width_, Metrics(heading_).height()), Qt::AlignLeft | Qt::AlignVCenter, heading);
      }
      double y = top + heading_h;
      double table_w = 0;
      for (double w : widths) table_w += w;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (static_cast<int>(r) < heading_rows) p.fillRect(QRectF(0, y, table_w, row_h), kHeadingFill);
        double x = 0;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
          const TCell& cell = rows[r][c];
          p.setFont(cell.bold ? bold_ : body_);
          p.setPen(cell.red ? kRed : QColor(Qt::black));
          p.drawText(QRectF(x + Mm(1.5), y, widths[c] - Mm(3), row_h),
                     (cell.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cell.text);
          x += widths[c];
        }
        y += row_h;
        const bool last_heading = static_cast<int>(r) + 1 == heading_rows;
        p.setPen(QPen(kRule, last_heading || r + 1 == rows.size() ? Mm(0.25) : Mm(0.08)));
        p.drawLine(QPointF(0, y), QPointF(table_w, y));
      }
      p.setPen(QPen(kRule, Mm(0.25)));
      p.drawLine(QPointF(0, top + heading_h), QPointF(table_w, top + heading_h));
    }, page_before);
  }

  // Lines of wrapped text, red where asked.
  void Paragraphs(const QString& heading, const std::vector<std::pair<QString, bool>>& lines) {
    const QFontMetricsF body = Metrics(body_);
    const double heading_h = heading.isEmpty() ? 0 : Metrics(heading_).height() + Mm(1.5);
    std::vector<double> heights;
    double total = heading_h;
    for (const auto& [text, red] : lines) {
      const double h = body.boundingRect(QRectF(0, 0, width_, 1e6), Qt::TextWordWrap, text).height() + Mm(0.8);
      heights.push_back(h);
      total += h;
    }
    Add(total, [=, this](QPainter& p, double top) {
      if (!heading.isEmpty()) {
        p.setFont(heading_);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, top, width_, Metrics(heading_).height()), Qt::AlignLeft | Qt::AlignVCenter, heading);
      }
      double y = top + heading_h;
      p.setFont(body_);
      for (std::size_t i = 0; i < lines.size(); ++i) {
        p.setPen(lines[i].second ? kRed : QColor(Qt::black));
        p.drawText(QRectF(0, y, width_, heights[i]), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                   lines[i].first);
        y += heights[i];
      }
    });
  }

  // A picture across the page, laid out on `canvas` pixels as in its file
  // and scaled to the width.
  void Picture(const QString& heading, const TPictures& pictures, TPictureKind kind, const QSizeF& canvas,
               bool page_before) {
    const double heading_h = heading.isEmpty() ? 0 : Metrics(heading_).height() + Mm(1.5);
    const double scale = width_ / canvas.width();
    Add(heading_h + canvas.height() * scale, [=, this, &pictures](QPainter& p, double top) {
      if (!heading.isEmpty()) {
        p.setFont(heading_);
        p.setPen(Qt::black);
        p.drawText(QRectF(0, top, width_, Metrics(heading_).height()), Qt::AlignLeft | Qt::AlignVCenter, heading);
      }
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

  const std::vector<TBlock>& Blocks() const { return blocks_; }

 private:
  void Add(double height, std::function<void(QPainter&, double)> paint, bool page_before = false) {
    blocks_.push_back({height, std::move(paint), page_before});
  }

  QPaintDevice& device_;
  double dpi_;
  double width_;
  QFont body_, bold_, heading_, title_, small_;
  std::vector<TBlock> blocks_;
};

TCell Figure(const QString& text, bool red = false) { return {text, false, red, true}; }
TCell Name(const QString& text) { return {text}; }
TCell Heading(const QString& text, bool right = false) { return {text, true, false, right}; }

std::vector<TRow> InputRows(const std::vector<std::string>& protocol) {
  std::vector<TRow> rows = {{Heading(Q(text::kReportParameter)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kReportUnit))}};
  for (std::size_t i = 0; i < static_cast<std::size_t>(kParameterRows); ++i) {
    const QStringList cells = Cells(protocol[kFirstInputLine + i]);
    rows.push_back({Name(cells.value(0)), Figure(cells.value(1)), Name(Q(kParameterTable[i].unit))});
  }
  return rows;
}

std::vector<TRow> GridRows(const std::vector<std::string>& protocol) {
  std::vector<TRow> rows;
  for (int r = 0; r < kGridRows; ++r) {
    const QStringList cells = Cells(protocol[kFirstGridLine + r]);
    TRow row;
    for (int c = 0; c < kGridColumns; ++c) {
      const QString text = cells.value(c);
      if (r < 2) row.push_back(Heading(text, c > 0 && c < kGridColumns - 1));
      else if (c == 0 || c == kGridColumns - 1) row.push_back(Name(text));
      else row.push_back(Figure(text));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

QString StageHeading(TStage stage) {
  for (const TSpringInfo& s : kSprings)
    if (s.stage == stage) return Q(s.stage_heading);
  return {};
}

// The stiffnesses of both stages side by side; then the single figures, the
// ones outside their limits red and marked.
std::vector<TRow> StageSummaryRows(const std::vector<std::string>& protocol) {
  std::vector<TRow> rows = {{Heading({}), Heading(StageHeading(TStage::Secondary), true),
                             Heading(StageHeading(TStage::Primary), true), Heading(Q(text::kReportUnit))}};
  for (std::size_t line : {kFirstSummaryLine, kFirstSummaryLine + 1}) {
    const QStringList cells = Cells(protocol[line]);
    rows.push_back({Name(cells.value(0)), Figure(cells.value(1)), Figure(cells.value(2)), Name(cells.value(3))});
  }
  return rows;
}

std::vector<TRow> SingleSummaryRows(const std::vector<std::string>& protocol, const TRedLimits& red) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksQuantityHeading)), Heading(Q(text::kReportValue), true),
                             Heading(Q(text::kReportUnit)), Heading({})}};
  for (std::size_t line = kFirstSummaryLine + 3; line < kProtocolLines; ++line) {
    const QStringList cells = Cells(protocol[line]);
    const bool outside = (line == kBufferLine && red.max_buffer_displacement) ||
                         (line == kLoadedFrequencyLine && red.f_loaded) ||
                         (line == kEmptyFrequencyLine && red.f_empty);
    rows.push_back({Name(cells.value(0)), Figure(cells.value(1), outside), Name(cells.value(2)),
                    TCell{outside ? Q(text::kReportOutsideLimits) : QString(), false, true, false}});
  }
  return rows;
}

QString Marked(const std::string& figure, bool warned) {
  return Q(figure) + (warned ? QStringLiteral(" !") : QString());
}

std::vector<TRow> SpringCheckRows(const TChecks& checks) {
  std::vector<TRow> rows(2);
  rows[0] = {Heading(Q(text::kChecksQuantityHeading)), Heading(Q(text::kChecksUnitHeading))};
  rows[1] = {Heading({}), Heading({})};
  for (const TSpringInfo& s : kSprings) {
    rows[0].push_back(Heading(Q(s.stage_heading), true));
    rows[1].push_back(Heading(Q(s.role_heading), true));
  }
  for (const TQuantityInfo& q : kSpringQuantities) {
    TRow row = {Name(Q(q.name)), Name(Q(q.display.unit))};
    for (const TSpringChecks& c : checks.springs) {
      const bool warned = QuantityWarned(c, q);
      row.push_back(Figure(Marked(QuantityText(c, q), warned), warned));
    }
    rows.push_back(std::move(row));
    if (q.value == &TSpringChecks::surge_frequency) {
      TRow wheel = {Name(Q(kWheelFrequency.name)), Name(Q(kWheelFrequency.display.unit))};
      for (std::size_t i = 0; i < checks.springs.size(); ++i)
        wheel.push_back(Figure(Q(FormatFigure(checks.wheel_frequency, kWheelFrequency.display))));
      rows.push_back(std::move(wheel));
    }
  }
  return rows;
}

std::vector<TRow> StageCheckRows(const TChecks& checks) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksStagesHeading)), Heading(Q(text::kChecksUnitHeading)),
                             Heading(StageHeading(TStage::Secondary), true),
                             Heading(StageHeading(TStage::Primary), true)}};
  for (const TStageQuantityInfo& q : kStageQuantities) {
    TRow row = {Name(Q(q.name)), Name(Q(q.display.unit))};
    for (TStage stage : {TStage::Secondary, TStage::Primary}) {
      const TStageChecks& s = checks.Stage(stage);
      const bool warned = s.nest_mass_differs && q.value == &TStageChecks::nest_mass;
      row.push_back(Figure(Marked(FormatFigure(s.*q.value, q.display), warned), warned));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::pair<QString, bool>> WarningLines(const TChecks& checks) {
  std::vector<std::pair<QString, bool>> lines;
  for (std::size_t i = 0; i < kSprings.size(); ++i) {
    QString role = Q(kSprings[i].role_heading);
    role[0] = role[0].toLower();
    for (TCheckWarning w : checks.springs[i].warnings) {
      const TWarningInfo& info = WarningInfo(w);
      lines.push_back({Q(kSprings[i].stage_heading) + QStringLiteral(", ") + role + QStringLiteral(": ") +
                           Q(info.explanation) + QStringLiteral(" (") + Q(info.code) + QStringLiteral(")"),
                       true});
    }
  }
  for (TStage stage : {TStage::Secondary, TStage::Primary})
    if (checks.Stage(stage).nest_mass_differs)
      lines.push_back({StageHeading(stage) + QStringLiteral(": ") + Q(text::kCheckNestMassDiffers), true});
  if (lines.empty()) lines.push_back({Q(text::kChecksNoWarnings), false});
  return lines;
}

std::vector<TRow> SettingRows(const TChecks& checks) {
  std::vector<TRow> rows = {{Heading(Q(text::kChecksSettingsHeading)), Heading(Q(text::kChecksUnitHeading)),
                             Heading(Q(text::kReportValue), true)}};
  for (const TSettingInfo& s : kCheckSettings)
    rows.push_back({Name(Q(s.name)), Name(Q(s.display.unit)),
                    Figure(Q(FormatNumber(ToDisplay(checks.settings.*s.member, s.display.exponent))))});
  return rows;
}

// The report's pictures are laid out a little narrower than their files, so
// that their text stays legible on the page.
const QSizeF kCharacteristicCanvas(780, 500);
const QSizeF kNestsCanvas(780, 560);

}  // namespace

std::optional<TReportSource> ReportSourceOf(const TCommandCore& core, const std::tm& local_time) {
  if (!core.Results() || !core.ResultDesign()) return std::nullopt;
  TReportSource source;
  source.protocol = core.ProtocolLines(local_time);
  source.red = core.Results()->red;
  source.design = *core.ResultDesign();
  source.checks = CheckSpringsOfTable(source.design, core.ResultLines(), core.ConversionSeparator());
  source.local_time = local_time;
  return source;
}

int PaintReport(QPagedPaintDevice& device, const TReportSource& source) {
  if (source.protocol.size() != kProtocolLines) return 0;
  const TPictures pictures = MakePictures(source.design);
  const std::vector<std::string>& protocol = source.protocol;

  TReportLayout layout(device);
  layout.Title(Q(text::kReportTitle), Q(protocol[kDateLine]));
  layout.Table(Q(text::kReportInputs), InputRows(protocol), 1);
  layout.Paragraphs({}, {{Q(protocol[kCoefficientLine]), false}});
  layout.Table(Q(text::kReportResults), GridRows(protocol), 2);
  layout.Table(Q(text::kReportSummary), StageSummaryRows(protocol), 1);
  layout.Table({}, SingleSummaryRows(protocol, source.red), 1);
  layout.Paragraphs({}, {{Q(text::kReportLimitsNote), false}});

  if (source.checks.checks) {
    const TChecks& checks = *source.checks.checks;
    layout.Table(Q(text::kChecksTitle), SpringCheckRows(checks), 2, true);
    layout.Table({}, StageCheckRows(checks), 1);
    layout.Paragraphs(Q(text::kChecksWarningsHeading), WarningLines(checks));
    layout.Paragraphs({}, {{Q(text::kReportWarnedNote), false}});
    layout.Table({}, SettingRows(checks), 1);
  } else {
    layout.Paragraphs(Q(text::kChecksTitle),
                      {{Q(text::kReportChecksError) + QLatin1Char(' ') + Q(source.checks.error), true}});
  }

  layout.Picture(Q(text::kReportCharacteristics), pictures, TPictureKind::SekCharacteristic,
                 kCharacteristicCanvas, true);
  layout.Picture({}, pictures, TPictureKind::PrimCharacteristic, kCharacteristicCanvas, false);
  layout.Picture(Q(text::kReportNests), pictures, TPictureKind::SekNests, kNestsCanvas, true);
  layout.Picture({}, pictures, TPictureKind::PrimNests, kNestsCanvas, false);

  // The pages: every block whole on one page, a line of space between them;
  // the footer's room kept free at the bottom.
  const QFontMetricsF small = layout.Metrics(layout.Small());
  const double footer = small.height() + layout.Mm(3);
  const double bottom = device.height() - footer;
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
  const QString date = Q(protocol[kDateLine]);
  for (int p = 0; p < pages; ++p) {
    if (p > 0) device.newPage();
    for (std::size_t i = 0; i < layout.Blocks().size(); ++i)
      if (places[i].first == p) layout.Blocks()[i].paint(painter, places[i].second);
    const double top = device.height() - small.height();
    painter.setPen(QPen(kRule, layout.Mm(0.2)));
    painter.drawLine(QPointF(0, top - layout.Mm(1.5)), QPointF(layout.Width(), top - layout.Mm(1.5)));
    painter.setFont(layout.Small());
    painter.setPen(Qt::black);
    const QRectF line(0, top, layout.Width(), small.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Kerunda – ") + Q(text::kReportDocumentTitle) + QStringLiteral(", ") + date);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Q(text::ReportPage(p + 1, pages)));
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
  std::tm local = local_time;
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  std::tm utc{};
  if (when == static_cast<std::time_t>(-1) || gmtime_r(&when, &utc) == nullptr) return;
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  if (std::string_view(digits).size() != 14) return;  // a year beyond 9999
  const QByteArray key = "/CreationDate (D:";
  const qsizetype at = pdf.indexOf(key);
  if (at < 0) return;
  const qsizetype start = at + key.size();
  const QByteArray written = pdf.mid(start, 22);
  auto digit = [&](qsizetype i) { return i < written.size() && written[i] >= '0' && written[i] <= '9'; };
  for (qsizetype i = 0; i < 14; ++i)
    if (!digit(i)) return;
  if (written.size() > 14 && written[14] == 'Z') {
    pdf.replace(start, 14, QByteArray(digits, 14));
  } else if (written.size() >= 22 && (written[14] == '+' || written[14] == '-') && digit(15) && digit(16) &&
             written[17] == '\'' && digit(18) && digit(19) && written[20] == '\'' && written[21] == ')') {
    pdf.replace(start, 21, QByteArray(digits, 14) + "+00'00'");
  }
}

}  // namespace

QByteArray ReportPdf(const TReportSource& source) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 15, 18, 12), QPageLayout::Millimeter));
    writer.setTitle(Q(text::kReportDocumentTitle));
    writer.setCreator(QStringLiteral("Kerunda " KERUNDA_VERSION));
    if (PaintReport(writer, source) == 0) return {};
  }
  SetCreationDate(bytes, source.local_time);
  return bytes;
}

}  // namespace kerunda
