// The form model: a form is its controls (the definition kept as data beside
// its code), a table of (control, event) -> procedure, and its own procedures
// and data. Hosts (headless, Qt) draw and drive forms; form code never sees a
// host's toolkit.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ludramek {

class Runtime;

struct Color {
    std::uint8_t r = 192, g = 192, b = 192;
    friend bool operator==(const Color&, const Color&) = default;
};
namespace colors {
inline constexpr Color LightGrey{192, 192, 192};
inline constexpr Color Yellow{255, 255, 0};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color Magenta{255, 0, 255};
inline constexpr Color Blue{0, 0, 255};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Cyan{0, 255, 255};
inline constexpr Color Black{0, 0, 0};
inline constexpr Color Green{0, 255, 0};
}

enum class ControlKind {
    Button, TextBox, Label, Static, Picture, Option, Check, Combo, ListBox,
    ListView, Timer, Calendar, Frame,
};

enum class Align { Left, Right, Center };

struct ListColumn {
    std::string caption;
    int width = 100;           // screen units
    Align align = Align::Left;
    std::string mask;          // edit mask of the column, informational
};

// Forms laid out in twips count 15 of them to a pixel of a 96-dpi screen.
inline constexpr int kTwipsPerPixel = 15;

// A control's definition: how it looks when the form opens. Geometry is in
// the original's screen units (twips-like; the hosts scale it).
struct ControlDef {
    std::string name;          // "btnAceptar", "mesa"
    int index = 0;             // 0 = single control; arrays count from 1
    ControlKind kind = ControlKind::Button;
    int left = 0, top = 0, width = 0, height = 0;
    std::string caption;       // "&Aceptar"; "\n" splits lines
    std::string tooltip;
    std::string picture;       // file path, resolved by the host
    int fontSize = 10;
    bool bold = false;
    Color back = colors::LightGrey;
    Color fore = colors::Black;
    int tabIndex = -1;         // -1: not a tab stop
    std::string shortcut;      // "F1".."F12", "Ctrl+F1"...
    bool isDefault = false;    // pressed by Enter when the focus is on no button
    bool isCancel = false;     // pressed by Escape
    bool password = false;     // text box shows "*"
    int maxLength = 0;         // 0 = unlimited
    bool upperCase = false;
    bool readOnly = false;
    bool enabled = true;
    bool visible = true;
    int interval = 0;          // timers, milliseconds
    std::vector<ListColumn> columns;  // list views
    std::vector<std::string> items;   // combo and list boxes: the designed items
};

struct FormDef {
    std::string name;          // "frmAcceso"
    std::string title;
    int width = 0, height = 0; // screen units
    Color back = colors::LightGrey;
    std::string picture;       // background
    std::vector<ControlDef> controls;
};

// A control's live state.
class Control {
public:
    explicit Control(const ControlDef& def);
    const ControlDef& def() const { return def_; }
    const std::string& name() const { return def_.name; }
    int index() const { return def_.index; }
    ControlKind kind() const { return def_.kind; }

    std::string caption, text, tooltip, picture;
    Color back, fore;
    bool enabled, visible, readOnly;
    int interval;              // timers
    bool value = false;        // check box / option button
    // Combo and list boxes: items and the selected index (-1 none).
    std::vector<std::string> items;
    int listIndex = -1;
    // List views: rows of cells (row and column numbers count from 1 in the
    // accessors below); the selected row (0 none).
    std::vector<std::vector<std::string>> rows;
    int selectedRow = 0;
    int sortColumn = 0;        // 0 none
    // Calendar: the shown date.
    int day = 1, month = 1, year = 2000;

    // Adds a row; returns its number (1..). In a sorted list (sortColumn > 0)
    // the row takes its place in the order and rows after it move down.
    int addRow(std::vector<std::string> cells);
    std::string cell(int row, int column) const;   // "" outside the list
    void setCell(int row, int column, const std::string& value);
    void clearRows() { rows.clear(); selectedRow = 0; }
    int rowCount() const { return int(rows.size()); }
    void removeRow(int row);
    // Orders the rows by a column (1..; as text, ascending, stable) and keeps
    // them so; the selected row stays selected. 0 stops keeping an order.
    void sortBy(int column);

