#pragma once
// What the report says, section by section, before any of it is measured or
// painted: the tables as rows of Czech texts with the decimal comma, the
// paragraphs, the pictures and the order sheets, and the title block's
// fields. The page layout (layout.cpp) places the sections on pages; a new
// section of the report is added here.

#include <QSizeF>
#include <QString>

#include <array>
#include <variant>
#include <vector>

#include "pictures/nest.h"
#include "pictures/pictures.h"
#include "report/report.h"

namespace kerunda {

struct TReportCell {
  QString text;
  bool bold = false;
  bool red = false;
  bool right = false;  // figures are right-aligned
};
using TReportRow = std::vector<TReportCell>;

// A line of wrapped text, red where it tells of a fault.
struct TReportLine {
  QString text;
  bool red = false;
};

// The report's title and the date of its protocol.
struct TTitleSection {
  QString title;
  QString date;
};

// A table under a heading; its first `heading_rows` rows are its column
// headings.
struct TTableSection {
  QString heading;
  std::vector<TReportRow> rows;
  int heading_rows = 1;
};

struct TParagraphSection {
  QString heading;
  std::vector<TReportLine> lines;
};

// A picture across the page, laid out on `canvas` pixels as in its file.
struct TPictureSection {
  QString heading;
  TPictureKind kind;
  QSizeF canvas;
};

// The two nests one under the other at one scale, each on `canvas` pixels.
struct TNestPairSection {
  QString heading;
  QSizeF canvas;
};

// The data of one spring beside its dimensioned side view at
// 1 : `reduction`, in a box `view_height` by `view_width` millimetres of
// paper, under the spring's verdict.
struct TOrderSheetSection {
  QString heading;
  TReportLine verdict;  // red when the spring fails
  std::vector<TReportRow> rows;
  TCoilDrawing coil;
  double test_length = 0;  // mm, dimensioned beside L0
  double reduction = 1;
  QString scale_text;
  double view_height = 0;
  double view_width = 0;
};

// A section is never split across pages.
struct TReportSection {
  std::variant<TTitleSection, TTableSection, TParagraphSection, TPictureSection, TNestPairSection,
               TOrderSheetSection>
      body;
  bool page_before = false;  // starts a new page
};

// The title block at the foot of every page: a small caption over its value.
// The size on paper of a pixel of the pictures drawn inside the report's own
// boxes (the order sheets' views), mm: their labels as large as the text.
inline constexpr double kViewPixelMm = 0.25;

struct TTitleField {
  QString caption;
  QString value;
};
using TTitleFields = std::array<TTitleField, 9>;  // a row of four over a row of five

struct TReportContent {
  TPictures pictures;  // of the design, for the picture sections
  std::vector<TReportSection> sections;
  TTitleFields title_fields;  // the last one without its page number (TitleFieldsOfPage)
};

// The content of a report whose protocol has its 14 inputs.
TReportContent ReportContent(const TReportSource& source);

// The title block of page `page` (from 1) of `pages`.
TTitleFields TitleFieldsOfPage(const TReportContent& content, int page, int pages);

}  // namespace kerunda
