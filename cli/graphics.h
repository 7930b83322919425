#pragma once
// The batch tool's report and pictures: drawn with Qt's GUI module on its
// offscreen platform, so that no display is needed. The application object
// is made on the first call only; a run without --pdf and --svg never starts
// Qt.

#include <ctime>
#include <string>

#include "core/commands.h"

namespace kerunda {

// The PDF report of the core's last successful Calculate, dated `generated`,
// to `path` ("-": standard output). The error's text, empty on success.
std::string WriteReportPdfFile(const TCommandCore& core, const std::tm& generated, const std::string& path);

// The four pictures as SVG files in `folder`, made if missing, named after
// kPictures ("sek-charakteristika.svg", ...). The error's text, empty on
// success.
std::string WritePictureFiles(const TCommandCore& core, const std::string& folder);

// Ends Qt, if a call above started it; before main returns.
void StopGraphics();

}  // namespace kerunda
