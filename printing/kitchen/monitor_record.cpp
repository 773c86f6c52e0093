/*
 * Builds the MONITOR record in memory and returns it; storing it is left to the caller.
 */
#include "printing/kitchen/monitor_record.h"

#include "data/layouts/monitor.h"

namespace ludramek::kitchen {

namespace MO = layout::MONITOR;

Record monitorRecord(const Decimal& counterTaken, std::string_view hhmmsscc, std::string_view mesa,
                     const std::vector<MonitorLine>& lines) {
    Record r(MO::def);
    // These two fields are filled with zero bytes over their whole length.
    r.put(MO::ESTADO.offset, std::string(size_t(MO::ESTADO.length), '\0'));
    r.put(MO::RESERVA.offset, std::string(size_t(MO::RESERVA.length), '\0'));
    // The number falls as the counter rises: a counter of 12 gives 99999987.
    r.setNum(MO::NUMERO, 99999999 - counterTaken.toInt());
    r.setText(MO::HORA, hhmmsscc);
    r.setText(MO::MESA, mesa);
    // Entries beyond the ticket's lines are still written, as empty text and a zero quantity.
    for (size_t i = 0; i < size_t(MO::kLines); ++i) {
        r.setText(MO::RENGLON_PRODUCTO[i], i < lines.size() ? std::string_view(lines[i].producto).substr(0, 15) : "");
        r.setText(MO::RENGLON_DESCRIPCION[i], i < lines.size() ? lines[i].descripcion : "");
        r.setNum(MO::RENGLON_CANTIDAD[i], i < lines.size() ? lines[i].cantidad : Decimal(0, 3));
    }
    return r;
}

} // namespace ludramek::kitchen
