// The two pairs of document files the document queries work on: the open
// cash period's FACTURAS-T / FACTURAS-R and the history HISTORICO-T /
// HISTORICO-R the Z close moved documents to. Both pairs have the same
// fields, so every query step takes the pair it works on.
#pragma once
#include "data/record.h"

namespace ludramek {

struct DocumentFiles {
    const FileDef& header;
    const FileDef& lines;
    bool history;
};

const DocumentFiles& currentDocuments();
const DocumentFiles& historyDocuments();

} // namespace ludramek
