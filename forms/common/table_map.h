// The floor maps of the table operations' screens: the move-order and
// move-product screens choose a destination table on one (free, open order,
// unpaid document), the reopen screen a table with an unpaid document on the
// other. Each screen owns 42 table buttons `mesa` (six to a row) and 6 area
// buttons `Ambiente`, and keeps the area code of each area button and the
// table code of each table button.
#pragma once
#include "app/form.h"
#include <array>
#include <string>

namespace ludramek {

class Runtime;

struct TableMap {
    static constexpr int kTables = 42, kAreas = 6;
    // AMBIENTE-BOTON: the area code (one character) shown on each area button;
    // empty for a button that shows no area, which matches no table.
    std::array<std::string, kAreas> ambienteBoton;
    // MESA-BOTON: the table code (20 characters as stored) given each table
    // button; blanks for a button that got no table.
    std::array<std::string, kTables> mesaBoton;
    TableMap();
};

// Adds the map's controls to a screen's definition: the table buttons
// `mesa` 1..42 below `top`, from `left`, and the area buttons `Ambiente` 1..6
// in a column at `areasLeft`. Positions in pixels.
void addTableMapControls(FormDef& def, int left = 0, int top = 0, int areasLeft = 726);

// The area buttons of a map screen's opening: the active areas in code
// order from "0", the user's restricted areas left out, at most six; each
// gets its button (captioned with its name, shown) and its code in
// map.ambienteBoton. A failed read is reported.
void loadAreaButtons(Runtime& rt, Form& screen, TableMap& map);

// MUESTRAAMBIENTE of the move-order and move-product screens: draws the area
// of area button `n` (1..6): each of its first 42 tables (code order, seat
// sub-tables and deactivated tables left out) on a button captioned with the
// words of its description, grey when free, yellow with an open order, red
// with an unpaid document (disabled for a user who may not take payment for
// tables).
void showDestinationArea(Runtime& rt, Form& screen, TableMap& map, int n);

// MUESTRAAMBIENTE of the reopen screen: the same walk, but only the tables
// with an unpaid document are shown (red, on the button of their place);
// the others keep their codes on hidden buttons.
void showReopenArea(Runtime& rt, Form& screen, TableMap& map, int n);

} // namespace ludramek
