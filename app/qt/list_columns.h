// How a list's columns are drawn: each at least as wide as its header and as
// the widest value its edit mask can show, in the list's own font; the list's
// type as large as its design asks while its masked values fit the widths
// the design gives them; and the columns fitted to the list's width, so that
// amounts and counts show whole and no sideways scrolling is needed where
// the columns can be made to fit. A name longer than its column wraps
// between words onto the lines a row holds (two in a finger-high row).
#pragma once
#include "app/form.h"
#include <QFont>
#include <QString>
#include <vector>

class QFontMetrics;
class QTreeWidget;

namespace ludramek::qt {

// The widest text an edit mask can show: each digit place ("9", "Z", "#",
// "0") as the font's widest digit, each text place ("X", "A") as "W", a
// trailing sign place ("-") as "-", every other character as itself.
// Empty for an empty mask.
QString widestMaskValue(const QString& mask, const QFontMetrics& fm);

// The room a cell takes around its text in `list`.
int cellPadding(const QTreeWidget& list);

// The lines of text one row of `list` holds in the list's type: one when
// the list does not wrap its cells, else as many as the row's height takes
// (at least one).
int rowLines(const QTreeWidget& list);

// Whether `text` shows whole in a cell `width` pixels wide of `list`: on one
// line, or wrapped between words onto at most rowLines(list) lines, no word
// cut.
bool showsWhole(const QTreeWidget& list, const QString& text, int width);

// The width column `index` needs: its header's and its widest masked value's.
int columnNeed(const QTreeWidget& list, int index, const ListColumn& column);

// The list's type in pixels: `preferred` (the design's size), made smaller,
// down to `floor`, until every masked column's widest value fits the width
// the design gives that column (`designWidths`, screen pixels).
int fittedFontPixels(const QFont& preferred, const std::vector<ListColumn>& columns,
                     const std::vector<int>& designWidths, int padding, int floor);

// The column that takes up the room the others leave: the widest in the
// design without a mask (a name or a description); -1 when every column has
// a mask.
int stretchColumn(const std::vector<ListColumn>& columns, const std::vector<int>& designWidths);

// Sets the widths of `list`'s columns from its rows as they are now. Every
// column but the stretch column is as wide as its design, its header, its
// mask's widest value and its widest cell; the stretch column takes the room
// that is left, down to its header's need. When a name of the stretch
// column does not show whole there, the other columns give it what their
// design adds beyond their need. When even so the columns do not fit, they
// keep their full widths and the list scrolls sideways. True when every
// cell shows whole (showsWhole) and no sideways scrolling is needed.
bool fitColumns(QTreeWidget& list, const std::vector<ListColumn>& columns, const std::vector<int>& designWidths);

} // namespace ludramek::qt
