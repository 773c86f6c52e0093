/*
 * Fills the session in a fixed order set by buildSessionContext. The date comes first because
 * loadVatRate compares periods with it, and the company comes before the logo and the local
 * configuration, which depend on its picture folder and its switch. A step that fails does not
 * stop the ones after it.
 */
#include "forms/access/session_context.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/empresas.h"
#include "data/layouts/tasasiva.h"
#include "data/text1252.h"
#include "forms/common/local_config.h"
#include "forms/common/read_problem.h"
#include "forms/common/used_length.h"
#include <algorithm>
#include <cstring>

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace T = layout::TASASIVA;

std::string systemDate(const Clock& clock) { return "20" + clock.dateYYMMDD(); }

bool loadCompany(Runtime& rt) {
    Session& s = rt.session();
    Record rec(E::def);
    rec.setText(E::CODIGO, "1");
    const ReadResult read = readRecord(rt.store(), rec);
    if (readFailed(rt, read) || !read.found()) return false;

    s.regEmpPar.assign(rec.bytes());
    s.empresaLoaded = true;
    s.campo = rec.text(E::CARPETA_IMAGENES);
    // One past the folder's used length: the 11 characters of "C:\IMAGENES" give 12.
    s.tamanoCampo = tamanoCampo(s.campo.view()) + 1;
    return true;
}

bool vatInForce(const Record& rec, std::string_view date) {
    return rec.text(T::DESDE) <= date && rec.text(T::HASTA) >= date;
}

void loadVatRate(Runtime& rt) {
    Session& s = rt.session();
    Record from(T::def);
    from.setText(T::DESDE, "00000000");
    readFailed(rt, forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& rec) {
        // Returning true goes on to the next record; false ends the walk, so the first period in
        // force wins.
        if (!vatInForce(rec, s.fechaSistema.view())) return true;
        s.regIvaPar.assign(rec.bytes());
        return false;
    }));
}

std::string buildSessionContext(Runtime& rt) {
    Session& s = rt.session();
    s.fechaSistema = systemDate(rt.clock());
    std::string logo;
    if (loadCompany(rt)) logo = campoPicture(rt, "LOGO256.BMP");
    loadVatRate(rt);
    loadLocalConfiguration(rt);
    return logo;
}

} // namespace ludramek
