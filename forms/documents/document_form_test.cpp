// The non-fiscal document and its history reprint: whole printouts against
// golden files, the refusals with their messages, and the printer cases.
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "forms/documents/document_fields.h"
#include "forms/testing/documents.h"

namespace ludramek::documents {
namespace {

using namespace testing;

constexpr const char* kDocument = "0100001234";
constexpr const char* kOutput = "DOCUMENTOS/01-00001234.TXT";

class DocumentFormTest : public ::testing::Test {
public:
    PrintingInstallation in;
    ludramek::testing::Fixture& fx = in.fx;

    // Invoice 01-00001234 of table M1: two paid entries (cash, and a cheque
    // with IGTF), a customer, and three lines (the third a free side of a
    // marked group).
    void invoice(const FileDef& header = FT::def, const FileDef& lines = FR::def) {
        Record h(header);
        h.setText(FT::DOCUMENTO, kDocument);
        h.setText(FT::ESTADO, "C");
        h.setNum(FT::FECHA, 20241231);
        h.setNum(FT::HORA, 20153099);
        h.setText(FT::MESA, "M1");
        h.setNum(FT::MESONERO, 2);
        h.setText(FT::RIF_CLIENTE, "V-11111111");
        h.setNum(FT::SUBTOTAL, dec("100.00"));
        h.setNum(FT::MONTO_PORCENTAJE, dec("10.00"));
        h.setNum(FT::MONTO_IVA, dec("16.00"));
        h.setNum(FT::TOTAL, dec("126.00"));
        h.setNum(FT::FACTOR_CAMBIO_1, dec("3.00"));
        h.setNum(FT::FACTOR_CAMBIO_2, dec("300.00"));
        h.setNum(FT::PORCENTAJE_SERVICIO, 10);
        h.setNum(FT::TOTAL_PAGOS, dec("126.00"));
        h.setNum(FT::PAGO.TIPO[0], 1);
        h.setNum(FT::PAGO.MONTO[0], dec("100.00"));
        h.setNum(FT::PAGO.TIPO[1], 2);
        h.setNum(FT::PAGO.MONTO[1], dec("26.00"));
        h.setNum(FT::PAGO.PORCENTAJE_IGTF[1], dec("3.00"));
        h.setNum(FT::PAGO.MONTO_IGTF[1], dec("0.78"));
        fx.write(h);
        line(lines, 1, "CAFE", "CAF\xC9 CON LECHE", "2.000", "10.00", "16.00", 0);
        line(lines, 2, "PABELLON", "PABELL\xD3N", "1.500", "40.00", "0.00", 0);
        line(lines, 3, "ARROZ", "ARROZ (CONTORNO)", "1.000", "0.00", "0.00", 1);
    }
    void line(const FileDef& def, int n, const char* product, const char* description, const char* quantity,
              const char* price, const char* rate, int mark) {
        Record r(def);
        r.setText(FR::DOCUMENTO, kDocument);
        r.setNum(FR::RENGLON, n);
        r.setText(FR::PRODUCTO, product);
        r.setText(FR::DESCRIPCION, description);
        r.setNum(FR::CANTIDAD, dec(quantity));
        r.setNum(FR::PRECIO, dec(price));
        r.setNum(FR::SUBTOTAL, (dec(price) * dec(quantity)).truncated(2));
        const Decimal withVat = (dec(price) + dec(price) * dec(rate) * Decimal(1, 2)).truncated(2);
        r.setNum(FR::PRECIO_IVA, withVat);
        r.setNum(FR::TASA_IVA, dec(rate));
        r.setNum(FR::MARCA_GRUPO, mark);
        r.setNum(FR::NUMERO_PRECIO, 1);
        fx.write(r);
    }

