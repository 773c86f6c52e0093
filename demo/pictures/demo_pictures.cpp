/*
 * Paints the demo's pictures with QPainter and saves them as BMP files: a logo, two tiled
 * backgrounds and a set of button icons. Each icon is a function that draws on a 100 x 100 grid,
 * and one shared routine scales, cuts out and saves what it draws; the logo and backgrounds are
 * painted at their final size and have no see-through parts. Later shapes cover earlier ones, so
 * the order of the drawing calls matters. A picture that cannot be saved is reported by name and
 * does not stop the rest.
 */
#include "demo/pictures/demo_pictures.h"
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace ludramek::demo {

namespace {

using Draw = std::function<void(QPainter&, double)>;

// The size is in pixels, not points, so the text does not change with the screen's resolution. The
// second family serves where the first is not installed.
QFont sans(int px, bool bold = true) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// A button icon drawn on a 100 x 100 grid. It is drawn smooth at four times
// its size and then made opaque: what is more than half covered keeps its
// colour, the rest becomes magenta (255, 0, 255), the colour the screen
// shows as the button's own face. So no magenta fringe is left at the edges.
bool icon(const std::filesystem::path& file, int size, const Draw& draw) {
    // An icon of 96 is drawn at 384, so one grid unit is 3.84 pixels.
    const int big = size * 4;
    QImage art(big, big, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(big / 100.0, big / 100.0);
    // The scale is handed over too, for a drawing that needs real pixels; the ones below work in
    // grid units and leave it unnamed.
    draw(p, big / 100.0);
    // Painting has to end before the image is read for scaling.
    p.end();
    // Smooth scaling blends neighbouring pixels, so an edge pixel's alpha tells how much of it the
    // drawing covers.
    QImage small = art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            QColor c = small.pixelColor(x, y);
            // Alpha 127 turns magenta, 128 stays. A drawing must not use pure magenta itself, or
            // that part would vanish into the button.
            if (c.alpha() < 128) {
                out.setPixelColor(x, y, QColor(255, 0, 255));
            } else {
                c.setAlpha(255);
                out.setPixelColor(x, y, c);
            }
        }
    // The format is named here and does not depend on the file's extension.
    return out.save(QString::fromStdString(file.string()), "BMP");
}

// The rim at 45 degrees lies near (59, 59), 42 plus 24 x 0.71, so the handle starting at (60, 60)
// touches the lens.
void magnifier(QPainter& p, double) {
    p.setPen(QPen(QColor(30, 40, 60), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(220, 240, 255));
    p.drawEllipse(QPointF(42, 42), 24, 24);
    p.setPen(QPen(QColor(30, 40, 60), 14, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(60, 60), QPointF(84, 84));
}

void exitDoor(QPainter& p, double) {
    p.setPen(QPen(QColor(60, 40, 20), 4));
    p.setBrush(QColor(150, 95, 45));
    p.drawRect(QRectF(20, 12, 40, 76));
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(52, 52), 4, 4);
    // The arrow comes last so that it passes over the door's edge at x = 60; its three strokes
    // meet at the tip, (90, 50).
    p.setPen(QPen(QColor(200, 30, 30), 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(55, 50), QPointF(90, 50));
    p.drawLine(QPointF(76, 36), QPointF(90, 50));
    p.drawLine(QPointF(76, 64), QPointF(90, 50));
}

void calendar(QPainter& p, double) {
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(14, 18, 72, 68), 6, 6);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(14, 18, 72, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    // The last column ends at 22 + 3 x 15 + 9 = 76 and the last row at 44 + 2 x 13 + 8 = 78, both
    // inside the page's edge at 86.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(22 + c * 15, 44 + r * 13, 9, 8));
    p.setPen(QPen(QColor(40, 40, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 10), QPointF(30, 24));
    p.drawLine(QPointF(70, 10), QPointF(70, 24));
}

void printer(QPainter& p, double) {
    p.setPen(QPen(QColor(40, 40, 40), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(28, 12, 44, 30));
    // The body covers the lower end of the sheet behind it (38 to 42), and the printed sheet is
    // then laid over the body.
    p.setBrush(QColor(90, 100, 115));
    p.drawRoundedRect(QRectF(12, 38, 76, 34), 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(26, 62, 48, 28));
    p.setPen(QPen(QColor(120, 120, 120), 3));
    p.drawLine(QPointF(32, 72), QPointF(68, 72));
    p.drawLine(QPointF(32, 80), QPointF(60, 80));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 220, 90));
    p.drawEllipse(QPointF(78, 48), 4, 4);
}

void monitor(QPainter& p, double) {
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.setBrush(QColor(40, 70, 120));
    p.drawRoundedRect(QRectF(10, 14, 80, 54), 5, 5);
    p.setPen(QPen(QColor(140, 220, 255), 4));
    p.drawLine(QPointF(22, 30), QPointF(60, 30));
    p.drawLine(QPointF(22, 42), QPointF(76, 42));
    p.drawLine(QPointF(22, 54), QPointF(50, 54));
    // The stand begins at 68, where the screen ends, and the foot at 80, where the stand ends.
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(44, 68, 12, 12));
    p.drawRect(QRectF(28, 80, 44, 6));
}

void checkMark(QPainter& p, double) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 150, 60));
    p.drawEllipse(QPointF(50, 50), 40, 40);
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills even an open path, so the brush is cleared to leave the stroke alone.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(30, 52);
    tick.lineTo(45, 67);
    tick.lineTo(72, 36);
    p.drawPath(tick);
}

