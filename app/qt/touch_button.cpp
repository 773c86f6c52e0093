/*
 * Paints a push button from its stored caption, picture and colours, and works out how the caption
 * fits. The setters store a value and ask for a repaint; paintEvent then reads that state and does
 * the drawing. The area inside the rim is split between picture and caption by captionHeight, and
 * fitCaption looks for a type size and line breaks for the caption's part. Measuring and drawing
 * share kTextFlags: if they differed, a caption judged to fit could break into other lines when
 * drawn.
 */
#include "app/qt/touch_button.h"
#include <QBitmap>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ludramek::qt {

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white: the channels are made
// linear before they are weighted.
double luminance(const QColor& c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

// The lighter colour goes on top, so the order of the arguments does not matter and the ratio runs
// from 1 (equal) to 21 (black on white).
double contrast(const QColor& a, const QColor& b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// `t` runs from 0 (all `a`) to 1 (all `b`), fractions dropped: 192 towards 255 at 0.35 gives 214.
// The result is opaque whatever the alpha of the two.
QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor(int(a.red() + (b.red() - a.red()) * t), int(a.green() + (b.green() - a.green()) * t),
                  int(a.blue() + (b.blue() - a.blue()) * t));
}

// A caption breaks between words where its lines are wider than the button.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextWordWrap;

} // namespace

QColor readableOn(const QColor& back, const QColor& fore) {
    if (contrast(back, fore) >= 3.0) return fore;
    return contrast(back, Qt::black) >= contrast(back, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
}

TouchButton::TouchButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint when the pointer enters or leaves, which the underMouse() tint in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
}

void TouchButton::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TouchButton::setPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    // Icons drawn on magenta show the button's face there.
    if (!picture_.isNull()) {
        QImage img = picture_.toImage();
        // The top left pixel alone decides: a picture with magenta elsewhere but not there keeps
        // it as a colour.
        if (img.pixelColor(0, 0) == QColor(255, 0, 255))
            picture_.setMask(QBitmap::fromImage(img.createMaskFromColor(qRgb(255, 0, 255), Qt::MaskInColor)));
    }
    update();
}

void TouchButton::setColors(const QColor& back, const QColor& fore) {
    if (back == back_ && fore == fore_) return;
    back_ = back;
    fore_ = fore;
    update();
}

void TouchButton::setDefaultLook(bool on) {
    defaultLook_ = on;
    update();
}

// A button of 102 by 75 leaves 90 by 66. One pixel more is kept free below than above, where the
// face ends higher to leave room for its shadow.
QRect TouchButton::innerArea() const { return rect().adjusted(6, 4, -6, -5); }

int TouchButton::captionHeight() const {
    if (caption_.isEmpty()) return 0;
    const QRect inner = innerArea();
    if (picture_.isNull()) return inner.height();
    // The caption gets the room its lines need first, the picture the rest.
    const int lines = int(caption_.count('\n')) + 1;
    // With 66 pixels inside and type 18 high, two lines take 38 and leave the picture 28; three
    // would need 56 but are held to 44.
    return std::min(inner.height() * 2 / 3, QFontMetrics(font()).height() * lines + 2);
}

QRect TouchButton::captionArea() const {
    QRect area = innerArea();
    // QRect's bottom() is the last row inside, hence the 1: the height comes out as exactly
    // captionHeight().
    area.setTop(area.bottom() + 1 - captionHeight());
    return area;
}

QRect TouchButton::pictureArea() const {
    QRect area = innerArea();
    area.setBottom(area.bottom() - captionHeight());
    return area;
}

// Words are not broken, so the size returned can be wider than `width`; fits() relies on that to
// notice a word too long for its line.
QSize TouchButton::captionSize(const QFont& font, const QString& caption, int width) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 4000), kTextFlags, caption).size();
}

namespace {

bool fits(const QFont& font, const QString& text, const QRect& area) {
    const QSize need = TouchButton::captionSize(font, text, area.width());
    return need.width() <= area.width() && need.height() <= area.height() + 2;
}

int lineWidth(const QFontMetrics& fm, const QString& line) {
    return fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextShowMnemonic, line).width();
}

// The caption's words on lines no wider than `area`, as many a line as fit,
// and as many lines as the area holds: where words are left out, or a word
// wider than a line is cut, an ellipsis marks it.
QString cutWithEllipsis(const QFont& font, const QString& caption, const QRect& area) {
    const QFontMetrics fm(font);
    QStringList lines;
    for (const QString& word : caption.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && lineWidth(fm, lines.back() + u' ' + word) <= area.width()) lines.back() += u' ' + word;
        else lines << word;
    }
    bool cut = false;
    // Measured at a huge width, so that only the height counts here; lines that are too wide are
    // dealt with below. One line is kept however low the area is.
    while (lines.size() > 1 && !fits(font, lines.join(u'\n'), QRect(area.topLeft(), QSize(100000, area.height())))) {
        lines.removeLast();
        cut = true;
    }
    // Added before the widths are checked: if it makes the last line too wide, elidedText shortens
    // that line and ends it with an ellipsis again.
    if (cut) lines.back() += QChar(0x2026);
    for (QString& line : lines)
        if (lineWidth(fm, line) > area.width())
            line = fm.elidedText(line, Qt::ElideRight, area.width(), Qt::TextShowMnemonic);
    return lines.join(u'\n');
}

} // namespace

