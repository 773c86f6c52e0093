// The order screen's tests: a logged-in cash box 01 on 2024-03-05 with table
// "01" (area 2), its lock record, the counters record, and stand-ins for
// every screen the order screen opens. open() calls the order screen with
// `request` (table "01", waiter 007) and returns it waiting for input (or
// nullptr once closed); `call` has its answer once it closed.
#pragma once
#include "app/calls/orders.h"
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/contornos_as.h"
#include "data/layouts/grupos.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/productos.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/testing/calls.h"
#include "forms/testing/floor_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <map>
#include <memory>
#include <string>

namespace ludramek::screentest {

using testing::Fixture;
using testing::StandIns;

// Every screen the order screen may open, answered by doing nothing.
inline const std::vector<std::string> kOpenedScreens = {
    "FRMIMPRIMIRCOMANDA", "FRMIMPRIMIRCOMANDA2", "FRMAUTORIZACION", "FRMCONSULTAPRECIOS",
    "FRMREDUCIRRENGLON", "FRMSILLAS", "FRMMUDARPRODUCTOMESA", "FRMMUDARMESA", "FRMELIMINARRENGLON",
    "FRMESCOGERPRECIO", "FRMVR", "FRMDESCUENTOTOTAL", "FRMOPCIONESADICIONALES", "FRMCANTIDAD",
    "FRMDATOSCLIENTE", "FRMCONSULTAPRODUCTOS", "FRMTECLADONUMERICO", "FRMREPETIRRENGLON",
    "FRMCANCELACION", "FRMIMPRIMIRPRECUENTA", "FRMCOMENTARIO", "FRMPRECIO"};

inline std::map<std::string, StandIns::Answer> answers(std::map<std::string, StandIns::Answer> given = {}) {
    for (const std::string& name : kOpenedScreens) given.try_emplace(name, nullptr);
    return given;
}

struct ScreenFixture : Fixture {
    // `server`: a connection string to keep the records on a server ("" for
    // the embedded store).
    explicit ScreenFixture(std::map<std::string, StandIns::Answer> given = {}, const std::string& server = {})
        : Fixture(server), standIns(std::make_unique<StandIns>(answers(std::move(given)))) {
        floortest::loggedIn(session);
        session.empresaLoaded = true;
        session.regEmpPar.setText(layout::EMPRESAS::MONEDA, "Bs.");
        session.regEmpPar.setText(layout::EMPRESAS::NOMBRE_IMPUESTO, "IVA");
        floortest::addTable(*store, "01", "MESA 1", "2");
        for (const FileDef* def : {&layout::BLOQUEO::def, &layout::PEDIDOS_T::def, &layout::PEDIDOS_R::def,
                                   &layout::PRODUCTOS::def, &layout::GRUPOS::def, &layout::CONTORNOS_AS::def})
            (void)store->create(*def);
        lockRecord("01");
        Record counters(layout::CONSECUTIVOS::def);
        counters.setText(layout::CONSECUTIVOS::CLAVE, "01");
        counters.setNum(layout::CONSECUTIVOS::CONTADOR_DOCUMENTOS[0], Decimal(120, 0));
        floortest::put(*store, counters);
        request.table.code = "01";
        request.table.table->assign(read(layout::MESAS::def, "01")->bytes());
        request.waiter = "007";
    }
    ~ScreenFixture() { host.stop(); }

    void lockRecord(const std::string& table) {
        Record r(layout::BLOQUEO::def);
        r.setText(layout::BLOQUEO::MESA, table);
        floortest::put(*store, r);
    }

    // Calls the order screen with `request`; the screen when it waits for input.
    Form* open() {
        call = std::make_unique<testing::CallUnderTest<OrderCall>>(*this, request);
        return host.find("FRMPEDIDOS");
    }
    Form& screen() { return *host.find("FRMPEDIDOS"); }
    std::vector<std::string> opened() const { return standIns->names(); }

    std::unique_ptr<StandIns> standIns;
    OrderCall::Request request;
    std::unique_ptr<testing::CallUnderTest<OrderCall>> call;
};

// Groups 01 (class 0) and 02 (class 1); products 123, CAFE, SALSA (class 1)
// and QUESO (weighed).
inline void addMenu(Fixture& f) {
    f.load(R"({
      "GRUPOS": [{"CODIGO": "01", "NOMBRE": "PLATOS FUERTES", "TIPO": 0},
                 {"CODIGO": "02", "NOMBRE": "SALSAS", "TIPO": 1}],
      "PRODUCTOS": [
        {"CODIGO": "123", "NOMBRE": "PARRILLA", "GRUPO": "01", "TIPO-IVA": 1,
         "PRECIO1": "10.00", "PRECIO1-IVA": "11.60", "SIN-CONTROL-EXISTENCIA": 1},
        {"CODIGO": "CAFE", "NOMBRE": "CAFE", "GRUPO": "01", "TIPO-IVA": 1,
         "PRECIO1": "2.00", "PRECIO1-IVA": "2.32", "SIN-CONTROL-EXISTENCIA": 1},
        {"CODIGO": "SALSA", "NOMBRE": "SALSA", "GRUPO": "02", "TIPO-IVA": 1,
         "PRECIO1": "1.00", "PRECIO1-IVA": "1.16", "SIN-CONTROL-EXISTENCIA": 1},
        {"CODIGO": "QUESO", "NOMBRE": "QUESO", "GRUPO": "01", "TIPO-IVA": 1, "PESADO": 1,
         "PRECIO1": "5.00", "PRECIO1-IVA": "5.80", "SIN-CONTROL-EXISTENCIA": 1}],
      "TASASIVA": []})");
    f.session.regIvaPar.setNum(layout::TASASIVA::TASA_1, Decimal(1600, 2));
}

// Adds a product to the open order through the product box.
inline void enter(Fixture& f, const std::string& code) {
    f.host.type("txtProducto", code);
    f.host.key(keys::Enter);
}

} // namespace ludramek::screentest
