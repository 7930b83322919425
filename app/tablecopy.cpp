/*
 * Turns a view's selected cells, or rows the caller has laid out, into tab-separated text and puts
 * it on the clipboard. Both ways meet in one joining step, which rewrites each cell for the
 * decimal separator it is given, so the two kinds of copy have the same format.
 */
#include "app/tablecopy.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <climits>

#include "calc/numbers.h"
#include "params/entry.h"

namespace kerunda {

namespace {

QString Regional(const QString& text, char separator) {
  return QString::fromStdString(RegionalCellText(text.toStdString(), separator));
}

QString Joined(const QList<QStringList>& rows, char separator) {
  QStringList lines;
  for (const QStringList& row : rows) {
    QStringList cells;
    // A line break inside a heading would start a new row in the sheet.
    for (const QString& cell : row)
      cells << Regional(cell, separator).replace(QLatin1Char('\n'), QLatin1Char(' '));
    lines << cells.join(QLatin1Char('\t'));
  }
  // The last line ends with a break too, while no rows at all give an empty text.
  return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

QString SelectionText(const QAbstractItemView& view, char separator) {
  const QItemSelectionModel* selection = view.selectionModel();
  if (selection == nullptr) return {};
  const QModelIndexList cells = selection->selectedIndexes();
  if (cells.isEmpty()) return {};
  // The bounds start inverted so that the first cell sets all four. Cells (2,1) and (4,3) span a
  // grid of 3 by 3 with seven cells left empty.
  int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
  for (const QModelIndex& cell : cells) {
    top = std::min(top, cell.row());
    bottom = std::max(bottom, cell.row());
    left = std::min(left, cell.column());
    right = std::max(right, cell.column());
  }
  QList<QStringList> rows(bottom - top + 1, QStringList(right - left + 1));
  for (const QModelIndex& cell : cells)
    rows[cell.row() - top][cell.column() - left] = cell.data(Qt::DisplayRole).toString();
  return Joined(rows, separator);
}

bool CopySelection(const QAbstractItemView& view) {
  const QString text = SelectionText(view, RegionalDecimalSeparator());
  // Even a single blank cell yields a line break, so an empty text means no selection, and the
  // clipboard keeps its content.
  if (text.isEmpty()) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

void CopyCells(const QList<QStringList>& rows) {
  QGuiApplication::clipboard()->setText(Joined(rows, RegionalDecimalSeparator()));
}

}  // namespace kerunda
