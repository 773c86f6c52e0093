// Records and helpers for the table operations' tests: order lines and
// headers written straight into a fixture's store, the session of a
// logged-in user, a picture of the order files to compare before and after,
// and a runtime over a store that fails a chosen write.
#pragma once
#include "data/testing/failing_store.h"
#include "data/testing/store.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/mesas.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/text1252.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ludramek::tabletest {

namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
namespace M = layout::MESAS;
using floortest::put;

struct Line {
    const char* table;
    long long time;       // HHMMSSCC
    int number;
    const char* product;
    long long quantity;   // thousandths
    long long price;      // cents
    long long rate = 1600;
    long long mainTime = 0;
    int printed = 0;      // kitchen slot 1 printed
};

inline Record lineRecord(const Line& l) {
    Record r(R::def);
    r.setText(R::MESA, l.table);
    r.setNum(R::HORA_RENGLON, l.time);
    r.setText(R::MESA_RENGLON, l.table);
    r.setNum(R::RENGLON, l.number);
    r.setText(R::PRODUCTO, l.product);
    r.setText(R::DESCRIPCION, std::string("PRODUCTO ") + l.product);
    r.setNum(R::CANTIDAD, Decimal(l.quantity, 3));
    r.setNum(R::PRECIO, Decimal(l.price, 2));
    r.setNum(R::PRECIO_IVA, (Decimal(l.price, 2) * Decimal(100 * 100 + l.rate, 4)).truncated(2));
    r.setNum(R::SUBTOTAL, (Decimal(l.quantity, 3) * Decimal(l.price, 2)).truncated(2));
    r.setNum(R::TASA_IVA, Decimal(l.rate, 2));
    r.setNum(R::HORA_PRINCIPAL, l.mainTime);
    r.setNum(R::COMANDA_1_IMPRESA, l.printed);
    r.setNum(R::NUMERO_PRECIO, 1);
    return r;
}

inline void addLines(Store& store, const std::vector<Line>& lines) {
    for (const Line& l : lines) put(store, lineRecord(l));
}

inline void addHeader(Store& store, const std::string& table, const std::string& customer = "",
                      long long number = 1) {
    Record r(T::def);
    r.setText(T::MESA, table);
    r.setText(T::MESONERO, "001");
    r.setText(T::RIF_CLIENTE, customer);
    r.setText(T::PRECUENTA_IMPRESA, "N");
    r.setNum(T::NUMERO_PEDIDO, number);
    put(store, r);
}

// A table; `tweak` sets its switches.
inline Record addTable(Store& store, const std::string& code, const std::function<void(Record&)>& tweak = {}) {
    Record r = floortest::table(code, "MESA " + code, "1");
    r.setNum(M::APLICA_PORCENTAJE, 1);
    r.setNum(M::PORCENTAJE_SERVICIO, Decimal(1000, 2));
    if (tweak) tweak(r);
    put(store, r);
    return r;
}

// The counters record (order number 41 next).
inline void addCounters(Store& store) {
    namespace K = layout::CONSECUTIVOS;
    Record r(K::def);
    r.setText(K::CLAVE, "01");
    r.setNum(K::CONTADOR_PEDIDOS, 41);
    put(store, r);
}

// A user of cash box 01 with every right, VAT rate 16 %, no company switch.
inline void loggedIn(Session& s) {
    floortest::loggedIn(s);
    s.regIvaPar.setNum(layout::TASASIVA::TASA_1, Decimal(1600, 2));
    s.reg07Par.setNum(layout::CAJAS::PORCENTAJE_SERVICIO, 10);
}

// The table's lines as "number product quantity price subtotal time", in number order.
inline std::vector<std::string> linesOf(testing::Fixture& f, const std::string& table) {
    std::vector<std::pair<long long, std::string>> rows;
    for (const Record& r : f.all(R::def)) {
        if (r.text(R::MESA) != padRight(table, 20)) continue;
        rows.emplace_back(r.num(R::RENGLON).toInt(),
                          std::to_string(r.num(R::RENGLON).toInt()) + " " + std::string(r.trimmed(R::PRODUCTO)) +
                              " " + r.num(R::CANTIDAD).toString() + " " + r.num(R::PRECIO).toString() + " " +
                              r.num(R::SUBTOTAL).toString() + " " + std::string(r.text(R::HORA_RENGLON)));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& r : rows) out.push_back(r.second);
    return out;
}

// "subtotal base exempt service vat total" of the table's header; "none".
inline std::string totalsOf(testing::Fixture& f, const std::string& table) {
    const auto h = f.read(T::def, padRight(table, 20));
    if (!h) return "none";
    std::string out;
    for (const Field* fl : {&T::SUBTOTAL, &T::BASE_IMPONIBLE, &T::MONTO_EXENTO, &T::MONTO_PORCENTAJE,
                            &T::MONTO_IVA, &T::TOTAL})
        out += (out.empty() ? "" : " ") + h->num(*fl).toString();
    return out;
}

// Every record of the given files, to compare before and after.
inline std::map<std::string, std::vector<std::string>> snapshot(testing::Fixture& f,
                                                                  const std::vector<const FileDef*>& defs) {
    std::map<std::string, std::vector<std::string>> out;
    for (const FileDef* d : defs) {
        if (!f.store->exists(d->name)) continue;
        for (const Record& r : f.all(*d)) out[d->name].emplace_back(r.bytes());
    }
    return out;
}

// A runtime of the fixture's session over a store that fails one chosen write.
struct FailingRuntime {
    explicit FailingRuntime(testing::Fixture& f)
        : store(*f.store), rt(f.host, store, f.session, f.clock, f.paths, f.commands) {}
    FailingStore store;
    Runtime rt;
};

// Another workstation working on document `document` (of `lines`, FACTURAS-R
// or HISTORICO-R): its line 1 and its recipe movement 1 written, then held
// by `other` through the connections returned, as long as they stay open.
struct HeldElsewhere {
    std::unique_ptr<RecordFile> file;
    Record record;
    bool stillHeld() { return file->stillHolds(record); }
};
inline std::vector<HeldElsewhere> holdDocumentElsewhere(Store& store, Store& other, const std::string& document,
                                                        const FileDef& lines = layout::FACTURAS_R::def) {
    namespace FR = layout::FACTURAS_R;
    namespace OP = layout::OPERACIONES;
    Record line(lines);
    line.setText(FR::DOCUMENTO, document);
    line.setNum(FR::RENGLON, 1);
    line.setText(FR::PRODUCTO, "A");
    line.setNum(FR::CANTIDAD, Decimal(1000, 3));
    Record movement(OP::def);
    movement.setText(OP::DOCUMENTO, document);
    movement.setNum(OP::SECUENCIA, 1);
    movement.setText(OP::INSUMO, "X");
    movement.setNum(OP::CANTIDAD, Decimal(1000, 3));
    std::vector<HeldElsewhere> held;
    for (Record* r : {&line, &movement}) {
        put(store, *r);
        auto file = other.connect(r->def());
        file->open(OpenMode::InputOutput);
        file->read(*r);
        EXPECT_EQ(file->status(), "00") << r->def().name;
        held.push_back({std::move(file), *r});
    }
    return held;
}

} // namespace ludramek::tabletest
