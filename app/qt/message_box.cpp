/*
 * Builds a modal box from a Message, sized around its text, and keeps the answer given. The
 * constructor does nearly all the work: it draws the icon, breaks the text and shrinks its type to
 * suit the screen, adds the buttons and fixes the layout. A button from addAnswer stores its
 * answer and closes the box; until one is clicked, answer_ holds the value from the constructor,
 * No for a yes-or-no question and otherwise Ok. Placing waits for showEvent, when the box can be
 * measured at its full size.
 */
#include "app/qt/message_box.h"
#include "app/qt/qt_text.h"
#include "app/qt/screen_units.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ludramek::qt {

namespace {

// The icon of a message box, drawn at the size of the screen: a red disc
// with a cross (stop), an amber triangle with "!" (exclamation), a blue disc
// with "?" (question) or "i" (information).
QPixmap messageIcon(MsgIcon icon, int side) {
    QPixmap pm(side, side);
    // A new pixmap has undefined contents, so it is cleared before the shape is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, side - 2, side - 2);
    QFont f;
    f.setFamilies(uiFontFamilies());
    f.setBold(true);
    // The type scales with the icon: a side of 44 gives 27 px.
    f.setPixelSize(int(side * 0.62));
    p.setFont(f);
    p.setPen(Qt::NoPen);
    switch (icon) {
    case MsgIcon::Stop: {
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(r);
        QPen cross(Qt::white, side * 0.12, Qt::SolidLine, Qt::RoundCap);
        p.setPen(cross);
        const double a = side * 0.32, b = side * 0.68;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
        break;
    }
    case MsgIcon::Exclamation: {
        QPainterPath tri;
        tri.moveTo(side / 2.0, 2);
        tri.lineTo(side - 2, side - 3);
        tri.lineTo(2, side - 3);
        tri.closeSubpath();
        p.fillPath(tri, QColor(240, 170, 20));
        p.setPen(Qt::black);
        // Moving only the top edge lowers the centre by half as much, about 2.6 px at a side of
        // 44, towards the wide part of the triangle.
        p.drawText(r.adjusted(0, side * 0.12, 0, 0), Qt::AlignCenter, QStringLiteral("!"));
        break;
    }
    case MsgIcon::Question:
    case MsgIcon::Information:
        p.setBrush(QColor(40, 105, 200));
        p.drawEllipse(r);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, icon == MsgIcon::Question ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    case MsgIcon::None:
        break;
    }
    return pm;
}

// The width the text is broken to: its lines as they stand when they fit in
// `most`; else as many lines as it takes, of even length, never narrower than
// its longest word.
int textWidth(const QFontMetrics& fm, const QString& text, int most) {
    int oneLine = 0, longestWord = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        oneLine = std::max(oneLine, fm.horizontalAdvance(line));
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            longestWord = std::max(longestWord, fm.horizontalAdvance(word));
    }
    if (oneLine <= most) return std::max(oneLine, 1);
    // With a longest line of 900 px and 400 px at most, three lines are needed: 900 / 3 plus six
    // average characters of 7 px gives 342 px. The extra leaves room for lines that break unevenly
    // between words. The limit must be above zero, as it is the divisor.
    const int lines = int(std::ceil(double(oneLine) / most));
    const int even = oneLine / lines + 6 * fm.averageCharWidth();
    // The upper bound rises to the longest word, so a word wider than the limit still fits, and
    // the bounds stay in order for the clamp.
    return std::clamp(std::max(even, longestWord), 1, std::max(most, longestWord));
}

} // namespace

