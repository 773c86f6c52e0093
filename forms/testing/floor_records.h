// Records for the table screen's tests: tables, areas, orders, order lines,
// invoices, waiters and customers, written straight into a fixture's store.
#pragma once
#include "data/layouts/ambientes.h"
#include "data/layouts/clientes.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/store.h"
#include "data/text1252.h"
#include <functional>
#include <stdexcept>
#include <string>

namespace ludramek::floortest {

namespace M = layout::MESAS;

// Writes a record through its own connection (creating the file when needed).
inline void put(Store& store, const Record& rec) {
    auto file = store.connect(rec.def());
    file->open(OpenMode::InputOutput);
    // A first open that fails is taken to mean the file is missing: it is created from the
    // record's own layout and opened again, so tests need not create files beforehand.
    if (!file->ok()) {
        if (!store.create(rec.def())) throw std::runtime_error("cannot create " + rec.def().name);
        file->open(OpenMode::InputOutput);
    }
    file->write(rec);
    // A key already on file turns the write into a rewrite, so adding the same record twice leaves
    // the later one and a test can change a record by putting it again.
    if (file->invalidKey()) file->rewrite(rec);
    file->close();
}

// Only builds the record; nothing is stored until it goes to put.
inline Record table(const std::string& code, const std::string& description, const std::string& area = "1") {
    Record r(M::def);
    r.setText(M::CODIGO, code);
    r.setText(M::DESCRIPCION, description);
    r.setText(M::AMBIENTE, area);
    r.setNum(M::ESTADO, 0);
    return r;
}

inline void addTable(Store& store, const std::string& code, const std::string& description,
                     const std::string& area = "1", const std::function<void(Record&)>& tweak = {}) {
    Record r = table(code, description, area);
    // Runs after the defaults and before the write, so it can override them or set further fields.
    // The default is an empty function, which would throw if called.
    if (tweak) tweak(r);
    put(store, r);
}

inline void addArea(Store& store, const std::string& code, const std::string& name, int mark = 0,
                    int state = 0) {
    namespace A = layout::AMBIENTES;
    Record r(A::def);
    r.setText(A::CODIGO, code);
    r.setText(A::NOMBRE, name);
    r.setNum(A::MARCA, mark);
    r.setNum(A::ESTADO, state);
    put(store, r);
}

// Writes the header alone. The total is the caller's figure and is not worked out from lines added
// with addLine.
inline void addOrder(Store& store, const std::string& tableCode, long long cents,
                     const std::string& waiter = "001", const std::string& customer = "",
                     const std::string& preBill = "N") {
    namespace PT = layout::PEDIDOS_T;
    Record r(PT::def);
    r.setText(PT::MESA, tableCode);
    r.setText(PT::MESONERO, waiter);
    // Two decimals: 1250 cents is stored as 12.50.
    r.setNum(PT::TOTAL, Decimal(cents, 2));
    r.setText(PT::RIF_CLIENTE, customer);
    r.setText(PT::PRECUENTA_IMPRESA, preBill);
    put(store, r);
}

// Leaves the order's header as it is and does not ask for one, so a test can have lines without an
// order, or a total that differs from its lines.
inline void addLine(Store& store, const std::string& tableCode, const std::string& time,
                    const std::string& description) {
    namespace PR = layout::PEDIDOS_R;
    Record r(PR::def);
    r.setText(PR::MESA, tableCode);
    r.setText(PR::HORA_RENGLON, time);
    r.setText(PR::DESCRIPCION, description);
    put(store, r);
}

// status " " is unpaid, "C" paid, "P" charged to an account, "A" void.
inline void addInvoice(Store& store, const std::string& document, const std::string& tableCode,
                       const std::string& date, const std::string& status = " ") {
    namespace FT = layout::FACTURAS_T;
    // No amount is set; a test that needs one must put its own record.
    Record r(FT::def);
    r.setText(FT::ESTADO, status);
    r.setText(FT::DOCUMENTO, document);
    r.setText(FT::MESA, tableCode);
    r.setText(FT::FECHA_MESA, date);
    put(store, r);
}

inline void addWaiter(Store& store, const std::string& code, const std::string& name,
                      const std::string& key = "") {
    namespace MS = layout::MESONEROS;
    Record r(MS::def);
    // Fixed for each waiter added here; another state needs a record put directly.
    r.setText(MS::ESTADO, "0");
    r.setText(MS::CODIGO, code);
    r.setText(MS::NOMBRE, name);
    r.setText(MS::CLAVE, key);
    put(store, r);
}

inline void addCustomer(Store& store, const std::string& rif, const std::string& name) {
    namespace CL = layout::CLIENTES;
    Record r(CL::def);
    r.setText(CL::RIF, rif);
    r.setText(CL::NOMBRE, name);
    put(store, r);
}

// A seat sub-table code: the table's code with "S" and the seat digit in
// positions 5 and 6.
inline std::string seat(const std::string& tableCode, int n) {
    std::string code = tableCode;
    // Pads or cuts the code to four characters so that the "S" lands in position 5: "12" with seat
    // 3 gives "12", two spaces, then "S3". `n` must be a single digit, since 10 would make the
    // code seven characters long.
    code.resize(4, ' ');
    return code + "S" + std::to_string(n);
}

} // namespace ludramek::floortest

#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/usuarios.h"

namespace ludramek::floortest {

// A user logged in at cash box 01 (cash-box waiter 005) with every right the
// table screen tests, on 2024-03-05.
inline void loggedIn(Session& s) {
    namespace U = layout::USUARIOS;
    namespace C = layout::CAJAS;
    // The session's records are not cleared first: fields not set here keep what they held, so
    // start from a fresh session.
    s.regUsrPar.setText(U::CLAVE, "1234");
    s.regUsrPar.setText(U::NOMBRE, "ANA");
    s.regUsrPar.setText(U::CAJA, "01");
    s.regUsrPar.setText(U::MESA_ASIGNADA, "0000");
    // Rights are listed by address and each is set to 1. A screen that tests a further right needs
    // it added to this list.
    for (const Field* right : {&U::CANCELAR_DOCUMENTOS, &U::SALIR_PEDIDO, &U::OPCIONES, &U::ABRIR_CAJA,
                               &U::BOTON_INFORMACION, &U::REABRIR_MESA})
        s.regUsrPar.setNum(*right, 1);
    // The same box as the user's CAJA above; change both together.
    s.reg07Par.setText(C::CAJA, "01");
    s.reg07Par.setText(C::MESONERO, "005");
    // Year, month and day as digits, the same day as the fixture's fixed clock; moving one without
    // the other would leave the session and the clock on different days.
    s.fechaSistema = "20240305";
}

} // namespace ludramek::floortest
