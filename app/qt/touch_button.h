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

protected:
    void paintEvent(QPaintEvent*) override;

private:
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