// Starting at No means that a question closed without a click does not count as a yes.
MessageBox::MessageBox(const Message& m, double scale, QWidget* over)
    : QDialog(over), over_(over), answer_(m.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok) {
    setWindowTitle(fromModel(m.title.empty() ? std::string("Ludramek") : m.title));
    setModal(true);
    const ScreenUnits u(FormDef{}, scale);
    const int pad = std::max(6, u.px(6));
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    // Without a screen the design size stands in, so the sums below still have a room to work
    // with.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, kDesignWidth, kDesignHeight);

    auto* icon = new QLabel(this);
    const int iconSide = u.px(44);
    if (m.icon != MsgIcon::None) icon->setPixmap(messageIcon(m.icon, iconSide));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setVisible(m.icon != MsgIcon::None);

    // The text whole: the type shrinks (down to the readable minimum) only
    // when it would not fit on the screen at its size.
    const QString shown = captionText(m.text);
    auto* text = new QLabel(shown, this);
    text->setObjectName(QStringLiteral("messageText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Eight tenths of the screen, less the paddings and the icon with its gap: 1000 px wide, a pad
    // of 6 and an icon of 44 leave 800 - 36 - 56 = 708 px.
    const int most = room.width() * 8 / 10 - 6 * pad - (m.icon != MsgIcon::None ? iconSide + 2 * pad : 0);
    QFont font = u.font(11, false);
    QSize need;
    // Each turn breaks the text anew, since a smaller type changes the line ends. It stops once
    // the text takes no more than seven tenths of the screen's height, or at the minimum type,
    // where a very long text may still be taller.
    for (;;) {
        const QFontMetrics fm(font);
        const int width = textWidth(fm, shown, most);
        need = fm.boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, shown).size();
        // The measured text can be narrower than the width it was broken to. Keeping the larger
        // one lets the label break its lines where they were measured.
        need.setWidth(std::max(need.width(), width));
        if (need.height() <= room.height() * 7 / 10 || font.pixelSize() <= ScreenUnits::kMinFontPixels) break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    text->setFont(font);
    // At least as high as the icon, so that a single line is centred beside it.
    text->setFixedSize(need.width() + 2, std::max(need.height(), m.icon != MsgIcon::None ? iconSide : 0));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(pad * 2);
    buttons->addStretch(1);
    QPushButton* preferred = nullptr;
    if (m.buttons == MsgButtons::YesNo) {
        QPushButton* yes = addAnswer(QStringLiteral("&Sí"), MsgAnswer::Yes);
        QPushButton* no = addAnswer(QStringLiteral("&No"), MsgAnswer::No);
        buttons->addWidget(yes);
        buttons->addWidget(no);
        // Any default other than Yes, Ok included, falls to No.
        preferred = m.defaultAnswer == MsgAnswer::Yes ? yes : no;
    } else {
        preferred = addAnswer(QStringLiteral("Aceptar"), MsgAnswer::Ok);
        buttons->addWidget(preferred);
    }
    buttons->addStretch(1);
    preferred->setDefault(true);
    preferred->setFocus();

    auto* top = new QHBoxLayout;
    top->setSpacing(pad * 3);
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(pad * 3, pad * 3, pad * 3, pad * 2);
    all->setSpacing(pad * 3);
    all->addLayout(top);
    all->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so it follows its contents and cannot be resized
    // by hand.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // The text label keeps the font set on it above, which may have been shrunk; this one is for
    // the other children.
    setFont(u.font(11, false));
    setStyleSheet(QStringLiteral("QPushButton { min-width: %1px; min-height: %2px; padding: %3px %4px;"
                                 " font-weight: bold; }"
                                 "QPushButton:default { border: 2px solid #2f6fd0; border-radius: 4px; }")
                      .arg(u.px(90))
                      .arg(u.px(34))
                      .arg(pad / 2)
                      .arg(pad));
}

QPushButton* MessageBox::addAnswer(const QString& caption, MsgAnswer answer) {
    auto* b = new QPushButton(caption, this);
    // Left on, a dialog button becomes the default as soon as it gets the focus, and the default
    // border would move away from the preferred answer.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, answer] {
        // Stored before accept() closes the box. Yes and No both accept, so the dialog's result
        // code does not tell them apart; only answer_ does.
        answer_ = answer;
        accept();
    });
    return b;
}

void MessageBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    place();
}

// A rim of its own: without a window manager nothing else sets the box
// off from the form below.
void MessageBox::paintEvent(QPaintEvent* e) {
    // The base class paints first, or its background would cover the rim.
    QDialog::paintEvent(e);
    QPainter p(this);
    p.setPen(QPen(QColor(70, 80, 94), 2));
    // A pen of 2 px straddles its line, so the rectangle is drawn one pixel in to keep the rim
    // inside the box.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

// Over the middle of the window it speaks for, moved in as far as needed to
// lie wholly on the screen.
void MessageBox::place() {
    const QScreen* screen = over_ ? over_->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // Brings the box to its final size first, as the centring and the limits below depend on it.
    adjustSize();
    const QRect room = screen->availableGeometry();
    // What the window frame adds on each side; zero where there is none.
    const QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                         frameGeometry().right() - geometry().right(),
                         frameGeometry().bottom() - geometry().bottom());
    QRect r(QPoint(0, 0), size());
    // Uses the top-level window, whose geometry is in screen coordinates, since over_ may be a
    // widget inside it.
    r.moveCenter(over_ ? over_->window()->geometry().center() : room.center());
    const QRect inner = room.marginsRemoved(frame);
    // In a room from 0 to 1023 a box 400 px wide may start at 624 at the latest. For a box wider
    // than the room, the inner max keeps the upper bound from falling below the lower, which
    // std::clamp requires, and the box starts at the left edge.
    r.moveLeft(std::clamp(r.left(), inner.left(), std::max(inner.left(), inner.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), inner.top(), std::max(inner.top(), inner.bottom() - r.height() + 1)));
    move(r.topLeft());
}

} // namespace ludramek::qt
