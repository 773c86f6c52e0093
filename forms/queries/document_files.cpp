/*
 * Hands out the two file pairs as function-local statics, built on the first call, so the returned
 * references stay valid while the program runs.
 */
#include "forms/queries/document_files.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"

namespace ludramek {

const DocumentFiles& currentDocuments() {
    static const DocumentFiles files{layout::FACTURAS_T::def, layout::FACTURAS_R::def, false};
    return files;
}

const DocumentFiles& historyDocuments() {
    static const DocumentFiles files{layout::HISTORICO_T::def, layout::HISTORICO_R::def, true};
    return files;
}

} // namespace ludramek
