// frmAutorizacion (FRMAUTORIZACION): a supervisor types an access key to
// authorize the operation of the request. One attempt, then the dialog
// closes: granted when the key's rights record grants the operation, with the
// key owner's name as the run's last authorizer ("" for a key refused;
// unchanged when the dialog was left without a key).
#pragma once
#include "app/calls/common.h"
#include "app/form.h"

namespace ludramek {

class AuthorizationForm : public Called<AuthorizationCall> {
public:
    AuthorizationForm();

private:
    void check();   // the dialog's AUTORIZACION procedure
};

} // namespace ludramek
