// The table-choice screens of the table operations (the move-order screen,
// the move-products destination choice, the reopen screen): a floor map of
// one dining area at a time with its area buttons, a table-code box with
// its look-up, and an exit button. The map opens on the first area and keeps
// the area shown as its own state. A touched table or a code typed with
// Enter is handed to the screen's own procedure; Escape in the code box and
// the exit button close the screen.
#pragma once
#include "app/form.h"
#include "forms/common/table_map.h"
#include <string>

namespace ludramek {

class TableChoiceScreen : public Form {
public:
    enum class MapKind { Destination, Reopen };
    TableChoiceScreen(const std::string& name, const std::string& title, Color back, MapKind kind);

protected:
    // A table button: its code (20 characters).
    virtual void tableTouched(const std::string& code) = 0;
    // Enter in the code box: the text as typed, cut or padded to 20
    // characters. The box is emptied afterwards and keeps the focus.
    virtual void codeEntered(const std::string& code) = 0;
    // An area drawn: `n` (1..6) is the area shown now.
    virtual void areaShown(int /*n*/) {}

    // Redraws the area last shown and gives the box the focus.
    void redraw();

private:
    void opened();
    void drawArea(int n);
    void codeKey(int key);
    void lookUp();
    MapKind kind_;
    TableMap map_;
    int area_ = 1;   // the dining area shown
};

} // namespace ludramek
