/*
 * Measures the text of a tree list in the list's own font and sets its column widths from that.
 * columnNeed and showsWhole answer what a column must have and whether a cell fits, and layout
 * checks can ask them the same questions as fitColumns. fitColumns starts from the design widths,
 * takes away or hands out the difference to the room there is, and last tests the names in the
 * stretch column. fittedFontPixels needs no list, only a font and the cell padding. The list's
 * font must be set before its columns are fitted, since every width follows from it.
 */
#include "app/qt/list_columns.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>

namespace ludramek::qt {

QString widestMaskValue(const QString& mask, const QFontMetrics& fm) {
    QChar digit = u'0';
    // Digits differ in width in some fonts, so each is measured; among equals the first stays.
    for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1))
        if (fm.horizontalAdvance(d) > fm.horizontalAdvance(digit)) digit = d;
    QString out;
    out.reserve(mask.size());
    for (QChar m : mask) {
        const QChar upper = m.toUpper();
        // Letters count in either case. With 8 as the widest digit, "ZZ9.99-" becomes "888.88-".
        if (upper == u'9' || upper == u'Z' || upper == u'#' || upper == u'0') out += digit;
        else if (upper == u'X' || upper == u'A') out += u'W';
        else out += m;
    }
    return out;
}

int cellPadding(const QTreeWidget& list) {
    // The style's focus margin plus one pixel on both sides, and 4 px over: a margin of 2 gives 2
    // * 3 + 4 = 10.
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return 2 * margin + 4;
}

int rowLines(const QTreeWidget& list) {
    if (!list.wordWrap() || list.topLevelItemCount() == 0) return 1;
    int rowHeight = list.visualItemRect(list.topLevelItem(0)).height();
    if (rowHeight <= 0) rowHeight = list.sizeHintForRow(0);   // not laid out yet
    // Part lines are dropped: a row of 44 px with a spacing of 18 px holds two. The first row
    // stands for all.
    return std::max(1, rowHeight / QFontMetrics(list.font()).lineSpacing());
}

bool showsWhole(const QTreeWidget& list, const QString& text, int width) {
    const QFontMetrics fm(list.font());
    const int room = width - cellPadding(list);
    if (fm.horizontalAdvance(text) <= room) return true;
    const int lines = rowLines(list);
    if (lines < 2) return false;
    // Laid out as the list draws a wrapped cell: broken between words only.
    QTextLayout layout(text, list.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room);
        // The line width has to be set before the natural width means anything. Word wrap leaves a
        // word that is too long unbroken, so such a line comes out wider than the room and fails,
        // as does one line more than the row holds.
        if (++count > lines || line.naturalTextWidth() > room) {
            layout.endLayout();
            return false;
        }
    }
    layout.endLayout();
    return true;
}

int columnNeed(const QTreeWidget& list, int index, const ListColumn& column) {
    int need = list.header()->sectionSizeHint(index);
    const QString widest = widestMaskValue(QString::fromStdString(column.mask), QFontMetrics(list.font()));
    // A column without a mask needs only its header here; its cells are left to the callers.
    if (!widest.isEmpty())
        need = std::max(need, QFontMetrics(list.font()).horizontalAdvance(widest) + cellPadding(list));
    return need;
}

int fittedFontPixels(const QFont& preferred, const std::vector<ListColumn>& columns,
                     const std::vector<int>& designWidths, int padding, int floor) {
    // The font must be sized in pixels: one sized in points reports -1, which is returned as it is
    // when the floor is zero or more.
    int px = preferred.pixelSize();
    // Tries one pixel less each time. The floor is returned without a test, so masked values may
    // still be too wide there. From 16 with a floor of 12, the answer is 14 if 15 is too large and
    // 14 fits.
    for (; px > floor; --px) {
        QFont f = preferred;
        f.setPixelSize(px);
        const QFontMetrics fm(f);
        bool fits = true;
        for (size_t i = 0; i < columns.size() && i < designWidths.size() && fits; ++i) {
            const QString widest = widestMaskValue(QString::fromStdString(columns[i].mask), fm);
            fits = widest.isEmpty() || fm.horizontalAdvance(widest) + padding <= designWidths[i];
        }
        if (fits) break;
    }
    return px;
}

