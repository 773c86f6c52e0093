// The Qt host of the forms runtime: one window per open form, a nested event
// loop per modal form, message boxes, and the translation of touches, clicks
// and keys into the forms' events under the runtime's rules.
#pragma once
#include "app/runtime.h"
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>
#include <vector>

class QWidget;
class QKeyEvent;

namespace ludramek::qt {

class FormView;

struct QtHostOptions {
    // Design pixels to screen pixels; 0 picks the factor from the screen.
    double scale = 0;
    // A workstation: the first form and every form designed for the whole
    // screen fill the screen, with the title along the top; otherwise every
    // form opens in a window of its scaled size.
    bool fullScreen = false;
    // The workstation screen's size the factor is picked for (with scale
    // 0); empty: the primary screen's.
    QSize screen;
    // When set, called in place of the nested event loop of a modal form:
    // the hook draws, inspects or drives the form; a form still open when
    // it returns is taken off the stack by the runtime (the screenshot test
    // uses it).
    std::function<void(Form&, FormView&)> modalHook;
    // When set, called when a form has closed, before its window goes.
    std::function<void(Form&, FormView&)> beforeClose;
    // When set, answers message boxes in place of a person.
    std::function<MsgAnswer(const Message&)> messageHook;
};

class QtHost : public QObject, public Host {
    Q_OBJECT
public:
    explicit QtHost(QtHostOptions options = {});
    ~QtHost() override;

    void attach(Runtime& rt) { rt_ = &rt; }
    Runtime& runtime() { return *rt_; }
    bool attached() const { return rt_ != nullptr; }
    double scale() const { return scale_; }

    // Host interface.
    void formOpened(Form& f) override;
    void formClosed(Form& f) override;
    void runModal(Form& f) override;
    MsgAnswer message(const Message& m) override;
    void changed(Form& f) override;
    void waiting(Form& f, const std::string& what) override;
    void runsProgram(Form& f) override;

    // The window of an open form (nullptr when it has none).
    FormView* view(const Form& f) const;
    FormView* topView() const;

    // User actions from a form's window. Each runs only when that window's
    // form takes input (the top form, no procedure of it running), refreshes
    // the windows afterwards and reports a failure of the form's code in a
    // message box instead of ending the run.
    void act(FormView& v, const std::function<void(Runtime&, Form&)>& body);
    void userClick(FormView& v, Control& c);
    void userFocus(FormView& v, Control& c);
    void timerTick(FormView& v, Control& timer);

    void procedureFailed(Form& f, const std::string& what) override;
    // Every failure of form code reported so far ("FORM: what").
    const std::vector<std::string>& failures() const { return failures_; }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    // What a window that has gone (`gone`, on the screen) covered is drawn
    // again at once: work that goes on after it leaves no trace of it on
    // the screen.
    void redrawUnder(const QRect& gone);
    void refreshAll();
    void show(FormView& v);
    // The windows of the forms still opening shown and drawn now (see
    // formOpened).
    void showOpening();
    bool handleKey(FormView& v, QWidget* target, QKeyEvent* e);
    void focusChanged(QWidget* old, QWidget* now);

    QtHostOptions options_;
    Runtime* rt_ = nullptr;
    double scale_ = 1;
    QSize room_;   // the screen room forms must fit in (empty: a fixed scale)
    int screenHeight_ = 0;   // the whole screen's, with room_
    std::vector<QPointer<FormView>> views_;
    std::vector<QPointer<FormView>> opening_;   // not shown yet, their opening under way
    bool applyingFocus_ = false;
    std::vector<std::string> failures_;
};

} // namespace ludramek::qt
