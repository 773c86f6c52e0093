// Records for the invoicing tests, the benchmark and the invoicing worker
// process: a cash box, a company with its stock switches, products with
// recipes, inventory items and open orders, written straight to a store.
#pragma once
#include "app/calls/table_in_use.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/inventarios.h"
#include "data/layouts/mesas.h"
#include "data/layouts/operaciones.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ludramek::invoice_testing {

namespace CO = layout::CONSECUTIVOS;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace IN = layout::INVENTARIOS;
namespace OP = layout::OPERACIONES;
namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;
namespace P = layout::PRODUCTOS;

inline Decimal dec(const char* text) { return *Decimal::parse(text); }

// The files invoicing reads and writes.
inline const std::vector<const FileDef*>& invoiceFiles() {
    static const std::vector<const FileDef*> files = {&CO::def, &PR::def, &PT::def, &FR::def, &FT::def,
                                                     &P::def, &IN::def, &OP::def, &layout::MESAS::def};
    return files;
}

inline void createFiles(Store& store) {
    for (const FileDef* def : invoiceFiles())
        if (!store.exists(def->name) && !store.create(*def)) throw std::runtime_error("create " + def->name);
}

// Writes each of `recs` (records of one file, through one connection), or
// rewrites it when its key is on file.
inline void putAll(Store& store, const std::vector<Record>& recs) {
    if (recs.empty()) return;
    auto f = store.connect(recs.front().def());
    f->open(OpenMode::InputOutput);
    for (const Record& rec : recs) {
        Record probe = rec;
        f->read(probe);
        if (f->ok()) f->rewrite(rec);
        else f->write(rec);
        if (!f->ok()) throw std::runtime_error("put " + rec.def().name + ": " + f->status());
    }
    f->close();
}

inline void put(Store& store, const Record& rec) { putAll(store, {rec}); }

inline void counters(Store& store, int caja, long long next) {
    Record rec(CO::def);
    rec.setText(CO::CLAVE, "01");
    auto f = store.connect(CO::def);
    f->open(OpenMode::Input);
    Record probe = rec;
    f->read(probe);
    if (f->ok()) rec = probe;
    f->close();
    rec.setNum(CO::CONTADOR_DOCUMENTOS[size_t(caja - 1)], next);
    put(store, rec);
}

struct RecipeItem {
    std::string item;
    const char* perUnit;
};

inline void product(Store& store, const std::string& code, std::vector<RecipeItem> recipe = {},
                    const char* stock = "0", int lockHours = 0, bool noStockControl = false) {
    Record p(P::def);
    p.setText(P::CODIGO, code);
    p.setText(P::NOMBRE, "PRODUCTO " + code);
    for (size_t i = 0; i < recipe.size(); ++i) {
        p.setText(P::RECETA_INSUMO[i], recipe[i].item);
        p.setNum(P::RECETA_CANTIDAD[i], dec(recipe[i].perUnit));
    }
    p.setNum(P::EXISTENCIA, dec(stock));
    p.setNum(P::HORAS_BLOQUEO, lockHours);
    p.setNum(P::SIN_CONTROL_EXISTENCIA, noStockControl ? 1 : 0);
    put(store, p);
}

inline void item(Store& store, const std::string& code, const char* stock = "0") {
    Record r(IN::def);
    r.setText(IN::CODIGO, code);
    r.setText(IN::NOMBRE, "INSUMO " + code);
    r.setNum(IN::EXISTENCIA, dec(stock));
    put(store, r);
}

inline void table(Store& store, const std::string& code, int tipoMesa = 0) {
    Record m(layout::MESAS::def);
    m.setText(layout::MESAS::CODIGO, code);
    m.setText(layout::MESAS::DESCRIPCION, "MESA " + code);
    m.setNum(layout::MESAS::TIPO_MESA, tipoMesa);
    put(store, m);
}

struct Line {
    std::string producto;
    const char* cantidad = "1";
    const char* precio = "10.00";
};

// An order line as the line entry writes it: number `renglon`, written at
// hundredth `renglon` of 12:00.
inline Record orderLine(const std::string& mesa, int renglon, const Line& l) {
    Record r(PR::def);
    char hora[16];
    std::snprintf(hora, sizeof hora, "1200%04d", renglon);
    r.setText(PR::MESA, mesa);
    r.setText(PR::HORA_RENGLON, hora);
    r.setText(PR::MESA_RENGLON, mesa);
    r.setNum(PR::RENGLON, renglon);
    r.setText(PR::PRODUCTO, l.producto);
    r.setText(PR::DESCRIPCION, "PRODUCTO " + l.producto);
    r.setNum(PR::CANTIDAD, dec(l.cantidad));
    r.setNum(PR::PRECIO, dec(l.precio));
    r.setNum(PR::SUBTOTAL, (dec(l.cantidad) * dec(l.precio)).rounded(2));
    r.setNum(PR::TASA_IVA, dec("16.00"));
    r.setNum(PR::PRECIO_IVA, (dec(l.precio) * dec("1.16")).rounded(2));
    r.setNum(PR::IMPRIME_COMANDA, 1);
    r.setNum(PR::IMPRESORA_1, 2);
    r.setNum(PR::NUMERO_PRECIO, 1);
    return r;
}

// An open order: its lines numbered 1, 2 ... and a header whose total is
// the lines' subtotal.
inline void order(Store& store, const std::string& mesa, const std::vector<Line>& lines) {
    Decimal subtotal(0, 2);
    int n = 0;
    std::vector<Record> written;
    for (const Line& l : lines) {
        written.push_back(orderLine(mesa, ++n, l));
        subtotal += written.back().num(PR::SUBTOTAL);
    }
    putAll(store, written);
    Record h(PT::def);
    h.setText(PT::MESA, mesa);
    h.setNum(PT::MESONERO, 7);
    h.setNum(PT::SUBTOTAL, subtotal);
    h.setNum(PT::BASE_IMPONIBLE, subtotal);
    h.setNum(PT::TOTAL, subtotal);
    h.setText(PT::PRECUENTA_IMPRESA, "N");
    h.setNum(PT::NUMERO_PEDIDO, 321);
    put(store, h);
}

// The session of cash box `caja`, with the recipe and product stock switches
// as given; table `mesa` as its callers hand it on (its code, a blank MESAS
// record but for the code).
inline TableInUse cashier(Session& s, int caja, const std::string& mesa, bool recipes = true, bool productStock = true) {
    namespace C = layout::CAJAS;
    namespace E = layout::EMPRESAS;
    s.reg07Par.clear();
    s.reg07Par.setNum(C::CAJA, caja);
    s.reg07Par.setNum(C::SERIE, caja);
    s.reg07Par.setNum(C::MUEVE_INVENTARIO, recipes ? 1 : 0);
    s.regEmpPar.clear();
    s.regEmpPar.setText(E::NOMBRE, "RESTAURANTE DE PRUEBA");
    s.regEmpPar.setNum(E::MANEJA_INVENTARIO, recipes ? 1 : 0);
    s.regEmpPar.setNum(E::EXISTENCIA_EN_PRODUCTOS, productStock ? 1 : 0);
    s.regUsrPar.clear();
    s.regUsrPar.setText(layout::USUARIOS::CLAVE, "CLAVE-CAJERA");
    TableInUse table{.code = mesa};
    table.table->setText(layout::MESAS::CODIGO, mesa);
    return table;
}

} // namespace ludramek::invoice_testing