TouchButton::CaptionFit TouchButton::fitCaption(QFont font, const QString& caption, QRect area) {
    QString runOn = caption;
    runOn.replace(u'\n', u' ');
    // pixelSize() is -1 for a font set in points, so the line height serves as the starting size.
    // At each size the given lines are tried before the run-on words, so running on at 16 wins
    // over the given lines at 15.
    for (int px = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
         px >= kSmallestCaptionPixels; --px) {
        font.setPixelSize(px);
        if (fits(font, caption, area)) return {px, caption, true};
        if (runOn != caption && fits(font, runOn, area)) return {px, runOn, true};
    }
    font.setPixelSize(kSmallestCaptionPixels);
    return {kSmallestCaptionPixels, cutWithEllipsis(font, caption, area), false};
}

QSize TouchButton::sizeHint() const {
    QFontMetrics fm(font());
    QRect r = fm.boundingRect(QRect(0, 0, 1000, 1000), kTextFlags, caption_);
    return QSize(r.width() + 24, std::max(r.height() + 16, 48));
}

void TouchButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    const bool enabled = isEnabled();
    const bool down = isDown() || isChecked();
    QColor face = back_;
    if (!enabled) face = mix(face, QColor(200, 200, 200), 0.55);
    if (down) face = face.darker(125);
    else if (underMouse() && enabled) face = face.lighter(106);

    // The inset keeps the outer half of the rim, at most 1.25 pixels, inside the widget, and the
    // deeper one below leaves room for the shadow, drawn 1.5 lower.
    QRectF outer = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -2.5);
    double rad = std::min<double>(radius_, std::min(outer.width(), outer.height()) / 4);

    // Soft shadow under the face; none while pressed, so the button sinks in.
    if (!down) {
        QPainterPath shadow;
        shadow.addRoundedRect(outer.translated(0, 1.5), rad, rad);
        p.fillPath(shadow, QColor(0, 0, 0, 60));
    }
    QPainterPath path;
    path.addRoundedRect(outer, rad, rad);
    QLinearGradient g(outer.topLeft(), outer.bottomLeft());
    g.setColorAt(0, down ? face : mix(face, Qt::white, 0.35));
    g.setColorAt(0.5, face);
    g.setColorAt(1, face.darker(down ? 105 : 112));
    p.fillPath(path, g);
    QPen rim(face.darker(defaultLook_ ? 190 : 150), defaultLook_ ? 2.5 : 1.2);
    p.setPen(rim);
    p.drawPath(path);
    if (hasFocus()) {
        QPen ring(QColor(30, 100, 210, 150), 2);
        p.setPen(ring);
        p.drawRoundedRect(outer.adjusted(3, 3, -3, -3), rad * 0.7, rad * 0.7);
    }

    QRect textArea = captionArea();
    if (down) textArea.translate(0, 1);
    if (!picture_.isNull()) {
        QRect picArea = pictureArea();
        if (down) picArea.translate(0, 1);
        // A 16 by 16 icon in an area of 60 by 40 would scale to 40 by 40 and is held to 32 by 32.
        QSize ps = picture_.size().scaled(picArea.size(), Qt::KeepAspectRatio);
        // Small icons are not blown up beyond twice their size: they would blur.
        if (ps.width() > picture_.width() * 2) ps = picture_.size() * 2;
        QRect target(QPoint(0, 0), ps);
        target.moveCenter(picArea.center());
        if (!enabled) p.setOpacity(0.45);
        p.drawPixmap(target, picture_);
        p.setOpacity(1);
    }
    if (caption_.isEmpty()) return;

    // The type shrunk and the words run on until the caption fits.
    const CaptionFit fit = fitCaption(font(), caption_, textArea);
    QFont f = font();
    f.setPixelSize(fit.pixels);
    p.setFont(f);
    // Tested against the face as drawn now, disabled, pressed or hovered. The fading for a
    // disabled button must come after: done first, the weak contrast could make readableOn turn it
    // black or white.
    QColor text = readableOn(face, fore_);
    if (!enabled) text = mix(text, face, 0.55);
    p.setPen(text);
    p.drawText(textArea, kTextFlags, fit.text);
}

} // namespace ludramek::qt
