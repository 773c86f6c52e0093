// The window of one open form: its controls drawn as Qt widgets, scaled from
// the form's design to the screen, refreshed from the controls' live state,
// and every user action handed to the host.
#pragma once
#include "app/form.h"
#include "app/qt/screen_units.h"
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

class QEventLoop;
class QTimer;

namespace ludramek::qt {

class QtHost;

// How a form's window is shown.
struct WindowKind {
    bool fullScreen = false;   // it fills the screen, its title along the top
    bool titled = false;       // a window of its own also draws its title along the top
};

class FormView : public QWidget {
    Q_OBJECT
public:
    // `over`: the window of the form below (none for the first form). A
    // window of its own is placed over the middle of it, wholly on the
    // screen. `roomHeight`: the most screen height the form may take when
    // its touch targets grow (touch_layout.h).
    FormView(QtHost& host, Form& form, double scale, QWidget* over, WindowKind kind, int roomHeight);
    ~FormView() override;

    // The form drawn here; nullptr once it has closed.
    Form* form() const { return form_; }
    // The form has closed: the window stops forwarding anything.
    void detach();

    const ScreenUnits& units() const { return units_; }
    // The form has neither a control to draw nor a picture: its window would
    // be empty.
    bool drawsNothing() const;
    bool isFullScreenForm() const { return fullScreen_; }
    // Widgets from the controls' live state (only what differs is touched).
    void refresh();
    // Gives the focused control's widget the keyboard focus.
    QWidget* focusWidgetOfModel() const;

    // The control drawn by `w` (or by one of its ancestors inside this window).
    Control* controlAt(QWidget* w) const;
    QWidget* widgetOf(const Control* c) const;
    // Controls that take the focus, in tab order.
    std::vector<Control*> tabOrder() const;

    // The height of the strip along the top where the form's title runs: a
    // line of type, on a full screen `screenHeight` high at least a 25th of
    // it (0 for a window of its own).
    static int titleStripHeight(const ScreenUnits& units, int screenHeight);

    // The form's picture as it is on screen now.
    QImage capture();
    // The line along the top where the form's title is drawn (the session:
    // user, cash box, date); empty when the window has none.
    QRect titleStrip() const;
    // The session's line (app/session_line.h) a full-screen form draws at the
    // right of its strip, where nothing else shows who works where and
    // when; empty for a window of its own, before a user has logged in, and
    // for a form whose title already names the user (the table screen's).
    QString stripSessionLine() const;

    // The nested loop of runModal while it runs.
    QEventLoop* loop = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Item {
        Control* c = nullptr;
        QWidget* w = nullptr;
        QTimer* timer = nullptr;
        // What the widget shows now, to touch only what changed.
        std::string caption, text, tooltip, picture;
        Color back{1, 2, 3}, fore{1, 2, 3};
        std::vector<std::string> items;
        std::vector<std::vector<std::string>> rows;
        int listIndex = -2, selectedRow = -1;
        int fittedWidth = -1;   // a list's width its columns were fitted to
        int day = 0, month = 0, year = 0;
        int state = -1;       // check / option value shown
        int enabled = -1, visible = -1, readOnly = -1;
    };

    // What one kind of control is drawn with (form_view.cpp keeps the table).
    struct KindView {
        ControlKind kind;
        QWidget* (FormView::*make)(Item& it);
        void (FormView::*refresh)(Item& it, bool colorsChanged);
    };
    static const KindView& kindView(ControlKind kind);

    // The window's size when it is not a full screen: the form's area and
    // its title strip.
    QSize windowSize() const;
    // The form's own area in the window: below the title strip, centred.
    void placeCanvas();
    void build();
    // Places the widgets of the controls shown: the design scaled, its touch
    // targets grown; sets the form's size on the screen.
    void layOut();
    std::vector<bool> shownControls() const;
    QWidget* makeWidget(Item& it);   // the kind's widget, with the form's font and focus rule
    void refreshItem(Item& it);      // what every kind shares, then the kind's own
    // Per kind: its widget made, its widget refreshed (Label also draws
    // Static; Choice draws Option and Check).
    QWidget* makeButton(Item& it);
    void refreshButton(Item& it, bool colorsChanged);
    QWidget* makeTextBox(Item& it);
    void refreshTextBox(Item& it, bool colorsChanged);
    QWidget* makeLabel(Item& it);
    void refreshLabel(Item& it, bool colorsChanged);
    QWidget* makePicture(Item& it);
    void refreshPicture(Item& it, bool colorsChanged);
    QWidget* makeChoice(Item& it);
    void refreshChoice(Item& it, bool colorsChanged);
    QWidget* makeCombo(Item& it);
    QWidget* makeListBox(Item& it);
    void refreshItemList(Item& it, bool colorsChanged);   // combo and list boxes
    QWidget* makeListView(Item& it);
    void refreshListView(Item& it, bool colorsChanged);
    QWidget* makeCalendar(Item& it);
    void refreshCalendar(Item& it, bool colorsChanged);
    QWidget* makeFrame(Item& it);
    void refreshFrame(Item& it, bool colorsChanged);

    // A list's column widths as designed, in screen pixels.
    std::vector<int> designWidths(const ControlDef& d) const;
    void refreshTimer(Item& it);
    void setColors(QWidget* w, const Color& back, const Color& fore, bool transparentBack);
    QPixmap picture(const std::string& bytes);

    QtHost& host_;
    Form* form_;
    ScreenUnits units_;
    QWidget* canvas_ = nullptr;
    QSize size_;   // the form's area on the screen
    int roomHeight_ = 0;
    std::vector<bool> laidOut_;   // per item: shown when the form was last laid out
    QPixmap background_;
    std::vector<Item> items_;
    std::map<const Control*, size_t> byControl_;
    std::map<const QWidget*, size_t> byWidget_;
    bool fullScreen_ = false;
    bool titled_ = false;
    bool refreshing_ = false;
};

} // namespace ludramek::qt
