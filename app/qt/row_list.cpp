/*
 * Turns left-button events into tap and double-tap callbacks while keeping them from the base
 * tree, so the pointer selects nothing. A press stores its row and the release compares its own
 * row with it; other buttons go on to QTreeWidget.
 */
#include "app/qt/row_list.h"
#include <QMouseEvent>

namespace ludramek::qt {

int RowList::rowAt(const QMouseEvent* e) const {
    QTreeWidgetItem* item = itemAt(e->position().toPoint());
    // A child item has top-level index -1, so it gives 0 just as empty space does.
    return item ? indexOfTopLevelItem(item) + 1 : 0;
}

void RowList::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QTreeWidget::mousePressEvent(e);
    pressed_ = rowAt(e);
    e->accept();
}

void RowList::mouseMoveEvent(QMouseEvent* e) {
    if (e->buttons() & Qt::LeftButton) e->accept();   // no selection dragged along
    else QTreeWidget::mouseMoveEvent(e);
}

void RowList::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QTreeWidget::mouseReleaseEvent(e);
    const int row = rowAt(e);
    const bool tap = row > 0 && row == pressed_;
    pressed_ = 0;
    e->accept();
    if (tap && tapped) tapped(row);
}

void RowList::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QTreeWidget::mouseDoubleClickEvent(e);
    const int row = rowAt(e);
    pressed_ = 0;   // the release that ends it is no tap of its own
    e->accept();
    if (row > 0 && doubleTapped) doubleTapped(row);
}

} // namespace ludramek::qt
