// Labels and one-line boxes whose type shrinks when their text would not fit
// their box at the size the form gives them: a label down to a small floor
// (it wraps between words first), a box the cashier types in down to the
// readable minimum and a box that only shows down to the same floor, so
// that an amount or a count shows whole instead of losing its first digits.
#pragma once
#include <QFont>
#include <QLabel>
#include <QLineEdit>

namespace ludramek::qt {

class FitLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setFont(const QFont& f);
    void setText(const QString& t);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();
    QFont preferred_;
};

// A box also shows the whole text its form sets, when that is longer than
// the box lets a person type (the form's limit is on typing alone), and a
// box the person is not in shows its text from the start.
class FitLineEdit : public QLineEdit {
public:
    explicit FitLineEdit(QWidget* parent);
    void setFont(const QFont& f);
    // The most characters a person makes the text (0: no limit). A longer
    // text the form set may only get shorter.
    void setTypingLimit(int characters);
    // The form's text, shown whole.
    void setShownText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    class TypingLimit;
    void fit();
    QFont preferred_;
    TypingLimit* limit_ = nullptr;
    int cursorLeft_ = -1;   // where the cursor stood when the person left the box
};

// The width a one-line box has for its text, and the width `text` takes in
// it in `font`.
int textRoom(const QLineEdit& box);
int textWidth(const QFont& font, const QString& text);

} // namespace ludramek::qt
