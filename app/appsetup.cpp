#include "app/appsetup.h"

#include <QStringList>

#include "calc/numbers.h"

namespace kerunda {

namespace {
constexpr int kFontPixels = 11;  // 8 pt at 96 dpi
}

void SetUpApplication() {
  // "MS Sans Serif" has no Linux font. DejaVu Sans Condensed comes closest
  // to its narrow 8 pt glyphs and line height (the longest parameter key
  // fits the 130 pixel key column); Liberation Sans, Arial's metric twin, is
  // the fallback. Arial itself is mapped to Liberation Sans by fontconfig.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             QStringList{QStringLiteral("DejaVu Sans Condensed"),
                                         QStringLiteral("Liberation Sans")});
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  SetDecimalSeparator(RegionalDecimalSeparator());
}

QFont ArialFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(kFontPixels);
  return font;
}

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(kFontPixels);
  return font;
}

}  // namespace kerunda
