// The host's message box: the icon, the text shown whole (broken into
// lines between words, never cut), the answer buttons; the box as large as
// its text needs, no wider than most of the screen, and placed wholly on
// the screen over the window it speaks for. Enter gives the default answer,
// Escape the cancel one ("No", or "Aceptar" alone).
#pragma once
#include "app/form_messages.h"
#include <QDialog>

class QPushButton;

namespace ludramek::qt {

class MessageBox : public QDialog {
    Q_OBJECT
public:
    // `scale`: design pixels to screen pixels; `over`: the window below.
    MessageBox(const Message& m, double scale, QWidget* over);

    // The answer of the button pressed (the cancel answer when none was).
    MsgAnswer answer() const { return answer_; }

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QPushButton* addAnswer(const QString& caption, MsgAnswer answer);
    void place();

    QWidget* over_;
    MsgAnswer answer_;
};

} // namespace ludramek::qt
