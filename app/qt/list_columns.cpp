#include "app/qt/list_columns.h"
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace ludramek::qt {

QString widestMaskValue(const QString& mask, const QFontMetrics& fm) {
    QChar digit = u'0';
    for (QChar d = u'0'; d <= u'9'; d = QChar(d.unicode() + 1))
        if (fm.horizontalAdvance(d) > fm.horizontalAdvance(digit)) digit = d;
    QString out;
    out.reserve(mask.size());
    for (QChar m : mask) {
        const QChar upper = m.toUpper();
        if (upper == u'9' || upper == u'Z' || upper == u'#' || upper == u'0') out += digit;
        else if (upper == u'X' || upper == u'A') out += u'W';
        else out += m;
    }
    return out;
}

int cellPadding(const QTreeWidget& list) {
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return 2 * margin + 4;
}

int columnNeed(const QTreeWidget& list, int index, const ListColumn& column) {
    int need = list.header()->sectionSizeHint(index);
    const QString widest = widestMaskValue(QString::fromStdString(column.mask), QFontMetrics(list.font()));
    if (!widest.isEmpty())
        need = std::max(need, QFontMetrics(list.font()).horizontalAdvance(widest) + cellPadding(list));
    return need;
}

void fitShownValues(QTreeWidget& list) {
    const QFontMetrics fm(list.font());
    // The list's room inside its frame, less the scroll bar its rows need
    // (its viewport is not laid out before the list is first shown).
    int spare = list.contentsRect().width();
    const int rows = list.topLevelItemCount() * std::max(1, list.sizeHintForRow(0));
    if (rows > list.contentsRect().height() - list.header()->sizeHint().height())
        spare -= list.verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < list.columnCount(); ++i) spare -= list.columnWidth(i);
    for (int i = 0; i < list.columnCount() && spare > 0; ++i) {
        int need = 0;
        for (int r = 0; r < list.topLevelItemCount(); ++r)
            need = std::max(need, fm.horizontalAdvance(list.topLevelItem(r)->text(i)) + cellPadding(list));
        const int more = std::min(need - list.columnWidth(i), spare);
        if (more <= 0) continue;
        list.setColumnWidth(i, list.columnWidth(i) + more);
        spare -= more;
    }
}

} // namespace ludramek::qt
