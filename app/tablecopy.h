#pragma once
// Ctrl+C of the window's figure tables (the results grid, the checks, the
// study): the selection as tab-separated lines, one per row of the
// rectangle the selection spans, for pasting into a spreadsheet. Numbers
// carry the decimal separator of the regional settings, as the spreadsheet
// on the same desktop reads them.

#include <QString>

class QAbstractItemView;

namespace kerunda {

// The selected cells' display texts; cells of the rectangle that are not
// selected stay empty. Empty without a selection.
QString SelectionText(const QAbstractItemView& view, char separator);
// The same on the clipboard with the regional separator; false without a
// selection.
bool CopySelection(const QAbstractItemView& view);
// Lines of cells, already laid out, on the clipboard the same way.
void CopyCells(const QList<QStringList>& rows);

}  // namespace kerunda
