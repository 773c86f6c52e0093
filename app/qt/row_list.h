// The widget a list view of a form is drawn with: a tree of rows whose
// selection follows the form, not the pointer. A tap on a row (press and
// release on the same row) and a double tap are handed on as such; the press
// alone changes nothing, so the form's rules decide what choosing the row
// delivers (its selection when it changes, then its click). The arrow keys
// move through the rows as in any list.
#pragma once
#include <QTreeWidget>
#include <functional>

namespace ludramek::qt {

class RowList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // Row numbers count from 1.
    std::function<void(int row)> tapped, doubleTapped;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int rowAt(const QMouseEvent* e) const;
    int pressed_ = 0;   // the row a press began on, 0 none
};

} // namespace ludramek::qt
