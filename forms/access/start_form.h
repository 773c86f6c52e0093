// frmAcceso (FRMACCESO), the start form: builds the session context when it
// opens, takes an access key on its touch keypad or the keyboard, logs the
// user in and opens the one screen the user works in; when that screen
// returns the start form closes, writes the exit record and the run ends.
#pragma once
#include "app/form.h"
#include "data/record.h"
#include "forms/common/chosen_table.h"

namespace ludramek {

class StartForm : public Form {
public:
    StartForm();

    // What the quick sale's table choice at log-in moves.
    KeptItems keptItems() override;

private:
    void opening();
    void logIn();     // the form's AUTORIZACION procedure
    void closing();
    void refuse(const char* text, bool emptyBox);

    // The user record buffer: after a successful log-in, the record that
    // supplies the user's rights with the user's own name and key; blanks
    // until then. The exit record takes its name from here.
    Record user_;
    ChosenTableItems quickSale_;
};

} // namespace ludramek
