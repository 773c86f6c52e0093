// The order screen's tests: a logged-in cash box 01 on 2024-03-05 with table
// "01" (area 2), its lock record, the counters record, and stand-ins for
// every screen the order screen opens. open() starts the order screen on
// MESA-LECTURA and returns it waiting for input (or nullptr once closed).
#pragma once
#include "data/layouts/bloqueo.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "forms/tables/floor_test_records.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <map>
#include <memory>
#include <string>

namespace ludramek::ordertest {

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

struct OrderFixture : Fixture {
    explicit OrderFixture(std::map<std::string, StandIns::Answer> given = {})
        : standIns(std::make_unique<StandIns>(answers(std::move(given)))) {
        floortest::loggedIn(session);
        session.empresaLoaded = true;
        session.regEmpPar.setText(layout::EMPRESAS::MONEDA, "Bs.");
        session.regEmpPar.setText(layout::EMPRESAS::NOMBRE_IMPUESTO, "IVA");
        floortest::addTable(*store, "01", "MESA 1", "2");
        store->create(layout::BLOQUEO::def);
        lockRecord("01");
        Record counters(layout::CONSECUTIVOS::def);
        counters.setText(layout::CONSECUTIVOS::CLAVE, "01");
        counters.setNum(layout::CONSECUTIVOS::CONTADOR_DOCUMENTOS[0], Decimal(120, 0));
        floortest::put(*store, counters);
        session.mesaLectura = padRight("01", 20);
        session.mesoneroLectura = "007";
        session.reg08Par.assign(read(layout::MESAS::def, "01")->bytes());
    }
    ~OrderFixture() { host.stop(); }

    void lockRecord(const std::string& table) {
        Record r(layout::BLOQUEO::def);
        r.setText(layout::BLOQUEO::MESA, table);
        floortest::put(*store, r);
    }

    // Opens the order screen; the screen when it waits for input.
    Form* open() {
        host.start([this] { rt.openForm("FRMPEDIDOS"); });
        return host.find("FRMPEDIDOS");
    }
    Form& screen() { return *host.find("FRMPEDIDOS"); }
    std::vector<std::string> opened() const { return standIns->names(); }

    std::unique_ptr<StandIns> standIns;
};

} // namespace ludramek::ordertest
