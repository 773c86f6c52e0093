// The pre-bill: a whole printout against its golden file, the fiscal
// interface road, the refusals, and when the order is marked pre-billed.
#include "forms/testing/documents.h"
#include "forms/documents/prebill_fields.h"

namespace ludramek::documents {
namespace {

using namespace testing;

constexpr const char* kTable = "M1";
// The name follows from the setup below: the table code, then the order's HORA of 20153099.
// Commands carry the same path with a backslash.
constexpr const char* kOutput = "DOCUMENTOS/M1-20153099.PRE";

// One prepared installation with an open order. It stands apart from the gtest class so that a
// test can build a new one for each case.
struct PreBill {
    PrintingInstallation in;
    ludramek::testing::Fixture& fx = in.fx;

    PreBill() {
        Record order(PT::def);
        order.setText(PT::MESA, kTable);
        order.setNum(PT::MESONERO, 2);
        order.setNum(PT::HORA, 20153099);
        order.setText(PT::RIF_CLIENTE, "V-11111111");
        // The header's totals stand on their own: the lines that print add up to 60.00 + 20.00 +
        // 5.00 = 85.00, not to this subtotal.
        order.setNum(PT::SUBTOTAL, dec("80.00"));
        order.setNum(PT::MONTO_PORCENTAJE, dec("8.00"));
        order.setNum(PT::MONTO_IVA, dec("12.00"));
        order.setNum(PT::TOTAL, dec("100.00"));
        order.setNum(PT::PORCENTAJE_SERVICIO, 10);
        order.setText(PT::PRECUENTA_IMPRESA, "N");
        fx.write(order);
        // Added out of line-number order: the pre-bill takes them by time.
        line("12000000", 2, "PABELLON", "PABELL\xD3N", "1.500", "40.00", 0);
        // The earliest line of the table, so it prints first although it is added second.
        line("11000000", 1, "CAFE", "CAF\xC9", "2.000", "10.00", 0);
        // Marked and without a price: with option 163 at 0 this line is left out.
        line("13000000", 3, "ARROZ", "ARROZ (CONTORNO)", "1.000", "0.00", 1);
        // Marked too, but its price keeps it on the pre-bill.
        line("14000000", 4, "POSTRE", "POSTRE DE LA CASA", "1.000", "5.00", 1);
        // Another table's line, earlier than all of M1's, shows that lines are chosen by table
        // before time.
        line("09000000", 1, "OTRA", "OTRA MESA", "1.000", "1.00", 0, "M2");
        fx.session.reg07Par.setNum(C::OPCION_163, 0);
        table.code = kTable;
    }
    void line(const char* time, int n, const char* product, const char* description, const char* quantity,
              const char* price, int mark, const char* table = kTable) {
        Record r(PR::def);
        r.setText(PR::MESA, table);
        r.setNum(PR::HORA_RENGLON, dec(time));
        r.setNum(PR::RENGLON, n);
        r.setText(PR::PRODUCTO, product);
        r.setText(PR::DESCRIPCION, description);
        r.setNum(PR::CANTIDAD, dec(quantity));
        r.setNum(PR::PRECIO, dec(price));
        // Amounts are cut to two decimals, not rounded: 40.00 x 1.500 gives 60.00, and the price
        // with IVA below 40.00 x 1.16 = 46.40.
        r.setNum(PR::SUBTOTAL, (dec(price) * dec(quantity)).truncated(2));
        r.setNum(PR::PRECIO_IVA, (dec(price) * dec("1.16")).truncated(2));
        r.setNum(PR::TASA_IVA, dec("16.00"));
        r.setNum(PR::MARCA_GRUPO, mark);
        fx.write(r);
    }
    // The argument is the number of messages the call is expected to show.
    void print(int messages = 0) { in.call<PreBillCall>("FRMIMPRIMIRPRECUENTA", {.table = table}, messages); }
    TableInUse table;   // the table whose pre-bill prints
    // Reads the header back from the store, so that a test sees what was really written.
    std::string mark() { return std::string(fx.read(PT::def, kTable)->text(PT::PRECUENTA_IMPRESA)); }
    std::vector<std::string> texts() const { return in.messageTexts(); }
};

class PreBillTest : public ::testing::Test, public PreBill {};

TEST_F(PreBillTest, PrintsTheOrderByTheFormatBoxAndMarksItAfterwards) {
    in.boxes[11].setNum(C::COPIAS, 2);
    in.boxes[11].setNum(C::CANTIDAD_CON_DECIMALES, 1);
    // The form reads its box from the store, so changes made in memory count only once they are
    // written back.
    in.rewriteBox(11);
    // The company record is taken from the session, so this change needs no write.
    fx.session.regEmpPar.setNum(E::REDONDEA_IGTF, 1);
    print();
    EXPECT_TRUE(texts().empty());
    // Compares bytes, because the descriptions hold characters of the Windows code page, such as
    // \xD3.
    expectGolden(readBytes(fx.dir / kOutput), "precuenta.txt");
    EXPECT_EQ(fx.commands.lines, (std::vector<std::string>{"PRINT /D:LPT1 DOCUMENTOS\\M1-20153099.PRE"}));
    EXPECT_EQ(mark(), "S");
}

TEST_F(PreBillTest, FiscalModelsGetTheFileThroughTheirInterfaceProgram) {
    // The lower-case name is the counter-example: the model comparison respects case, so that file
    // goes to the printer's own command.
    for (const char* model : {"BIXOLON 350", "PP9", "bixolon 350"}) {
        SCOPED_TRACE(model);
        // The passes share one installation, so commands of the pass before must go. The order is
        // already marked from the second pass on, which does not prevent printing again.
        fx.commands.lines.clear();
        in.printer(1, "PRINT /D:LPT1", model);
        print();
        const std::string expected = std::string(model) == "bixolon 350"
                                         ? "PRINT /D:LPT1 DOCUMENTOS\\M1-20153099.PRE"
                                         : "BIXOLON.EXE SendFileCmd(DOCUMENTOS\\M1-20153099.PRE) > x.lst";
        EXPECT_EQ(fx.commands.lines, std::vector<std::string>{expected});
    }
}

// A refused pre-bill writes nothing, runs nothing and leaves the order as
// it was.
TEST_F(PreBillTest, RefusesWithItsMessagesAndLeavesTheOrderUnmarked) {
    struct Case {
        const char* what;
        std::function<void(PreBill&)> setup;
        std::string message;
    };
    // Each setup breaks one condition of an order that would otherwise print, so the single
    // message expected names the check that refused it.
    const std::vector<Case> cases{
        {"no format box", [](PreBill& t) { t.fx.session.reg07Par.setText(C::FORMATO, "P1"); }, "Caja formato no existe!"},
        {"a table that prints none", [](PreBill& t) { t.table.table->setNum(M::NO_IMPRIME_DOCUMENTO, 1); },
         "Mesa tiene en configuración no imprime documento!"},
        {"no order", [](PreBill& t) { t.table.code = "M9"; }, "Mesa no existe!"},
        {"only lines left out", [](PreBill& t) { t.fx.session.reg07Par.setNum(C::OPCION_IMPRESION_291, 1); t.table.code = "M3"; t.line("10000000", 1, "A", "A", "1.000", "0.00", 0, "M3");
             // The table's only line has no price and option 291 drops it, which leaves zero items
             // for a header that does exist.
             Record o(PT::def); o.setText(PT::MESA, "M3"); o.setNum(PT::HORA, 1); t.fx.write(o); },
         "Tamaños del documento inválidos!"},
        {"no copies", [](PreBill& t) { t.in.boxes[11].setNum(C::COPIAS, 0); t.in.rewriteBox(11); }, "Nro. de copias es Cero (0)!"},
        // The table code names the file: one that could leave DOCUMENTOS\ prints nothing.
        {"a table code unfit for a file name", [](PreBill& t) { t.table.code = "./X";
             // Header and line are both stored, so that the earlier checks pass and the refusal
             // comes from the file name, whose first part would be "./".
             Record o(PT::def); o.setText(PT::MESA, "./X"); o.setNum(PT::HORA, 1); t.fx.write(o);
             t.line("10000000", 1, "CAFE", "CAF\xC9", "1.000", "1.00", 0, "./X"); },
         "Código de mesa inválido para el nombre de la precuenta: ./X!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new installation for each case keeps one case's changes out of the next.
        PreBill t;
        c.setup(t);
        t.print(1);
        EXPECT_EQ(t.texts(), std::vector<std::string>{c.message});
        // Not even the folder exists, which shows that the refusal came before any writing.
        EXPECT_FALSE(std::filesystem::exists(t.fx.dir / "DOCUMENTOS"));
        EXPECT_TRUE(t.fx.commands.lines.empty());
        EXPECT_EQ(t.mark(), "N");
    }
}

// The file is written without a usable printer, but nothing runs and the
// order is not marked.
TEST_F(PreBillTest, WithoutAUsablePrinterTheFileIsWrittenAndTheOrderNotMarked) {
    // Two different stages fail: a blank command is noticed only when the written file is to be
    // sent, while box 11 pointing to printer 7 is noticed at the lookup, before the order is read.
    for (bool blankCommand : {false, true}) {
        SCOPED_TRACE(blankCommand);
        PreBill t;
        if (blankCommand) t.in.printer(1, "", "<NINGUNA>");
        else t.in.box(11, 7);
        t.print(1);
        // One message in each case: the missing printer is not reported a second time when the
        // sending is skipped.
        EXPECT_EQ(t.texts(), std::vector<std::string>{blankCommand ? "Comandos de impresora inválidos!"
                                                                   : "Impresora asignada a caja no existe!"});
        EXPECT_TRUE(std::filesystem::exists(t.fx.dir / kOutput));
        EXPECT_TRUE(t.fx.commands.lines.empty());
        EXPECT_EQ(t.mark(), "N");
    }
}

// An order header held by another connection cannot be marked: the user is
// told, and the pre-bill is still written and sent.
TEST_F(PreBillTest, AnOrderThatCannotBeMarkedIsToldAndStillPrinted) {
    // A second connection to the same store plays the other station; its read for update keeps the
    // record held until it closes.
    auto holder = fx.store->connect(PT::def);
    holder->open(OpenMode::InputOutput);
    Record held(PT::def);
    held.setText(PT::MESA, kTable);
    holder->read(held);
    // Unless the record is really held, the rest of the test would prove nothing.
    ASSERT_EQ(holder->status(), "00");
    print(1);
    // Released before the header is read back at the end.
    holder->close();
    EXPECT_EQ(texts(), std::vector<std::string>{"Problemas al actualizar pedido marcando precuenta impresa!"});
    EXPECT_EQ(fx.host.messages.front().title, "Ludramek - FRMIMPRIMIRPRECUENTA");
    EXPECT_TRUE(std::filesystem::exists(fx.dir / kOutput));
    // The command had already started when the marking failed.
    EXPECT_EQ(fx.commands.lines.size(), 1u);
    EXPECT_EQ(mark(), "N");
}

} // namespace
} // namespace ludramek::documents
