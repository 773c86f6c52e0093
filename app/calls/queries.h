// The call of the document queries (forms/queries).
#pragma once
#include "app/call.h"
#include "data/layouts/mesas.h"
#include "data/record.h"
#include <vector>

namespace ludramek {

// FRMCONSULTADOCUMENTOS, FRMCONSULTADOCUMENTOSH (history): the documents of
// a day, to annul or reprint.
struct DocumentQueryCall {
    // What the query does with the chosen document (Both: either).
    enum class Mode { Both, Annul, Reprint };
    struct Request {
        Shared<Mode> mode = Mode::Both;                 // TIPO-CONSULTA
        Record table{layout::MESAS::def};       // for the prints (MESAS.NO-IMPRIME-DOCUMENTO)
    };
    struct Answer {};
    static const CallKind& kind();
};

std::vector<const CallKind*> queriesCallKinds();

} // namespace ludramek
