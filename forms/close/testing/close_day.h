// The close's fixture day (sales/testing/close_day.h) in a form test's
// installation, with the close workstation's session: where every test of
// the close screen and its report starts.
#pragma once
#include "data/layouts/usuarios.h"
#include "forms/testing/fixture.h"
#include "sales/testing/close_day.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ludramek::close_testing {

// REG-07-PAR and the company record of the close's workstation.
inline void closeSession(testing::Fixture& f) {
    closeStation(f.session.reg07Par, f.session.regEmpPar);
    f.session.fechaSistema = "20240305";
}

class CloseDayFixture : public testing::Fixture {
public:
    // On the PostgreSQL server of `server` when given.
    explicit CloseDayFixture(const std::string& server = "") : testing::Fixture(server) {
        closeDay(*store);
        closeSession(*this);
    }

    // Box `caja`'s figures as the close screen computes them; throws when a
    // read failed.
    CloseValues values(const std::string& caja = "01", std::vector<std::string> userKeys = {}) {
        return closeValuesOf(*store, session.reg07Par, session.regEmpPar, caja, std::move(userKeys));
    }
};

// The fixture day at the close screen: boxes 01 and 02 (a third deactivated)
// with their fiscal printers 001 and 003, box 01's report printer 002, and
// the supervisor who closes any box and sees its amounts.
class CloseScreenDay : public CloseDayFixture {
public:
    explicit CloseScreenDay(const std::string& server = "") : CloseDayFixture(server) {
        namespace C = layout::CAJAS;
        namespace U = layout::USUARIOS;
        load(R"({"CAJAS": [{"CAJA": "01", "NOMBRE": "CAJA PRINCIPAL", "SERIE": "01", "IMPRESORA": "001", "IMPRESORA-CIERRE": "002"},
                             {"CAJA": "02", "NOMBRE": "CAJA RAPIDA", "SERIE": "02", "IMPRESORA": "003"},
                             {"ESTATUS": "1", "CAJA": "03", "NOMBRE": "CAJA VIEJA"}],
                   "IMPRESORAS": [{"IMPRESORA": "001", "NOMBRE": "FISCAL CAJA 1", "MODELO": "BIXOLON 350"},
                                  {"IMPRESORA": "002", "NOMBRE": "REPORTES", "COMANDO": "IMPRIMIR.BAT EPSON", "MODELO": "<NINGUNA>"},
                                  {"IMPRESORA": "003", "NOMBRE": "FISCAL CAJA 2", "MODELO": "EPSON"}],
                   "USUARIOS": [{"CLAVE": "1111", "NOMBRE": "MARIA GONZALEZ"}, {"CLAVE": "3333", "NOMBRE": "CARMEN PEREZ"}]})");
        session.reg07Par.setNum(C::CIERRE_CON_PENDIENTES, 1);
        session.reg07Par.setNum(C::OPCION_208, 1);
        session.regUsrPar.setText(U::NOMBRE, "CARMEN PEREZ");
        session.regUsrPar.setNum(U::TODAS_LAS_CAJAS, 1);
        session.regUsrPar.setNum(U::VE_MONTOS_CIERRE, 1);
        std::filesystem::create_directories(dir / "REPORTES");
    }
};

} // namespace ludramek::close_testing
