// How wide a list's columns are drawn: each at least as wide as its header
// and as the widest value its edit mask can show, in the list's own font;
// wider, into the room the list has to spare, where a value it shows needs
// it.
#pragma once
#include "app/form.h"
#include <QString>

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

// The width column `index` needs: its header's and its widest masked value's.
int columnNeed(const QTreeWidget& list, int index, const ListColumn& column);

// Widens the columns whose shown values do not fit, left to right, into the
// room the list has to spare on its right (never past it, so no column is
// pushed out of sight).
void fitShownValues(QTreeWidget& list);

} // namespace ludramek::qt
