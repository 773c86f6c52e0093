// A day of cash box 01 (and a little of box 02) for the close's tests and
// benchmark: documents of every status with their lines, expenses, receivable
// payments, a cash count, audit records and the counters record.
#pragma once
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "forms/close/close_fields.h"
#include "forms/close/close_values.h"
#include "data/layouts/auditorias.h"
#include "data/layouts/conteodinero.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/gastos.h"
#include "forms/testing/fixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace ludramek::close_testing {

namespace T = layout::FACTURAS_T;
namespace R = layout::FACTURAS_R;

// A document: status, number (box + 8 digits), total; `lines` lines of it.
inline void document(testing::Fixture& f, char estado, const std::string& numero, long long totalCents,
                     int lines = 2, const std::string& usuario = "1111", int kind = 1, int tipoMesa = 1) {
    Record d(T::def);
    d.setText(T::ESTADO, std::string(1, estado));
    d.setText(T::DOCUMENTO, numero);
    d.setText(T::DOCUMENTO_2, numero);
    for (const Field* fld : {&T::FECHA, &T::FECHA_MESONERO, &T::FECHA_MESA, &T::FECHA_CLIENTE})
        d.setText(*fld, "20240305");
    const Decimal total = money(totalCents);
    const Decimal iva = Decimal(totalCents * 16 / 116, 2);
    d.setNum(T::SUBTOTAL, total - iva);
    d.setNum(T::MONTO_IVA, iva);
    d.setNum(T::TOTAL, total);
    d.setNum(T::TIPO_MESA, tipoMesa);
    d.setText(T::USUARIO, usuario);
    d.setNum(T::FACTOR_CAMBIO_1, money(3650));
    if (estado == 'C') {
        d.setNum(T::PAGO.TIPO[0], kind);
        d.setNum(T::PAGO.MONTO[0], total);
        d.setNum(T::TOTAL_PAGOS, total);
    }
    f.write(d);
    for (int i = 1; i <= lines; ++i) {
        Record l(R::def);
        l.setText(R::DOCUMENTO, numero);
        l.setNum(R::RENGLON, i);
        l.setText(R::PRODUCTO, "P" + std::to_string(i));
        l.setText(R::FECHA, "20240305");
        l.setNum(R::CANTIDAD, Decimal(1000, 3));
        f.write(l);
    }
}

inline void expense(testing::Fixture& f, const std::string& caja, const std::string& hora, long long cents,
                    const std::string& concepto) {
    namespace G = layout::GASTOS;
    Record g(layout::GASTOS::def);
    g.setText(G::ESTATUS, "0");
    g.setText(G::CAJA, caja);
    g.setText(G::HORA, hora);
    g.setText(G::CONCEPTO, concepto);
    g.setNum(G::MONTO, money(cents));
    g.setText(G::USUARIO, "MARIA GONZALEZ");
    f.write(g);
}

// A payment of a receivable received in cash (`cents`), `vueltoCents` of it
// given back as change.
inline void receivablePayment(testing::Fixture& f, const std::string& cliente, const std::string& caja,
                              const std::string& cierre, long long cents, long long vueltoCents = 0) {
    namespace CX = layout::CUENTASPORCOBRAR;
    Record m(layout::CUENTASPORCOBRAR::def);
    m.put(1, cliente);   // primary key: customer, document, time
    m.put(13, "00000001");
    m.put(21, "10000000");
    m.setText(CX::CAJA, caja);
    m.setText(CX::NUMERO_CIERRE, cierre);
    m.setText(CX::FECHA_6, "20240305");
    m.setNum(CX::PAGO_TIPO[0], 1);
    m.setNum(CX::PAGO_MONTO[0], money(cents));
    m.setNum(CX::TOTAL_RECIBIDO, money(cents));
    m.setNum(CX::VUELTO, money(vueltoCents));
    f.write(m);
}

