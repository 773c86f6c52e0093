// The close report of the fixture day, byte for byte, and the figures it
// prints (the computation of the box's values).
#include "forms/close/close_report.h"
#include "data/layouts/login.h"
#include "data/testing/golden.h"
#include "data/text1252.h"
#include "data/layouts/tiposmesa.h"
#include "data/layouts/usuarios.h"
#include "forms/close/testing/close_day.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace close_testing;
namespace fs = std::filesystem;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;

const fs::path kGolden = fs::path(LUDRAMEK_SOURCE) / "forms/close/golden";
using ludramek::testing::readBytes;

class CloseReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A paid document in foreign currency 1, and one that says it was
        // paid in currency with no exchange factor.
        document(*f.store, 'C', "0100000005", 10000, 1, "3333", 7, 2);
        document(*f.store, 'C', "0100000006", 500, 1, "3333", 7, 0);
        Record noFactor = *f.read(T::def, "0100000006");
        noFactor.setNum(T::FACTOR_CAMBIO_1, 0);
        f.write(noFactor);
        Record& reg07 = f.session.reg07Par;
        for (const Field* sw : {&C::CIERRE_TIPOS_MESA, &C::CIERRE_VENTAS_USUARIOS, &C::CIERRE_CONSECUTIVO_COMANDAS,
                                &C::CIERRE_ENTRADAS_SALIDAS, &C::OPCION_CIERRE_290})
            reg07.setNum(*sw, 1);
        f.load(R"({"TIPOSMESA": [{"ESTADO": " ", "CODIGO": "1", "NOMBRE": "SALON PRINCIPAL RESTAURANTE"},
                                 {"ESTADO": "*", "CODIGO": "2", "NOMBRE": "TERRAZA"}],
                   "LOGIN": [{"FECHA": "20240305", "HORA": "09050000", "TIPO": "ENTRADA", "USUARIO": "MARIA GONZALEZ RODRIGUEZ"},
                             {"FECHA": "20240305", "HORA": "17300000", "TIPO": "SALIDA", "USUARIO": "MARIA GONZALEZ RODRIGUEZ"},
                             {"FECHA": "20240306", "HORA": "08000000", "TIPO": "ENTRADA", "USUARIO": "MAÑANA"}]})");
    }

    CloseValues values() { return f.values("01", {padRight("1111", 12), padRight("3333", 12)}); }

    std::string report(const CloseValues& v, const char* tipo) {
        CloseReportInput in{&v, &f.session.regEmpPar, &f.session.reg07Par, padRight(tipo, 20), "00000012",
                            "20240305", "13452207", {"MARIA GONZALEZ", "CARMEN PEREZ DE LA TORRE"}, {}, {}};
        in.printerNames[0] = "COCINA";
        in.printerNames[2] = "BARRA";
        in.kitchenCounters = {58, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 100001};
        const fs::path file = f.dir / "CI.TXT";
        EXPECT_TRUE(writeCloseReport(*f.store, in, openName(file)));
        return readBytes(file);
    }

    CloseDayFixture f;
};

TEST_F(CloseReportTest, TheFiguresOfTheBox) {
    const CloseValues v = values();
    EXPECT_EQ(v.efectivo, money(15600));        // 116.00 paid in cash + 40.00 of a receivable
    EXPECT_EQ(v.divisa1, money(10500));
    EXPECT_EQ(v.divisa1Moneda, money(274));     // 100.00 / 36.50 = 2.739 -> 2.74; no factor adds nothing
    EXPECT_EQ(v.gastos, money(1300));           // 15.00 less an adjustment of 2.00
    EXPECT_EQ(v.computador, money(15600 + 10500 - 1300));
    EXPECT_EQ(v.difEfectivo, money(-1600));     // a shortage
    EXPECT_EQ(v.anulados.count, 1);
    EXPECT_EQ(v.noCobrados.amount, money(3480));
    EXPECT_EQ(v.cxcCobradas.count, 1);
    EXPECT_EQ(v.ventasUsuario, (std::vector<Decimal>{money(11600), money(10500)}));
    EXPECT_EQ(v.tiposMesa[0].documentos, money(100));
    EXPECT_EQ(v.movable.documentos.size(), 5u);   // every status but unpaid
    EXPECT_EQ(v.movable.auditorias.size(), 1u);   // not the one kept with "*"
}

