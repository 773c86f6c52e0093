// frmAutorizacionMesonero: a waiter proves himself with his own key before an
// order is opened for him. The caller names the waiter; the dialog accepts
// when the typed key equals the waiter's MESONEROS.CLAVE, or at once when an
// active waiter has no key. One try.
#pragma once
#include "app/calls/common.h"
#include "app/form.h"
#include "data/record.h"

namespace ludramek {

class WaiterKeyForm : public Called<WaiterKeyCall> {
public:
    WaiterKeyForm();
    static FormDef definition();

private:
    void opening();
    void check();        // the dialog's AUTORIZACION procedure

    Record waiter_;      // the waiter record as read at the opening
    bool found_ = false; // read, and not deactivated
};

} // namespace ludramek
