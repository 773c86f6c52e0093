#include "app/qt/list_columns.h"
#include <QFontMetrics>
#include <QHeaderView>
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

} // namespace ludramek::qt
