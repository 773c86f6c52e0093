#include "forms/access/session_context.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/empresas.h"
#include "data/layouts/tasasiva.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/access/local_config.h"
#include "forms/common/used_length.h"
#include <algorithm>
#include <cstring>

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace T = layout::TASASIVA;

std::string systemDate(const Clock& clock) { return "20" + clock.dateYYMMDD(); }

bool loadCompany(Runtime& rt) {
    Session& s = rt.session();
    auto file = rt.store().connect(E::def);
    file->open(OpenMode::Input);
    if (!file->ok()) {
        rt.message("Problemas al abrir EMPRESAS!");
        return false;
    }
    Record rec(E::def);
    rec.setText(E::CODIGO, "1");
    file->read(rec);
    const bool found = file->ok();
    file->close();
    if (!found) return false;

    s.regEmpPar.assign(rec.bytes());
    s.empresaLoaded = true;
    s.campo = rec.text(E::CARPETA_IMAGENES);
    s.tamanoCampo = tamanoCampo(s.campo.view()) + 1;
    return true;
}

std::string campoWithFile(Runtime& rt, std::string_view fileName) {
    Session& s = rt.session();
    const size_t size = s.campo.size();
    const size_t from = size_t(std::max(s.tamanoCampo, 1) - 1);
    if (from < size) std::memcpy(s.campo.data() + from, fileName.data(), std::min(fileName.size(), size - from));
    return cp1252ToUtf8(s.campo.trimmed());
}

bool vatInForce(const Record& rec, std::string_view date) {
    return rec.text(T::DESDE) <= date && rec.text(T::HASTA) >= date;
}

void loadVatRate(Runtime& rt) {
    Session& s = rt.session();
    auto file = rt.store().connect(T::def);
    file->open(OpenMode::Input);
    if (!file->ok()) {
        rt.message("Problemas al abrir TASASIVA!");
        return;
    }
    Record rec(T::def);
    rec.setText(T::DESDE, "00000000");
    file->start(rec, 0, StartCond::NotLess);
    if (file->ok()) {
        for (file->readNext(rec); file->ok(); file->readNext(rec)) {
            if (vatInForce(rec, s.fechaSistema.view())) {
                s.regIvaPar.assign(rec.bytes());
                break;
            }
        }
    }
    file->close();
}

std::string buildSessionContext(Runtime& rt) {
    Session& s = rt.session();
    s.fechaSistema = systemDate(rt.clock());
    std::string logo;
    if (loadCompany(rt)) logo = campoWithFile(rt, "LOGO256.BMP");
    loadVatRate(rt);
    loadLocalConfiguration(rt);
    return logo;
}

} // namespace ludramek