void cross(QPainter& p, double) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 35, 35));
    p.drawEllipse(QPointF(50, 50), 40, 40);
    // Each arm ends about 23 units from the centre, 29 with its round cap, well within the disc's
    // 40.
    p.setPen(QPen(Qt::white, 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 34), QPointF(66, 66));
    p.drawLine(QPointF(66, 34), QPointF(34, 66));
}

void diskette(QPainter& p, double) {
    p.setPen(QPen(QColor(20, 30, 60), 3));
    p.setBrush(QColor(40, 80, 160));
    QPainterPath body;
    body.moveTo(14, 14);
    // The step from (74, 14) to (86, 26) cuts off the corner; the shutter drawn later ends at x =
    // 66, clear of it.
    body.lineTo(74, 14);
    body.lineTo(86, 26);
    body.lineTo(86, 86);
    body.lineTo(14, 86);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(28, 14, 38, 24));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(24, 52, 52, 34));
}

// The waiter's serving dome of the dining-area buttons.
void serving(QPainter& p, double) {
    p.setPen(Qt::NoPen);
    // The gradient runs in grid units, like the shapes, and is scaled with them.
    QLinearGradient g(0, 30, 0, 70);
    g.setColorAt(0, QColor(245, 245, 250));
    g.setColorAt(1, QColor(150, 155, 170));
    p.setBrush(g);
    QPainterPath dome;
    dome.moveTo(16, 68);
    // The curve does not reach its control points at y = 30: its top is at (68 + 3 x 30 + 3 x 30 +
    // 68) / 8 = 39.5.
    dome.cubicTo(16, 30, 84, 30, 84, 68);
    dome.closeSubpath();
    p.drawPath(dome);
    p.setBrush(QColor(90, 95, 110));
    p.drawEllipse(QPointF(50, 32), 6, 5);
    p.drawRoundedRect(QRectF(8, 68, 84, 8), 4, 4);
}

