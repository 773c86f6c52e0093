/*
 * Shows four numbered buttons and an exit button, and passes the chosen number to the split
 * screen. The table and waiter of the request go along unchanged, so the split works on what the
 * caller named. The form sets no answer of its own; the caller just sees the call end.
 */
#include "forms/tables/seat_count.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "app/runtime.h"
#include "forms/common/screen_units.h"

namespace ludramek {
namespace {

FormDef seatCountDef() {
    FormDef d;
    d.name = "frmSillas";
    d.title = "Sillas";
    d.width = px(246);
    d.height = px(397);
    ControlDef bg{.name = "CmImage1", .kind = ControlKind::Picture,
                  .left = 0, .top = 0, .width = px(241), .height = px(392)};
    d.controls.push_back(bg);
    ControlDef head{.name = "CmStatic5", .kind = ControlKind::Static,
                    .left = px(19), .top = px(6), .width = px(205), .height = px(46),
                    .caption = "Seleccione el nro de sillas de la mesa", .fontSize = 12, .bold = true};
    d.controls.push_back(head);
    // Positions of a grid of two by two, read by n - 1: button 3 is at left 0, top 170.
    const int lefts[] = {0, 121, 0, 121}, tops[] = {60, 60, 170, 170};
    for (int n = 1; n <= 4; ++n) {
        // The index is also the caption, and the click handler receives it as the seat count, so
        // the number shown is the number used.
        ControlDef b{.name = "btnSilla", .index = n, .kind = ControlKind::Button,
                     .left = px(lefts[n - 1]), .top = px(tops[n - 1]), .width = px(120), .height = px(110),
                     .caption = std::to_string(n), .fontSize = 28, .bold = true, .tabIndex = n};
        d.controls.push_back(b);
    }
    ControlDef salir{.name = "btnSalir", .kind = ControlKind::Button,
                     .left = 0, .top = px(281), .width = px(240), .height = px(110),
                     .caption = "Salir", .tooltip = "Presione para salir", .fontSize = 16, .bold = true,
                     .tabIndex = 5};
    d.controls.push_back(salir);
    return d;
}

class SeatCountForm : public Called<SeatCountCall> {
public:
    SeatCountForm() : Called(seatCountDef()) {
        on("btnSilla", Event::Click, [this](EventArgs& a) { chooseSeats(a.index); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
        // Escape is handled on the exit button alone; on a numbered button it leaves the dialog
        // open.
        on("btnSalir", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Escape) close();
        });
    }

private:
    // The split screen splits the table's order among that many seats.
    void chooseSeats(int n) {
        if (n < 1 || n > 4) return;
        // The call comes before close, so the dialog remains open until the split screen has
        // returned.
        rt().call<SplitCall>({.table = request().table, .waiter = request().waiter, .seats = n});
        close();
    }
};

} // namespace

std::unique_ptr<Form> makeSeatCountForm() { return std::make_unique<SeatCountForm>(); }

} // namespace ludramek