    // Prints kDocument at `table`: kind "9" in the station's format 9, else
    // in its own cash box's.
    void print(const char* program, const char* kind = "1", int messages = 0) {
        using F = DocumentPrintCall::DocumentFormat;
        in.call<DocumentPrintCall>(
            program, {.document = kDocument, .format = std::string(kind) == "9" ? F::Format9 : F::OwnBox, .table = table},
            messages);
    }
    Record table{M::def};   // the table the document is printed for
    std::string output() { return readBytes(fx.dir / kOutput); }
    std::vector<std::string> texts() const { return in.messageTexts(); }
};

// The document and the history reprint print the same invoice with one set
// of templates; the rows differ where their fields and footers differ.
TEST_F(DocumentFormTest, PrintsTheDocumentAndItsHistoryReprintByTheirRows) {
    struct Case {
        const char* program;
        const FileDef& header;
        const FileDef& lines;
        const char* golden;
    };
    for (const Case& c : {Case{"FRMIMPRIMIRDOCUMENTO", FT::def, FR::def, "documento.txt"},
                          Case{"frmImprimirDocumentoH", layout::HISTORICO_T::def, layout::HISTORICO_R::def,
                               "documento-historico.txt"}}) {
        SCOPED_TRACE(c.program);
        fx.commands.lines.clear();
        invoice(c.header, c.lines);
        in.table("M1", "MESA UNO", 2);
        fx.session.reg07Par.setNum(C::OPCION_163, 0);
        print(c.program);
        expectGolden(output(), c.golden);
        EXPECT_EQ(fx.commands.lines, (std::vector<std::string>{"PRINT /D:LPT1 DOCUMENTOS\\01-00001234.TXT"}));
        EXPECT_TRUE(texts().empty());
    }
}

// Each document starts from a blank field table: the customer of the
// document printed before does not reach the next one.
TEST_F(DocumentFormTest, NothingOfTheDocumentBeforePrints) {
    invoice();
    print("FRMIMPRIMIRDOCUMENTO");
    EXPECT_NE(output().find("CLIENTE PEDRO"), std::string::npos);
    auto h = *fx.read(FT::def, kDocument);
    h.setText(FT::RIF_CLIENTE, "V-99999999");
    fx.write(h);
    print("FRMIMPRIMIRDOCUMENTO");
    EXPECT_EQ(output().find("PEDRO"), std::string::npos);
    EXPECT_NE(output().find("CLIENTE\r\n"), std::string::npos);
}

// The history reprint holds the fields of 50 items: a 51st is refused
// before anything is written, never printed with another item's fields.
TEST_F(DocumentFormTest, AHistoryReprintBeyondItsFieldTableIsRefused) {
    invoice(layout::HISTORICO_T::def, layout::HISTORICO_R::def);
    in.boxes[1].setNum(C::LINEAS_RENGLONES, 1);
    in.rewriteBox(1);
    for (int n = 4; n <= 51; ++n) line(layout::HISTORICO_R::def, n, "CAFE", "CAF\xC9", "1.000", "1.00", "0.00", 0);
    print("FRMIMPRIMIRDOCUMENTOH", "1", 1);
    EXPECT_EQ(texts(), std::vector<std::string>{"Tamaños del documento inválidos!"});
    EXPECT_FALSE(std::filesystem::exists(fx.dir / kOutput));
}

// The printing box chooses how quantities print: whole, two decimals, or
// three when it asks for them or the company's id label is "NIT"; the
// history reprint knows no three decimals.
TEST_F(DocumentFormTest, QuantitiesTakeTheFormTheBoxAndTheCompanyChoose) {
    struct Case {
        const DocumentFieldRules* rules;
        int withDecimals, threeDecimals;
        const char* idLabel;
        const char* quantity;  // item 2's field 4: 1.500
    };
    const Case cases[] = {
        {&kCurrentDocumentRules, 0, 0, "RIF", "             1 "},
        {&kCurrentDocumentRules, 0, 1, "RIF", "             1 "},
        {&kCurrentDocumentRules, 1, 0, "RIF", "         1.50 "},
        {&kCurrentDocumentRules, 1, 1, "RIF", "         1.500 "},
        {&kCurrentDocumentRules, 0, 0, "NIT", "         1.500 "},
        {&kHistoryDocumentRules, 1, 1, "NIT", "         1.50 "},
    };
    invoice();
    const Record header = *fx.read(FT::def, kDocument);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.withDecimals) + std::to_string(c.threeDecimals) + c.idLabel);
        Record box = in.boxes[1];
        box.setNum(C::CANTIDAD_CON_DECIMALES, c.withDecimals);
        box.setNum(C::CANTIDAD_TRES_DECIMALES, c.threeDecimals);
        fx.session.regEmpPar.setText(E::ETIQUETA_RIF, c.idLabel);
        printing::FieldTable fields(printing::kDocumentParams);
        int items = 0;
        ASSERT_FALSE(documentItemFields(*fx.store, fx.session, {*c.rules, header, FR::def, box, kDocument}, fields,
                                        items)
                         .failed());
        EXPECT_EQ(items, 3);
        EXPECT_EQ(fields.field(printing::FieldTable::itemField(2, 4)).substr(0, 15),
                  std::string(c.quantity) + std::string(15 - std::strlen(c.quantity), ' '));
    }
}

// The lines of the company's special product print as items and are
// summed into 078; the exempt amount in 046 is reduced by that sum (its
// size when the sum is larger). 047 takes the last rate above zero.
TEST_F(DocumentFormTest, TheSpecialProductsLinesAreSummedApartFromTheExemptAmount) {
    struct Case {
        const char* special;
        const char* exempt;
        const char* field46;
        const char* field78;
    };
    const Case cases[] = {
        {"CAFE", "50.00", "         30.00 ", "         20.00 "},
        {"CAFE", "5.00", "         15.00 ", "         20.00 "},
        {"TE", "50.00", "         50.00 ", "          0.00 "},
    };
    invoice();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.special) + " " + c.exempt);
        Record header = *fx.read(FT::def, kDocument);
        header.setNum(FT::MONTO_EXENTO, dec(c.exempt));
        fx.session.regEmpPar.setText(E::PRODUCTO_ESPECIAL, c.special);
        printing::FieldTable fields(printing::kDocumentParams);
        int items = 0;
        ASSERT_FALSE(documentItemFields(*fx.store, fx.session,
                                        {kCurrentDocumentRules, header, FR::def, in.boxes[1], kDocument}, fields,
                                        items)
                         .failed());
        EXPECT_EQ(items, 3);
        EXPECT_EQ(fields.field(46).substr(0, 15), c.field46);
        EXPECT_EQ(fields.field(78).substr(0, 15), c.field78);
        EXPECT_EQ(fields.field(47).substr(0, 15), "         16.00 ");
    }
}

