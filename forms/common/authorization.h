// The supervisor-authorization handshake that every screen uses, and the
// table of operations with the user-record flag that grants each.
#pragma once
#include "app/calls/common.h"
#include "app/runtime.h"
#include "data/record.h"
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

// Asks a supervisor's key for `operation` (FRMAUTORIZACION); the key's owner
// becomes the run's last authorizer (USUARIO-QUE-AUTORIZA: "" after a key
// refused, unchanged when the dialog was left without a key).
AuthorizationCall::Answer authorize(Runtime& rt, const std::string& operation);
// The same: true when it was granted.
bool askAuthorization(Runtime& rt, const std::string& operation);

// The user's own right first: a screen asks a supervisor for `operation` only
// when REG-USR-PAR's flag `right` is 0 (a blank counts as 0); any other value
// frees the user at once (true). For "MODIFICAR PRECIOS", whose sense is the
// reverse, the screen asks only when the flag is 1. The screens that ask
// whenever the flag is not 1 (the order screen's reduce-line and price-level
// buttons, the table screen's change of dining area) test their flag
// themselves and call askAuthorization.
bool rightOrAuthorization(Runtime& rt, const Field& right, const std::string& operation);

// One row of the operation table: the name a screen asks for, the user-record
// flag that holds the right, and the flag's value that grants it.
struct Operation {
    const char* name;
    const Field* right;
    int grantingValue;
};
// The 24 operations, in the order the authorization dialog compares them.
const std::vector<Operation>& operationTable();
// The row whose name, padded with blanks to 60, equals `tipoAutorizacion`
// (all 60 characters compared); nullptr when none does.
const Operation* findOperation(std::string_view tipoAutorizacion);
// True when the rights record `rights` grants the operation named by
// `tipoAutorizacion`; an unknown name is never granted.
bool grants(const Record& rights, std::string_view tipoAutorizacion);

} // namespace ludramek