    // The access letter of the caption: the character after a single "&",
    // in capitals (0 when none).
    char accessKey() const;
    // The caption as shown: "&" marks removed ("&&" shows one "&").
    std::string shownCaption() const;
    // Text boxes, combo boxes, buttons, lists, option and check boxes and
    // calendars can hold the focus; labels, pictures, frames and timers cannot.
    bool canFocus() const;

private:
    ControlDef def_;
};

enum class Event {
    Opened, CloseRequest, Closed,
    Click, KeyPress, Change, GotFocus, LostFocus, Timer,
    RowClick, DoubleClick, Selection, HeaderClick,
};

// Arguments of an event. keyCode is by reference: a procedure may change it
// (0 swallows the key). cancel: set by a close-request procedure to keep the
// form open.
struct EventArgs {
    int index = 0;             // element of a control array (1..), else 0
    int keyCode = 0;
    bool cancel = false;
    int row = 0, column = 0;   // list views
};

using Procedure = std::function<void(EventArgs&)>;

enum class MsgIcon { None, Stop, Exclamation, Question, Information };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct Message {
    std::string text;
    std::string title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;  // Yes/No boxes: the default button
};

// Key codes the forms use. A key press carries a character's Windows-1252
// code (1..255) or one of the control keys below. Function keys have codes
// above every character, so that typing "p" is never taken for F1: they
// only press the button whose shortcut they are and reach no key-press
// procedure.
namespace keys {
inline constexpr int Enter = 13, Escape = 27, Backspace = 8, Tab = 9;
inline constexpr int F1 = 0x1001;  // F1..F12 = F1 .. F1 + 11
inline constexpr int functionKey(int n) { return F1 + n - 1; }
inline constexpr bool isFunctionKey(int code) { return code >= F1 && code < F1 + 12; }
}

class Form {
public:
    explicit Form(FormDef def);
    virtual ~Form();

    const FormDef& def() const { return def_; }
    // The program name: the definition's name in capitals ("FRMACCESO").
    std::string programName() const;
    std::string title;

    // Controls by name (case-sensitive as defined) and index (0 for a single
    // control). Throws std::out_of_range for an unknown control: that is a
    // programming error.
    Control& c(const std::string& name, int index = 0);
    const Control& c(const std::string& name, int index = 0) const;
    bool has(const std::string& name, int index = 0) const;
    std::vector<Control*> controls();
    // Elements of a control array, in index order.
    std::vector<Control*> array(const std::string& name);

    // Binds a procedure to (control, event). For form events use control "".
    void on(const std::string& control, Event ev, Procedure p);
    void onForm(Event ev, std::function<void()> p);
    const Procedure* handler(const std::string& control, Event ev) const;

    // Asks the form to close. Inside a procedure it takes effect when the
    // procedure returns; close request and closed follow.
    void close();
    bool closeAsked() const { return closeAsked_; }
    bool isClosed() const { return closed_; }

    // Focus.
    void setFocus(const std::string& name, int index = 0);
    Control* focused();

    Runtime& rt();
    void attach(Runtime* rt) { rt_ = rt; }

    // Called by the runtime only.
    void markClosed() { closed_ = true; }
    void clearCloseAsked() { closeAsked_ = false; }
    Control* focus_ = nullptr;
    Control* pendingFocus_ = nullptr;   // asked for during a focus change
    Control* restoreFocus_ = nullptr;   // had the focus when a form opened above
    int running_ = 0;                   // procedures of this form now running
    bool closing_ = false;              // close request or closed running
    bool opened_ = false;               // the opened event has been delivered
    bool changingFocus_ = false;        // a focus change is running its events

protected:
    // Creates the controls from def_; done by the constructor.
    void build();

private:
    FormDef def_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::pair<std::string, int>, Control*> byName_;
    std::map<std::pair<std::string, Event>, Procedure> handlers_;
    bool closeAsked_ = false;
    bool closed_ = false;
    Runtime* rt_ = nullptr;
};

} // namespace ludramek