bool logo(const std::filesystem::path& file) {
    const int s = 256;
    QImage img(s, s, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient's centre sits 18 pixels above the disc's, which puts the bright spot toward the
    // top.
    QRadialGradient g(QPointF(128, 110), 130);
    g.setColorAt(0, QColor(232, 92, 40));
    g.setColorAt(1, QColor(150, 30, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(128, 128), 124, 124);
    // A plate with fork and knife.
    p.setBrush(QColor(255, 250, 240));
    p.drawEllipse(QPointF(128, 104), 56, 56);
    p.setBrush(QColor(235, 225, 210));
    p.drawEllipse(QPointF(128, 104), 40, 40);
    p.setPen(QPen(QColor(255, 250, 240), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 60), QPointF(52, 150));
    for (int x : {42, 52, 62}) p.drawLine(QPointF(x, 54), QPointF(x, 84));
    p.drawLine(QPointF(204, 54), QPointF(204, 150));
    p.setBrush(QColor(255, 250, 240));
    p.setPen(Qt::NoPen);
    QPainterPath blade;
    blade.moveTo(200, 50);
    blade.cubicTo(220, 60, 218, 96, 208, 104);
    blade.lineTo(200, 104);
    blade.closeSubpath();
    p.drawPath(blade);
    p.setPen(Qt::white);
    // The name as large as fits inside the disc.
    QFont name = sans(40);
    // Sizes from 40 down to 13 are tried; if none fits, 13 is used. At y = 211, near the bottom of
    // the name's box, the disc is still about 184 wide: twice the root of 124² - 83².
    for (int px = 40; px > 12; --px) {
        name.setPixelSize(px);
        if (QFontMetrics(name).horizontalAdvance(QStringLiteral("LUDRAMEK")) <= 184) break;
    }
    // The font is given to the painter only now, once the loop has settled its size.
    p.setFont(name);
    p.drawText(QRectF(0, 168, s, 46), Qt::AlignCenter, QStringLiteral("LUDRAMEK"));
    p.setFont(sans(17, false));
    p.drawText(QRectF(0, 210, s, 24), Qt::AlignCenter, QStringLiteral("punto de venta"));
    p.end();
    return img.save(QString::fromStdString(file.string()), "BMP");
}

// A quiet background for the big screens: a soft gradient with a faint
// tile pattern, so buttons and lists stand out on it.
bool background(const std::filesystem::path& file, QColor top, QColor bottom) {
    const int w = 800, h = 600;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // This covers the whole image, which a new QImage leaves uninitialised.
    p.fillRect(img.rect(), g);
    // An alpha of 45 out of 255 lets the gradient show through at about 82 percent.
    p.setPen(QPen(QColor(255, 255, 255, 45), 1));
    for (int x = 0; x < w; x += 40) p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += 40) p.drawLine(0, y, w, y);
    p.end();
    return img.save(QString::fromStdString(file.string()), "BMP");
}

} // namespace

// Returns the names of the pictures that could not be saved, so an empty list means success. A
// folder that cannot be made throws instead. Existing files of these names are replaced. The
// logo's text needs a running QGuiApplication, as Qt's fonts do.
std::vector<std::string> writeDemoPictures(const std::filesystem::path& folder) {
    std::vector<std::string> failed;
    std::filesystem::create_directories(folder);
    auto check = [&](bool ok, const char* name) {
        if (!ok) failed.emplace_back(name);
    };
    check(logo(folder / "LOGO256.BMP"), "LOGO256.BMP");
    check(background(folder / "FONDO.BMP", QColor(236, 241, 246), QColor(196, 207, 221)), "FONDO.BMP");
    check(background(folder / "SALON.BMP", QColor(246, 238, 226), QColor(214, 196, 172)), "SALON.BMP");
    // To add an icon, write its drawing function and give it a row here; the plain pointer
    // converts to the Draw that the icon routine takes.
    struct Icon { const char* name; void (*draw)(QPainter&, double); };
    const Icon icons[] = {
        {"BUSCAR.BMP", magnifier}, {"SALIRP.BMP", exitDoor}, {"CALENDAR.BMP", calendar},
        {"IMPRESOR.BMP", printer}, {"MONITOR.BMP", monitor}, {"VISTOBUE.BMP", checkMark},
        {"ELIMINAR.BMP", cross},   {"DISKETTE.BMP", diskette}, {"SIRVIENDO.BMP", serving},
    };
    for (const auto& i : icons) check(icon(folder / i.name, 96, i.draw), i.name);
    return failed;
}

} // namespace ludramek::demo
