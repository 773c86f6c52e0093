// How a touch button fits its caption to its face: lines as designed where
// they fit, a name's words run on and its type shrunk before anything is
// cut, and a cut marked with an ellipsis, within the face.
#include "app/qt/touch_button.h"
#include <QFont>
#include <gtest/gtest.h>

namespace ludramek::qt {
namespace {

TEST(TouchButtonCaption, RunsOnAndShrinksBeforeItCutsWithAnEllipsis) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    enum class Drawn { AsDesigned, RunOn, Cut };
    const struct {
        QString caption;
        QSize area;
        Drawn drawn;
    } cases[] = {
        {QStringLiteral("RE\nPAG\n<<"), {90, 66}, Drawn::AsDesigned},
        {QStringLiteral("COMBO\nPARRILLA\nPARA\n2\n+\nBEBIDAS"), {90, 66}, Drawn::RunOn},
        {QStringLiteral("PARRILLADA\nMIXTA\nDE\nCARNE\nPOLLO\nCHORIZO\nMORCILLA\nY\nCHINCHURRIA"), {90, 40}, Drawn::Cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const QRect area(QPoint(0, 0), c.area);
        const TouchButton::CaptionFit fit = TouchButton::fitCaption(font, c.caption, area);
        const QString runOn = QString(c.caption).replace(u'\n', u' ');
        switch (c.drawn) {
        case Drawn::AsDesigned:
            EXPECT_EQ(fit.text, c.caption);
            EXPECT_EQ(fit.pixels, 16);
            break;
        case Drawn::RunOn:
            EXPECT_TRUE(fit.whole);
            EXPECT_EQ(fit.text, runOn);
            break;
        case Drawn::Cut: {
            EXPECT_FALSE(fit.whole);
            const QString words = QString(fit.text).replace(u'\n', u' ');
            EXPECT_TRUE(words.endsWith(QChar(0x2026))) << words.toStdString();
            EXPECT_TRUE(runOn.startsWith(words.chopped(1))) << words.toStdString();
            break;
        }
        }
        QFont drawn = font;
        drawn.setPixelSize(fit.pixels);
        const QSize need = TouchButton::captionSize(drawn, fit.text, area.width());
        EXPECT_LE(need.width(), area.width());
        EXPECT_LE(need.height(), area.height() + 2);
    }
}

} // namespace
} // namespace ludramek::qt
