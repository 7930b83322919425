#pragma once
// What start-up sets for the whole process once the application object
// exists: the font substitutes, the names and Qt's own translations.

#include <QFont>
#include <QPixmap>

namespace kerunda {

// Font substitutes, the application's names and Qt's translations. Call
// once, after the QApplication is created.
void SetUpApplication();

// "Arial" 8 pt and the window font "MS Sans Serif" 8 pt, at their 96 dpi
// pixel height of 11 so the captions fit their boxes on any screen.
QFont ArialFont();
QFont WindowFont();

// The program's icon, `size` pixels square.
QPixmap ProgramIcon(int size);

}  // namespace kerunda