int stretchColumn(const std::vector<ListColumn>& columns, const std::vector<int>& designWidths) {
    int best = -1;
    for (size_t i = 0; i < columns.size() && i < designWidths.size(); ++i)
        if (columns[i].mask.empty() && (best < 0 || designWidths[i] > designWidths[size_t(best)])) best = int(i);
    return best;
}

namespace {

// The width the rows leave for the columns: the list's inside, less the
// vertical scroll bar when the rows need one.
int roomForColumns(const QTreeWidget& list) {
    const int frame = 2 * list.frameWidth();
    const int headerHeight = list.header()->isHidden() ? 0 : list.header()->sizeHint().height();
    const int rowHeight = list.topLevelItemCount() ? list.sizeHintForRow(0) : 0;
    // Counts every row as high as the first: ten rows of 44 px need 440 px, so 400 px inside calls
    // for the bar. The bar's hint is taken since it may not be showing yet.
    const bool scrolls = list.topLevelItemCount() * rowHeight > list.height() - frame - headerHeight;
    const int bar = scrolls ? list.verticalScrollBar()->sizeHint().width() : 0;
    return list.width() - frame - bar;
}

} // namespace

bool fitColumns(QTreeWidget& list, const std::vector<ListColumn>& columns, const std::vector<int>& designWidths) {
    const int n = std::min<int>({int(columns.size()), int(designWidths.size()), list.columnCount()});
    const int stretch = stretchColumn(columns, designWidths);
    const QFontMetrics fm(list.font());
    const int pad = cellPadding(list);
    std::vector<int> need(static_cast<size_t>(n)), width(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        need[size_t(i)] = columnNeed(list, i, columns[size_t(i)]);
        // Names in the stretch column are left out of its need because they may wrap; counting
        // them would push the other columns off the list.
        if (i != stretch)
            for (int r = 0; r < list.topLevelItemCount(); ++r)
                need[size_t(i)] = std::max(need[size_t(i)], fm.horizontalAdvance(list.topLevelItem(r)->text(i)) + pad);
        width[size_t(i)] = std::max(designWidths[size_t(i)], need[size_t(i)]);
    }
    const int room = roomForColumns(list);
    const int total = std::accumulate(width.begin(), width.end(), 0);
    bool whole = total <= room;
    if (total > room) {
        // Give back what the design adds beyond each column's need, the
        // stretch column last and down to its header's need.
        int over = total - room;
        // No width is below its need, so the spare is never negative. When it is too small, the
        // widths stay as they are and the list scrolls sideways.
        const int spare = std::accumulate(width.begin(), width.end(), 0) - std::accumulate(need.begin(), need.end(), 0);
        if (over <= spare) {
            whole = true;
            // The first pass takes from the other columns, the second from the stretch column.
            // With widths 100 and 200, needs 80 and 120, the second stretching and a room of 250,
            // the 50 px over come off as 20 and 30, leaving 80 and 170.
            for (int pass = 0; pass < 2 && over > 0; ++pass)
                for (int i = 0; i < n && over > 0; ++i) {
                    if ((i == stretch) != (pass == 1)) continue;
                    const int give = std::min(over, width[size_t(i)] - need[size_t(i)]);
                    width[size_t(i)] -= give;
                    over -= give;
                }
        }
    } else if (stretch >= 0) {
        width[size_t(stretch)] += room - total;
    }
    const auto namesWhole = [&] {
        for (int r = 0; r < list.topLevelItemCount(); ++r)
            if (!showsWhole(list, list.topLevelItem(r)->text(stretch), width[size_t(stretch)])) return false;
        return true;
    };
    // namesWhole indexes by stretch, so it must not run when there is no such column.
    bool names = stretch < 0 || namesWhole();
    if (whole && !names) {
        // The names need more room than the design leaves them: the other
        // columns shrink to what they show.
        for (int i = 0; i < n; ++i)
            if (i != stretch) {
                // What one column loses the stretch column gains, so the total, already within the
                // room, does not change.
                width[size_t(stretch)] += width[size_t(i)] - need[size_t(i)];
                width[size_t(i)] = need[size_t(i)];
            }
        names = namesWhole();
    }
    for (int i = 0; i < n; ++i)
        if (list.columnWidth(i) != width[size_t(i)]) list.setColumnWidth(i, width[size_t(i)]);
    return whole && names;
}

} // namespace ludramek::qt
