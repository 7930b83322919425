// The report as a PDF file, A4 portrait, its bytes fixed by the design and
// the report's moment alone.

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <ctime>
#include <string_view>

#include "kerunda_version.h"
#include "messages/report.h"
#include "report/report.h"

namespace kerunda {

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
    writer.setTitle(QString::fromUtf8(messages::kReportDocumentTitle));
    writer.setCreator(QStringLiteral("Kerunda " KERUNDA_VERSION));
    if (PaintReport(writer, source) == 0) return {};
  }
  SetCreationDate(bytes, source.local_time);
  return bytes;
}

}  // namespace kerunda
