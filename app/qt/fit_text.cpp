#include "app/qt/fit_text.h"
#include "app/qt/screen_units.h"
#include <QFocusEvent>
#include <QFontMetrics>
#include <QValidator>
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

// What a person types is refused once the text would pass the limit, or the
// length of a longer text the form set (QLineEdit's own limit would cut that
// text as it is set).
class FitLineEdit::TypingLimit : public QValidator {
public:
    using QValidator::QValidator;
    int limit = 0;
    qsizetype kept = 0;   // the length of the text the box holds
    State validate(QString& input, int&) const override {
        return limit <= 0 || input.size() <= std::max<qsizetype>(limit, kept) ? Acceptable : Invalid;
    }
};

FitLineEdit::FitLineEdit(QWidget* parent) : QLineEdit(parent), limit_(new TypingLimit(this)) {
    setValidator(limit_);
    connect(this, &QLineEdit::textChanged, this, [this] {
        limit_->kept = text().size();
        fit();
    });
}

void FitLineEdit::setTypingLimit(int characters) { limit_->limit = characters; }

void FitLineEdit::setShownText(const QString& t) {
    limit_->kept = t.size();
    setText(t);
    if (!hasFocus()) {
        cursorLeft_ = int(t.size());
        home(false);
    }
}

void FitLineEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A tap puts the cursor where it taps, Tab selects the text; else the
    // cursor is back where the person left it.
    const Qt::FocusReason r = e->reason();
    if (r != Qt::MouseFocusReason && r != Qt::TabFocusReason && r != Qt::BacktabFocusReason &&
        r != Qt::ShortcutFocusReason && cursorLeft_ >= 0)
        setCursorPosition(std::min(cursorLeft_, int(text().size())));
}

void FitLineEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason) return;   // its own menu: the person is still in it
    cursorLeft_ = cursorPosition();
    home(false);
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
