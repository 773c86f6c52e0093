// frmAutorizacion (FRMAUTORIZACION): a supervisor types an access key to
// authorize the operation named in TIPO-AUTORIZACION. One attempt, then the
// dialog closes: "SI" in AUTORIZACION when the key's rights record grants the
// operation, with the key owner's name in USUARIO-QUE-AUTORIZA.
#pragma once
#include "app/form.h"

namespace ludramek {

class AuthorizationForm : public Form {
public:
    AuthorizationForm();

private:
    void check();   // the dialog's AUTORIZACION procedure
};

} // namespace ludramek