// A debt of 60,00 paid with 100,00 in cash and 40,00 given back leaves 60,00
// more in the drawer: the box's cash, its total and its difference grow by
// 60,00, on the screen's figures and in the printed report alike.
TEST_F(CloseReportTest, TheChangeOfAReceivablePaymentIsNotCash) {
    receivablePayment(*f.store, "J000000004  ", "01", "00000000", 10000, 4000);
    const CloseValues v = values();
    EXPECT_EQ(v.efectivo.toString(), "216.00");        // 156.00 + 60.00
    EXPECT_EQ(v.computador.toString(), "308.00");      // 248.00 + 60.00
    EXPECT_EQ(v.difEfectivo.toString(), "-76.00");     // 140.00 counted
    EXPECT_EQ(v.cxcCobradas.amount.toString(), "140.00");   // what the customers handed over
    const std::string printed = report(v, "CORTE X");
    for (const char* line : {"  EFECTIVO COMPUTADOR.:             216.00\r\n",
                             "  TOTAL COMPUTADOR....:             308.00\r\n",
                             "  EFECTIVO DIFERENCIA.:             -76.00\r\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line;
}

// A document marked "*" counts as missing: a paid one changes no figure.
TEST_F(CloseReportTest, ARemovedDocumentChangesNoFigure) {
    const std::string without = report(values(), "REPORTE Z");
    document(*f.store, 'C', "0100000009", 25000, 1, "1111", 7);
    Record removed = *f.read(T::def, "0100000009");
    removed.setText(T::ESTADO, "*");
    f.write(removed);
    EXPECT_EQ(report(values(), "REPORTE Z"), without);
}

TEST_F(CloseReportTest, TheClientsWaitersShareAndItsLimit) {
    f.session.regEmpPar.setText(E::NOMBRE, "POSADA LAS QUEBRAS, C.A.");
    Record d = *f.read(T::def, "0100000001");
    d.setNum(T::MONTO_PORCENTAJE, money(1000));
    f.write(d);
    for (auto [percent, expected] : {std::pair{25, money(750)}, {100, money(0)}, {150, money(0)}}) {
        CloseValues v;
        ASSERT_FALSE(computeCloseValues(*f.store, {"01", &f.session.reg07Par, &f.session.regEmpPar, {}, percent}, v)
                         .failed());
        EXPECT_EQ(v.resumenMesoneros, expected) << percent;
    }
}

TEST_F(CloseReportTest, XAndZReportsAsPrinted) {
    const CloseValues v = values();
    const std::string x = report(v, "CORTE X");
    EXPECT_TRUE(ludramek::testing::matchesGolden(kGolden / "CI-CORTE-X.TXT", x));
    // The Z report differs only in its title line, which carries the close number.
    std::string z = report(v, "CORTE Z");
    const std::string title = "  CORTE Z 00000012                        \r\n";
    const size_t at = z.find(title);
    ASSERT_NE(at, std::string::npos);
    z.replace(at, title.size(), "  CORTE X                                 \r\n");
    EXPECT_EQ(z, x);
}

// Names come from records another program may have written: a control byte
// in one prints as a blank and never reaches the printer.
TEST_F(CloseReportTest, ControlBytesInPrintedNamesPrintAsBlanks) {
    f.session.regEmpPar.setText(E::NOMBRE, "POSADA\x1b@LAS QUEBRAS");
    const CloseValues v = values();
    CloseReportInput in{&v, &f.session.regEmpPar, &f.session.reg07Par, padRight("CORTE X", 20), "00000012",
                        "20240305", "13452207", {"MARIA\x0cGONZALEZ", "CARMEN\x07PEREZ"}, {}, {}};
    in.printerNames[0] = "COC\x1bINA";
    in.kitchenCounters[0] = 5;
    const fs::path file = f.dir / "CI.TXT";
    ASSERT_TRUE(writeCloseReport(*f.store, in, openName(file)));
    const std::string bytes = readBytes(file);
    for (const std::string_view name : {"POSADA @LAS QUEBRAS", "MARIA GONZALEZ", "CARMEN PEREZ", "COC INA"})
        EXPECT_NE(bytes.find(name), std::string::npos) << name;
    for (const char c : bytes) {
        if (c != '\r' && c != '\n') {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20u);
        }
    }
}

TEST_F(CloseReportTest, AReportThatCannotBeWrittenSaysSo) {
    const CloseValues v = values();
    CloseReportInput in{&v, &f.session.regEmpPar, &f.session.reg07Par, padRight("CORTE X", 20), "00000012",
                        "20240305", "13452207", {}, {}, {}};
    EXPECT_FALSE(writeCloseReport(*f.store, in, openName(f.dir / "NO-EXISTE" / "CI.TXT")));
    EXPECT_EQ(closeReportName("00000012"), "REPORTES\\CI-00000012.TXT");
}

} // namespace
} // namespace ludramek
