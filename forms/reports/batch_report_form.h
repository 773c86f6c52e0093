// The batch run of the report forms that also have a selection screen (sales
// by document, sales by product): when the caller's mode item holds "CIERRE
// DE CAJA" and six blanks, opening the form builds its report file and
// closes it at once; the caller prints the file.
#pragma once
#include "app/session.h"

#include <string_view>

namespace ludramek {

inline constexpr std::string_view kCierreDeCaja = "CIERRE DE CAJA      ";

// True when `modeItem` asks for the batch run (all 20 characters compared).
template <size_t N>
bool asksForBatchRun(const Item<N>& modeItem) {
    return modeItem.view() == kCierreDeCaja;
}

} // namespace ludramek
