// A small installation for the printing forms' tests: a company, a cash box
// with its printer and templates, a table, a waiter and a customer, and
// helpers that write invoices, invoice lines, orders and order lines.
#pragma once
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "sales/print_lookups.h"
#include "app/calls/documents.h"
#include "data/testing/golden.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>


namespace ludramek::documents::testing {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace FR = layout::FACTURAS_R;
namespace FT = layout::FACTURAS_T;
namespace I = layout::IMPRESORAS;
namespace M = layout::MESAS;
namespace W = layout::MESONEROS;
namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

inline const std::filesystem::path kGolden = std::filesystem::path(LUDRAMEK_SOURCE) / "forms/documents/golden";

using ludramek::testing::readBytes;

// `text` byte for byte against golden file `name`.
inline void expectGolden(const std::string& text, const std::string& name) {
    EXPECT_TRUE(ludramek::testing::matchesGolden(kGolden / name, text));
}

inline Decimal dec(const char* text) { return *Decimal::parse(text); }

struct PrintingInstallation {
    ludramek::testing::Fixture fx;

    // `server`: the records on that PostgreSQL server ("" embedded).
    explicit PrintingInstallation(const std::string& server = "") : fx(server) {
        Session& s = fx.session;
        s.regUsrPar.setText(layout::USUARIOS::NOMBRE, "ANA CAJERA");
        s.regEmpPar.setText(E::CODIGO, "1");
        s.regEmpPar.setText(E::NOMBRE, "EL FOG\xD3N C.A.");
        s.regEmpPar.setText(E::RIF, "J-12345678-9");
        s.regEmpPar.setText(E::DIRECCION, "AV. PRINCIPAL");
        s.regEmpPar.setNum(E::FACTOR_DIVISA_1, dec("36.50"));
        s.regEmpPar.setNum(E::FACTOR_DIVISA_2, dec("40.05"));
        s.reg07Par.setNum(C::CAJA, 1);
        s.reg07Par.setNum(C::OPCION_163, 1);
        s.reg07Par.setText(C::FORMATO, "11");
        s.fechaSistema = "20241231";
        box(1, 1);
        box(11, 1);
        printer(1, "PRINT /D:LPT1", "<NINGUNA>");
        table("M1", "MESA UNO", 1);
        Record waiter(W::def);
        waiter.setNum(W::CODIGO, 2);
        waiter.setText(W::NOMBRE, "JOS\xC9");
        fx.write(waiter);
        Record customer(layout::CLIENTES::def);
        customer.setText(layout::CLIENTES::RIF, "V-11111111");
        customer.setText(layout::CLIENTES::NOMBRE, "PEDRO @001A05 |001 P\xC9REZ");
        customer.setText(documents::customer::CEDULA, "11111111");
        customer.setText(documents::customer::DIRECCION, "CALLE 1");
        fx.write(customer);
        templates("01");
        templates("11");
    }

    // Calls the printing form `program` with `request`, answering
    // `messages` boxes with OK; it must close by itself with no box left open.
    template <Call K>
    void call(const std::string& program, const typename K::Request& request, int messages = 0) {
        for (int i = 0; i < messages; ++i) fx.host.answerNext(MsgAnswer::Ok);
        ludramek::testing::CallUnderTest<K>(fx, request, program);
        if (const Message* m = fx.host.pendingMessage()) ADD_FAILURE() << "message left open: " << m->text;
        EXPECT_TRUE(fx.host.openForms().empty());
    }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> out;
        for (const Message& m : fx.host.messages) out.push_back(m.text);
        return out;
    }

    Record& box(int code, int printerCode) {
        Record b(C::def);
        b.setNum(C::CAJA, code);
        b.setText(C::ESTATUS, "0");
        b.setNum(C::IMPRIME_DOCUMENTOS, 1);
        b.setNum(C::IMPRESORA, printerCode);
        b.setNum(C::LINEAS_ENCABEZADO, 3);
        b.setNum(C::LINEAS_RENGLONES, 2);
        b.setNum(C::LINEAS_PIE, 4);
        b.setNum(C::COPIAS, 1);
        fx.write(b);
        boxes[code] = b;
        return boxes[code];
    }
    void rewriteBox(int code) { fx.write(boxes[code]); }

    void printer(int code, const std::string& command, const std::string& model) {
        Record p(I::def);
        p.setNum(I::IMPRESORA, code);
        p.setText(I::ESTATUS, "0");
        p.setText(I::COMANDO, command);
        p.setText(I::MODELO, model);
        p.setText(I::SECUENCIA[0], "027 033 016");
        fx.write(p);
    }

    void table(const std::string& code, const std::string& description, int copies) {
        Record t(M::def);
        t.setText(M::CODIGO, code);
        t.setText(M::DESCRIPCION, description);
        t.setNum(M::COPIAS, copies);
        fx.write(t);
    }

    // The templates of set `code`: a header of three lines (the second ends
    // in printer sequence 1), an item block of two lines, a footer of four.
    void templates(const std::string& code) {
        fx.writeFile("DATA\\ENCABEZAD" + code + ".TXT",
                     "@004\r\nDOC @011A11 MESA @006A10|001X\r\nFECHA @002A10 @035A08 @008A08\r\n");
        fx.writeFile("DATA\\RENGLONES" + code + ".TXT", "@104N05 @103A24@108N12\r\n @102A10 @101\r\n");
        fx.writeFile("DATA\\PIEPAGINA" + code + ".TXT",
                     "TOTAL @033N12 CLIENTE @051A24\r\n@090A15@085A17\r\n@091A15@086A17\r\n"
                     "D1 @049N10 D2 @013N10 IGTF @022N10 @023N08\r\n");
    }

    std::map<int, Record> boxes;
};

} // namespace ludramek::documents::testing
