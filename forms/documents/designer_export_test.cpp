// The designer export: the variable file against its golden file, and the
// refusals with their messages.
#include "forms/testing/documents.h"

namespace ludramek::documents {
namespace {

using namespace testing;

// The first two digits are the cash box and the other eight the number, so 0100001234 becomes
// 01-00001234 in the output name.
constexpr const char* kDocument = "0100001234";
constexpr const char* kOutput = "DOCUMENTOS/01-00001234.VRB";

// Every test starts from one stored document of three lines and a request to print it, both made
// in the constructor, so a test changes just what it is about. It relies on box 1 and printer 001
// of the installation.
class DesignerExportTest : public ::testing::Test {
public:
    PrintingInstallation in;
    ludramek::testing::Fixture& fx = in.fx;

    DesignerExportTest() {
        fx.session.regEmpPar.setNum(E::AJUSTE_REFERENCIAL, dec("0"));
        Record h(FT::def);
        h.setText(FT::DOCUMENTO, kDocument);
        h.setNum(FT::FECHA, 20241231);
        h.setText(FT::MESA, "M1");
        h.setNum(FT::MESONERO, 9);   // no such waiter
        h.setText(FT::RIF_CLIENTE, "V-11111111");
        h.setNum(FT::SUBTOTAL, dec("1234.50"));
        h.setNum(FT::TOTAL, dec("100.00"));
        h.setNum(FT::FACTOR_CAMBIO_1, dec("6.00"));
        h.setNum(FT::PORCENTAJE_SERVICIO, 10);
        fx.write(h);
        const struct {
            int n;
            const char* product;
            const char* quantity;
            const char* price;
            int mark;
        } lines[] = {{1, "CAFE", "2.125", "10.00", 0}, {2, "ARROZ", "1.000", "0.00", 1}, {3, "AGUA", "1.000", "0.00", 0}};
        // The lines try the price cases: CAFE costs 10.00 by 2.125, giving 21.25, while ARROZ and
        // AGUA both cost zero and ARROZ alone carries the mark.
        for (const auto& l : lines) {
            Record r(FR::def);
            r.setText(FR::DOCUMENTO, kDocument);
            r.setNum(FR::RENGLON, l.n);
            r.setText(FR::PRODUCTO, l.product);
            // The line break and the text shaped like a PRINT command sit inside the description,
            // so the golden file also settles how the export writes such characters.
            r.setText(FR::DESCRIPCION, std::string(l.product) + "\r\n<PRINT 'X'>");
            r.setNum(FR::CANTIDAD, dec(l.quantity));
            r.setNum(FR::PRECIO, dec(l.price));
            r.setNum(FR::SUBTOTAL, (dec(l.price) * dec(l.quantity)).truncated(2));
            r.setNum(FR::MARCA_GRUPO, l.mark);
            fx.write(r);
        }
        fx.session.reg07Par.setNum(C::OPCION_163, 0);
        request.printer = *fx.read(I::def, "001");
    }
    // kDocument in its own cash box's format, to printer 001.
    DocumentPrintCall::Request request{.document = kDocument};
};

TEST_F(DesignerExportTest, WritesTheVariablesAndStartsTheDesigner) {
    in.call<DocumentPrintCall>("FRMIMPRIMIRDISENADOR", request);
    EXPECT_TRUE(in.messageTexts().empty());
    expectGolden(readBytes(fx.dir / kOutput), "disenador.vrb");
    // The command carries the path with a backslash, while kOutput uses a slash to reach the same
    // file on disk.
    EXPECT_EQ(fx.commands.lines, (std::vector<std::string>{"PRINT /D:LPT1 DOCUMENTOS\\01-00001234.VRB"}));
}

TEST_F(DesignerExportTest, RefusesWithItsMessages) {
    struct Case {
        const char* what;
        std::function<void(DesignerExportTest&)> setup;
        std::string message;
        bool written;
    };
    // Each case spoils one thing. The last alone expects a file, since the missing command comes
    // to light after the variables are written.
    const std::vector<Case> cases{
        {"kind N without cash box 09", [](DesignerExportTest& t) { t.request.format = DocumentPrintCall::DocumentFormat::CashBox09; }, "Caja no existe!", false},
        {"the current table prints none", [](DesignerExportTest& t) { t.request.table->setNum(M::NO_IMPRIME_DOCUMENTO, 1); },
         "Mesa tiene en configuración no imprime documento!", false},
        {"no such document", [](DesignerExportTest& t) { t.request.document = "0100009999"; }, "Documento no existe!", false},
        {"no copies", [](DesignerExportTest& t) { t.in.boxes[1].setNum(C::COPIAS, 0); t.in.rewriteBox(1); },
         "Nro. de copias es Cero (0)!", false},
        {"no printer command", [](DesignerExportTest& t) { t.request.printer->setText(I::COMANDO, ""); },
         "Comandos de impresora inválidos!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerExportTest* t = this;
        // A file left by an earlier run would make the check on existence below meaningless.
        std::filesystem::remove(fx.dir / kOutput);
        fx.host.messages.clear();
        // A new request drops the format, table, document or printer changed by the case before.
        // Box 1 is set up again too, because the copies case leaves it at zero.
        request = {.document = kDocument, .printer = *fx.read(I::def, "001")};
        in.box(1, 1);
        c.setup(*t);
        in.call<DocumentPrintCall>("FRMIMPRIMIRDISENADOR", request, 1);
        EXPECT_EQ(in.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(std::filesystem::exists(fx.dir / kOutput), c.written);
        EXPECT_TRUE(fx.commands.lines.empty());
    }
}

} // namespace
} // namespace ludramek::documents
