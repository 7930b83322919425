#pragma once
// The printable report of a calculated design, for a design review or the
// spring maker: a title block on every page, the 14 inputs by name and the
// coefficient, the results in mm, kN and MPa, the summary with the values
// outside their limits marked, the spring checks in words with a verdict per
// spring, the two characteristics, the two nests at one scale and an order
// sheet for each of the four springs. Painted on any paged device: the PDF writer
// here, the window's printer. Needs Qt Gui only (and a QGuiApplication for
// the fonts).

#include <QByteArray>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "calc/design.h"
#include "checks/checks.h"
#include "core/commands.h"
#include "params/properties.h"
#include "params/rules.h"
#include "protocol/protocol.h"
#include "protocol/results.h"

class QPagedPaintDevice;

namespace kerunda {

struct TReportSource {
  // The protocol Export would write at the report's moment: the report
  // shows its inputs, coefficient, summary and rules, with the figures of
  // the design state in readable units.
  TProtocol protocol;
  TResults results;               // of the last successful Calculate
  TDesignProperties properties;   // the title block's fields and the material
  std::string file_name;          // of the parameter file, without its folder; empty for none
  std::tm local_time{};           // the moment of the protocol's date line
};

// What the report of the core's last successful Calculate shows, dated
// `local_time` as the protocol's date line would be; nothing before the
// first successful Calculate. Throws KerundaError where the protocol would
// (a table of fewer than 14 rows).
std::optional<TReportSource> ReportSourceOf(const TCommandCore& core, const std::tm& local_time);

// Paints every page on a device whose page layout is set (A4 portrait for
// the PDF); the device must not be painted on yet. Gives the page count, 0
// when the device cannot be painted on.
int PaintReport(QPagedPaintDevice& device, const TReportSource& source);

// The report as the bytes of a PDF file: A4 portrait, the fonts embedded,
// the title and creator set. Qt writes the moment it made the file as the
// creation date; that date is replaced by the report's own, so the same
// design and date give the same bytes.
QByteArray ReportPdf(const TReportSource& source);

}  // namespace kerunda
