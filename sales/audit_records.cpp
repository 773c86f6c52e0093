/*
 * Builds the audit records of removed order lines and finds each a free time to be written under.
 * A caller asks lineAudited first, fills a record with auditRecord (its time moved on by
 * cancelTime for a cancelled order) and hands it to writeAudit. On a duplicate key writeAudit
 * takes the time apart, adds one hundredth and tries again.
 */
#include "sales/audit_records.h"
#include "sales/station.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/cajas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "data/text1252.h"
#include <cstdio>

namespace ludramek {

namespace A = layout::AUDITORIAS;
namespace PR = layout::PEDIDOS_R;

namespace {

// 8640000, so the hundredth after 23595999 wraps to 00000000.
constexpr long kHundredthsPerDay = 24L * 60 * 60 * 100;

// "01020304" gives ((1 x 60 + 2) x 60 + 3) x 100 + 4 = 372304; timeOf turns it back.
long hundredthsOf(std::string_view t) {
    auto two = [&](size_t at) { return long(readZoned(t.substr(at, 2), 0, false).toInt()); };
    return ((two(0) * 60 + two(2)) * 60 + two(4)) * 100 + two(6);
}

std::string timeOf(long cs) {
    cs %= kHundredthsPerDay;
    char out[16];
    std::snprintf(out, sizeof out, "%02ld%02ld%02ld%02ld", cs / 360000, cs / 6000 % 60, cs / 100 % 60, cs % 100);
    return out;
}

} // namespace

bool lineAudited(const Station& s, const Record& line) {
    return s.cashBox.sw(layout::CAJAS::IMPRIME_ANULACION_RENGLON) != 1 || line.sw(PR::COMANDA_1_IMPRESA) == 1;
}

Record auditRecord(const Station& s, const Record& line, char kind, std::string_view hhmmsscc,
                   std::string_view authorizedBy, std::string_view reason) {
    Record a(A::def);
    // Must come before the fields are set, as it overwrites the whole record.
    a.raw().assign(size_t(A::def.recordLength), ' ');
    a.setText(A::CAJA, s.cashBox.text(layout::CAJAS::CAJA));
    a.setText(A::FECHA, s.date);
    a.setText(A::HORA, hhmmsscc);
    a.setText(A::TIPO_REGISTRO, std::string(1, kind));
    a.setText(A::USUARIO, s.user.text(layout::USUARIOS::NOMBRE));
    a.setText(A::MESA, s.tableCode);
    a.setText(A::PRODUCTO, line.text(PR::PRODUCTO));
    a.setText(A::DESCRIPCION, line.text(PR::DESCRIPCION));
    // The quantity's first seven digits: its third decimal is dropped.
    a.setText(A::CANTIDAD, line.text(PR::CANTIDAD).substr(0, 7));
    a.setText(A::PRECIO, line.text(PR::PRECIO));
    a.setText(A::MONTO, line.text(PR::SUBTOTAL));
    a.setText(A::HORA_RENGLON, line.text(PR::HORA_RENGLON));
    a.setText(A::AUTORIZADO_POR, authorizedBy);
    a.setText(A::MOTIVO, reason);
    return a;
}

std::string cancelTime(std::string_view hhmmsscc, int counter) {
    // Padded to 8 so that positions 6 and 7 exist. The counter must not be negative, or the digits
    // fall below '0'.
    std::string t = padRight(hhmmsscc, 8);
    const long cs = long(readZoned(std::string_view(t).substr(6, 2), 0, false).toInt());
    const long moved = (cs + counter) % 100;
    t[6] = char('0' + moved / 10);
    t[7] = char('0' + moved % 10);
    return t;
}

bool writeAudit(RecordFile& file, Record& audit) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        file.write(audit);
        // Only a duplicate key is worth another try; any other status ends the loop at once.
        if (file.status() != fs_status::DUPLICATE_KEY) return file.ok();
        // Changes the caller's record, which ends up holding the time it was written with.
        audit.setText(A::HORA, timeOf(hundredthsOf(audit.text(A::HORA)) + 1));
    }
    return false;
}

} // namespace ludramek