inline void cashCount(testing::Fixture& f, const std::string& caja, long long efectivoCents) {
    namespace CD = layout::CONTEODINERO;
    Record c(layout::CONTEODINERO::def);
    c.setText(CD::CAJA, caja);
    c.setNum(CD::EFECTIVO, money(efectivoCents));
    c.setNum(CD::TOTAL, money(efectivoCents));
    f.write(c);
}

inline void audit(testing::Fixture& f, const std::string& caja, const std::string& hora, char estatus) {
    Record a(layout::AUDITORIAS::def);
    a.put(0, std::string(1, estatus));
    a.put(1, caja + "20240305" + hora + "1");
    f.write(a);
}

inline void counters(testing::Fixture& f, long long cierreCaja1) {
    namespace CO = layout::CONSECUTIVOS;
    Record c(CO::def);
    c.setText(CO::CLAVE, "01");
    c.setNum(CO::CONTADOR_CIERRE[0], cierreCaja1);
    c.setNum(CO::CONTADOR_CIERRE[1], 5);
    c.setNum(CO::CONTADOR_COMANDAS[0], 58);
    f.write(c);
}

// The fixture day: box 01 with a paid, a charged, a void and an unpaid
// document, two expenses (one an adjustment), a payment of a receivable and
// one already closed, a count and two audit records (one kept with "*");
// box 02 with one of each.
inline void closeDay(testing::Fixture& f) {
    document(f, 'C', "0100000001", 11600);
    document(f, 'P', "0100000002", 5800);
    document(f, 'A', "0100000003", 2320);
    document(f, ' ', "0100000004", 3480);
    document(f, 'C', "0200000001", 9999);
    expense(f, "01", "09300000", 1500, "HIELO");
    expense(f, "01", "10300000", -200, "AJUSTE HIELO");
    expense(f, "02", "09300000", 700, "PAN");
    receivablePayment(f, "J000000001  ", "01", "00000000", 4000);
    receivablePayment(f, "J000000002  ", "01", "00000011", 1000);
    receivablePayment(f, "J000000003  ", "02", "00000000", 3000);
    cashCount(f, "01", 14000);
    cashCount(f, "02", 9000);
    audit(f, "01", "09000000", ' ');
    audit(f, "01", "09100000", '*');
    audit(f, "02", "09000000", ' ');
    counters(f, 12);
}

// REG-07-PAR and the company record of the close's workstation.
inline void closeSession(testing::Fixture& f) {
    namespace C = layout::CAJAS;
    namespace E = layout::EMPRESAS;
    f.session.reg07Par.setText(C::CAJA, "01");
    f.session.reg07Par.setText(C::NOMBRE, "CAJA PRINCIPAL");
    f.session.reg07Par.setNum(C::CIERRE_BORRA_AUDITORIAS, 1);
    f.session.regEmpPar.setText(E::CODIGO, "1");
    f.session.regEmpPar.setText(E::NOMBRE, "RESTAURANTE EL FOGON DE PRUEBA, C.A.");
    f.session.regEmpPar.setText(E::ETIQUETA_RIF, "RIF:");
    f.session.regEmpPar.setText(E::RIF, "J-12345678-9");
    f.session.regEmpPar.setNum(E::FACTOR_DIVISA_1, money(3650));
    f.session.fechaSistema = "20240305";
}

// An installation holding the fixture day, with the close workstation's
// session: where every test of the close starts.
class CloseDayFixture : public testing::Fixture {
public:
    CloseDayFixture() {
        closeDay(*this);
        closeSession(*this);
    }

    // Box `caja`'s figures as the close screen computes them, read through
    // `through` (the installation's own store when null); throws when a read
    // failed.
    CloseValues values(const std::string& caja = "01", std::vector<std::string> userKeys = {},
                       Store* through = nullptr) {
        CloseValues v;
        const CloseInputs in{caja, &session.reg07Par, &session.regEmpPar, std::move(userKeys), 0};
        if (computeCloseValues(through ? *through : *store, in, v).failed())
            throw std::runtime_error("the values of box " + caja + " could not be read");
        return v;
    }
};

} // namespace ludramek::close_testing
