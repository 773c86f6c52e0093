// A finger-sized command button drawn the same on every platform: a rounded
// face in the control's back colour, its picture above a caption of one or
// more lines, the access letter underlined, the type shrunk to fit.
#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QPixmap>
#include <QString>

namespace ludramek::qt {

class TouchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TouchButton(QWidget* parent = nullptr);

    // Caption lines separated by "\n", "&" marks the access letter.
    void setCaption(const QString& caption);
    const QString& caption() const { return caption_; }
    void setPicture(const QPixmap& picture);
    void setColors(const QColor& back, const QColor& fore);
    // The window's default button gets a stronger rim.
    void setDefaultLook(bool on);
    // Round corners in pixels (the host scales them).
    void setRadius(int px) { radius_ = px; update(); }

    QSize sizeHint() const override;

    // Where the caption is drawn (under the picture, when there is one) and
    // the room its text needs in `font`, broken into lines no wider than
    // `width` where it can be, before the type is shrunk.
    QRect captionArea() const;
    static QSize captionSize(const QFont& font, const QString& caption, int width);

    // How a caption is drawn in `area`: in the largest type from `font`'s
    // own down to the smallest a caption is drawn in, its lines as given
    // where they fit, else its words run on, as many a line as fit. A
    // caption that fits in none of them is drawn in the smallest, as many of
    // its words as the area holds, an ellipsis where it is cut: never a word
    // left out without a mark.
    struct CaptionFit {
        int pixels = 0;      // the type's size
        QString text;        // as drawn, "\n" between its lines
        bool whole = true;   // every word of the caption shows whole
    };
    static CaptionFit fitCaption(QFont font, const QString& caption, QRect area);
    // What the button draws now.
    CaptionFit shownCaption() const { return fitCaption(font(), caption_, captionArea()); }
    // A caption from the records (a product's name on a panel button) may
    // shrink below the forms' readable minimum to this, to show whole.
    static constexpr int kSmallestCaptionPixels = 11;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect innerArea() const;
    QRect pictureArea() const;
    int captionHeight() const;   // of the caption's share of the inner area

    QString caption_;
    QPixmap picture_;
    QColor back_{192, 192, 192};
    QColor fore_{0, 0, 0};
    bool defaultLook_ = false;
    int radius_ = 6;
};

// The text colour that reads on `back`: `fore` unless it is too close to it,
// then black or white, whichever contrasts more.
QColor readableOn(const QColor& back, const QColor& fore);

} // namespace ludramek::qt
