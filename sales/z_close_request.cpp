/*
 * Decides whether a close may start, turns a box's counter into the eight-digit number that
 * runZClose later checks against that counter again, and copies the boxes' switches into the
 * request.
 */
#include "sales/z_close_request.h"

#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "sales/close_fields.h"

#include <cstdio>

namespace ludramek {

namespace C = layout::CAJAS;
namespace SW = close_fields::cajas;

CloseRefusal closeRefusal(const CloseValues& values, bool zClose, const Record& workstationBox) {
    // std::stoi throws on empty text, so the box is parsed only when values were computed;
    // otherwise 0 leads to NothingToClose.
    const int box = values.computed ? std::stoi(values.caja) : 0;
    if (box < 1 || box > 9 || values.computador.isZero()) return CloseRefusal::NothingToClose;
    if (zClose && workstationBox.sw(C::CIERRE_CON_PENDIENTES) == 0 &&
        (!values.mesasAbiertas.amount.isZero() || !values.noCobrados.amount.isZero()))
        return CloseRefusal::PendingDocuments;
    return CloseRefusal::None;
}

std::string closeNumberFor(const Record& counters, int box) {
    const long long counter = counters.num(layout::CONSECUTIVOS::CONTADOR_CIERRE[size_t(box - 1)]).toInt();
    char text[16];
    // A counter of 0 gives 00000001 and 12 gives 00000012; the remainder keeps the text to eight
    // digits.
    std::snprintf(text, sizeof text, "%08lld", closeNumberOf(counter) % 100000000);
    return text;
}

void setZCloseSwitches(ZCloseRequest& request, const Record& workstationBox, const Record& closedBox) {
    request.sinHistorico = workstationBox.sw(SW::CIERRE_SIN_HISTORICO) == 1;
    request.fechaPrimerDocumento = workstationBox.sw(SW::CIERRE_FECHA_PRIMER_DOCUMENTO) == 1;
    request.reiniciaConsecutivos = workstationBox.sw(C::CIERRE_REINICIA_CONSECUTIVOS) == 1;
    // Unlike the other switches, this one is read from the box being closed.
    request.reiniciaComandas = closedBox.sw(C::CIERRE_CONSECUTIVO_COMANDAS) == 1;
    request.borraAuditorias = workstationBox.sw(SW::CIERRE_BORRA_AUDITORIAS) == 1;
}

} // namespace ludramek
