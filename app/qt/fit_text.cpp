#include "app/qt/fit_text.h"
#include "app/qt/screen_units.h"
#include <QFontMetrics>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace ludramek::qt {

void FitLabel::setFont(const QFont& f) {
    preferred_ = f;
    fit();
}

void FitLabel::setText(const QString& t) {
    QLabel::setText(t);
    fit();
}

void FitLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    fit();
}

void FitLabel::fit() {
    QFont f = preferred_;
    if (f.pixelSize() <= 0) return;
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int px = f.pixelSize();
    for (; px > ScreenUnits::kSmallestFontPixels; --px) {
        f.setPixelSize(px);
        QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, std::max(1, box.width()), 4000), Qt::TextWordWrap,
                                                  text());
        if (need.width() <= box.width() && need.height() <= box.height() + 1) break;
    }
    f.setPixelSize(px);
    if (f != font()) QLabel::setFont(f);
}

FitLineEdit::FitLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { fit(); });
}

void FitLineEdit::setFont(const QFont& f) {
    preferred_ = f;
    fit();
}

int textRoom(const QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.contentsRect();
    option.lineWidth = box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (box.isReadOnly()) option.state |= QStyle::State_ReadOnly;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins m = box.textMargins();
    // Qt keeps two pixels on either side of the text inside the contents.
    return contents.width() - m.left() - m.right() - 4;
}

int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text) + 1;   // and the cursor
}

void FitLineEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    fit();
}

void FitLineEdit::fit() {
    QFont f = preferred_;
    if (f.pixelSize() <= 0) return;
    const int room = textRoom(*this);
    const QString shown = displayText();
    // What the cashier types in stays readable; what a box only shows may
    // take smaller type to show whole.
    const int floor = isReadOnly() ? ScreenUnits::kSmallestFontPixels : ScreenUnits::kMinFontPixels;
    int px = f.pixelSize();
    for (; px > floor; --px) {
        f.setPixelSize(px);
        if (textWidth(f, shown) <= room) break;
    }
    f.setPixelSize(px);
    if (f != font()) {
        QLineEdit::setFont(f);
        if (isReadOnly()) home(false);   // what does not fit even so shows from its start
    }
}

} // namespace ludramek::qt
