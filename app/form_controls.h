// A form's controls: their kinds, colours and definitions (how a control
// looks when its form opens) and their live state.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ludramek {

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
// the form's design units (pixels of an 800 x 600 design, or twips); the
// hosts scale it.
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
    bool touchKey = false;     // a key of an on-screen keypad or keyboard: never takes the focus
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
    void clearRows() { rows.clear(); selectedRow = 0; }
    int rowCount() const { return int(rows.size()); }
    // Orders the rows by a column (1..; as text, ascending, stable) and keeps
    // them so; the selected row stays selected. 0 stops keeping an order.
    void sortBy(int column);

    // The access letter of the caption: the character after a single "&",
    // in capitals (0 when none).
    char accessKey() const;
    // The caption as shown: "&" marks removed ("&&" shows one "&").
    std::string shownCaption() const;
    // Text boxes, combo boxes, buttons, lists, option and check boxes and
    // calendars can hold the focus; labels, pictures, frames, timers and the
    // keys of on-screen keypads cannot (a key types into the box that has it).
    bool canFocus() const;

private:
    ControlDef def_;
};

} // namespace ludramek
