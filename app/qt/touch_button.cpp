#include "app/qt/touch_button.h"
#include <QBitmap>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ludramek::qt {

namespace {

double luminance(const QColor& c) {
    auto lin = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.red()) + 0.7152 * lin(c.green()) + 0.0722 * lin(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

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

QRect TouchButton::innerArea() const { return rect().adjusted(6, 4, -6, -5); }

int TouchButton::captionHeight() const {
    if (caption_.isEmpty()) return 0;
    const QRect inner = innerArea();
    if (picture_.isNull()) return inner.height();
    // The caption gets the room its lines need first, the picture the rest.
    const int lines = int(caption_.count('\n')) + 1;
    return std::min(inner.height() * 2 / 3, QFontMetrics(font()).height() * lines + 2);
}

QRect TouchButton::captionArea() const {
    QRect area = innerArea();
    area.setTop(area.bottom() + 1 - captionHeight());
    return area;
}

QRect TouchButton::pictureArea() const {
    QRect area = innerArea();
    area.setBottom(area.bottom() - captionHeight());
    return area;
}

QSize TouchButton::captionSize(const QFont& font, const QString& caption, int width) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(1, width), 4000), kTextFlags, caption).size();
}

int TouchButton::captionPixels(QFont font, const QString& caption, QRect area) {
    for (int px = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
         px >= kSmallestCaptionPixels; --px) {
        font.setPixelSize(px);
        const QSize need = captionSize(font, caption, area.width());
        if (need.width() <= area.width() && need.height() <= area.height() + 2) return px;
    }
    return 0;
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

    // Shrink the type until the caption fits.
    QFont f = font();
    f.setPixelSize(std::max(captionPixels(f, caption_, textArea), kSmallestCaptionPixels));
    p.setFont(f);
    QColor text = readableOn(face, fore_);
    if (!enabled) text = mix(text, face, 0.55);
    p.setPen(text);
    p.drawText(textArea, kTextFlags, caption_);
}

} // namespace ludramek::qt