// Every refusal leaves no file and runs nothing; the messages say why.
TEST_F(DocumentFormTest, RefusesWithItsMessagesAndWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(DocumentFormTest&)> setup;
        const char* kind;
        std::vector<std::string> messages;
    };
    const std::string size = "Tamaños del documento inválidos!";
    const std::vector<Case> cases{
        {"no such cash box", [](DocumentFormTest& t) { t.in.boxes[1].setText(C::ESTATUS, "1"); t.in.rewriteBox(1); }, "1", {"Caja no existe!"}},
        {"kind 9 without a format box", [](DocumentFormTest&) {}, "9", {"Caja no existe!"}},
        {"the box prints no documents", [](DocumentFormTest& t) { t.in.boxes[1].setNum(C::IMPRIME_DOCUMENTOS, 0); t.in.rewriteBox(1); }, "1", {}},
        {"the current table prints none", [](DocumentFormTest& t) { t.table.setNum(M::NO_IMPRIME_DOCUMENTO, 1); }, "1", {"Mesa tiene en configuración no imprime documento!"}},
        {"a void mark", [](DocumentFormTest& t) { auto h = *t.fx.read(FT::def, kDocument); h.setText(FT::ESTADO, "*"); t.fx.write(h); }, "1", {"Documento no existe!"}},
        {"no copies", [](DocumentFormTest& t) { t.in.table("M1", "MESA UNO", 0); }, "1", {"Nro. de copias es Cero (0)!"}},
        {"no footer lines", [](DocumentFormTest& t) { t.in.boxes[1].setNum(C::LINEAS_PIE, 0); t.in.rewriteBox(1); }, "1", {size}},
        {"a header beyond its area", [](DocumentFormTest& t) { t.in.boxes[1].setNum(C::LINEAS_ENCABEZADO, 21); t.in.rewriteBox(1); }, "1", {size}},
        {"six payment lines", [](DocumentFormTest& t) {
             auto h = *t.fx.read(FT::def, kDocument);
             for (size_t e = 0; e < 6; ++e) { h.setNum(FT::PAGO.TIPO[e], 1); h.setNum(FT::PAGO.MONTO[e], dec("1.00")); }
             t.fx.write(h);
         }, "1", {size}},
        {"an item template missing", [](DocumentFormTest& t) { std::filesystem::remove(*t.fx.paths.resolve("DATA\\RENGLONES01.TXT")); }, "1", {"Formato no existe: DATA\\RENGLONES01.TXT!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.templates("01");
        std::filesystem::remove(fx.dir / kOutput);
        fx.host.messages.clear();
        fx.commands.lines.clear();
        table.setNum(M::NO_IMPRIME_DOCUMENTO, 0);
        in.box(1, 1);
        in.table("M1", "MESA UNO", 1);
        invoice();
        c.setup(*this);
        print("FRMIMPRIMIRDOCUMENTO", c.kind, int(c.messages.size()));
        EXPECT_EQ(texts(), c.messages);
        EXPECT_FALSE(std::filesystem::exists(fx.dir / kOutput));
        EXPECT_TRUE(fx.commands.lines.empty());
    }
}

// A missing, deactivated or commandless printer: the document is written
// (with the printer's sequences only when it is active), the user told, and
// no command runs.
TEST_F(DocumentFormTest, WritesTheDocumentButRunsNothingWithoutAUsablePrinter) {
    struct Case {
        const char* what;
        std::function<void(PrintingInstallation&)> setup;
        std::string message;
        bool sequences;
    };
    const std::vector<Case> cases{
        {"missing", [](PrintingInstallation& i) { i.box(1, 7); }, "Impresora asignada a caja no existe!", false},
        {"deactivated", [](PrintingInstallation& i) {
             auto p = *i.fx.read(I::def, "001"); p.setText(I::ESTATUS, "1"); i.fx.write(p); },
         "Impresora asignada a caja no existe!", false},
        {"blank command", [](PrintingInstallation& i) { i.printer(1, "", "<NINGUNA>"); },
         "Comandos de impresora inválidos!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fx.host.messages.clear();
        in.box(1, 1);
        in.printer(1, "PRINT /D:LPT1", "<NINGUNA>");
        invoice();
        c.setup(in);
        print("FRMIMPRIMIRDOCUMENTO", "1", 1);
        EXPECT_EQ(texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(output().find("\x1B\x21\x10") != std::string::npos, c.sequences);
        EXPECT_TRUE(fx.commands.lines.empty());
    }
}

} // namespace
} // namespace ludramek::documents
