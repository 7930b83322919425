#pragma once
// What start-up sets for the whole process once the application object
// exists: the font substitutes and the decimal separator.

#include <QFont>

namespace kerunda {

// Font substitutes and the regional decimal separator. Call once, after the
// QApplication is created (it sets the C locale from the environment).
void SetUpApplication();

// "Arial" 8 pt and the window font "MS Sans Serif" 8 pt, at their 96 dpi
// pixel height of 11 so the captions fit their boxes on any screen.
QFont ArialFont();
QFont WindowFont();

}  // namespace kerunda
