#include "forms/queries/document_list.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "forms/queries/document_files.h"
#include "forms/testing/tableops.h"
#include "forms/testing/calls.h"
#include "forms/testing/stand_in_forms.h"
#include "app/calls/fiscal.h"
#include "app/calls/queries.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
using V = std::vector<std::string>;
namespace FT = layout::FACTURAS_T;

// Builds a header holding only payment entries, as pairs of kind and amount in cents, filled from
// the first slot on. The list must not be longer than the record's payment table.
Record paidWith(std::vector<std::pair<int, long long>> entries) {
    Record h(FT::def);
    for (size_t i = 0; i < entries.size(); ++i) {
        h.setNum(FT::PAGO.TIPO[i], entries[i].first);
        h.setNum(FT::PAGO.MONTO[i], Decimal(entries[i].second, 2));
    }
    return h;
}

TEST(DocumentList, PaymentKindsCurrenciesAndTimes) {
    // Marks come out by place and not by entry order: kind 4 is entered first, yet its TC/ stands
    // at place 9, after the EF/ of kind 1.
    EXPECT_EQ(paymentKinds(paidWith({{4, 100}, {1, 200}})), "EF/      TC/     ");
    // Kinds 6 and 7 share a place, so the later D1 replaces OT.
    EXPECT_EQ(paymentKinds(paidWith({{6, 100}, {7, 200}})), "               D1");
    // Kind 3 has a zero amount, so its place stays blank.
    EXPECT_EQ(paymentKinds(paidWith({{1, 100}, {3, 0}})), "EF/              ");
    // No exchange factor: 0,00, as everywhere else.
    EXPECT_EQ(shownCurrencyAmount(Decimal(1000, 2), {.divisor = Decimal(0, 2), .adjustment = Decimal(5, 2)}).toString(),
              "0.00");
    // 1.234.567.890,00 dollars: the history's 9 integer places lose the 1.
    EXPECT_EQ(shownCurrencyAmount(Decimal(123456789000, 2), {.divisor = Decimal(100, 2)}, 9).toString(), "234567890.00");
    // The adjustment is added before the sign is dropped: -10.00 divided by 1.00 is -10.00, and
    // -0.05 more makes -10.05, shown as 10.05.
    EXPECT_EQ(shownCurrencyAmount(Decimal(-1000, 2), {.divisor = Decimal(100, 2), .adjustment = Decimal(-5, 2)}).toString(),
              "10.05");
}

// Documents of cash boxes 01 and 02 in `files`.
struct Documents : Fixture {
    explicit Documents(const DocumentFiles& files) : files(files) {
        tabletest::loggedIn(session);
        // The first three share cash box 01 and differ in date, table, waiter and status, so that
        // each filter picks a different subset. The second is void (status A). The last belongs to
        // box 02 and has to stay out of the lists of box 01.
        add("0100000001", "20261205", "MESA 1", "005", 1000, "C");
        add("0100000002", "20261205", "MESA 2", "007", 2000, "A");
        add("0100000003", "20261206", "MESA 1", "005", 3000, " ");
        add("0200000001", "20261205", "MESA 1", "005", 4000, "C");
    }
    void add(const char* doc, const char* date, const char* table, const char* waiter, long long cents,
             const char* estado) {
        // The FT fields are used on history records too, which works only while both header
        // layouts have the same fields.
        Record h(files.header);
        h.setText(FT::ESTADO, estado);
        h.setText(FT::DOCUMENTO, doc);
        h.setText(FT::FECHA, date);
        h.setText(FT::MESA, table);
        h.setText(FT::MESONERO, waiter);
        // The parameter is multiplied by 100 before it becomes a two-decimal value, so 1000 is
        // stored as 1.000,00.
        h.setNum(FT::TOTAL, Decimal(cents * 100, 2));
        h.setNum(FT::TOTAL_PAGOS, Decimal(cents * 100, 2));
        // Each document is paid in full with a single entry of kind 7 at a factor of 10,00, so a
        // total of 2.000,00 comes to 200,00 in the first currency.
        h.setNum(FT::PAGO.TIPO[0], 7);
        h.setNum(FT::PAGO.MONTO[0], Decimal(cents * 100, 2));
        h.setNum(FT::FACTOR_CAMBIO_1, Decimal(1000, 2));
        h.setNum(FT::HORA, 14253000);
        tabletest::put(*store, h);
    }
    // Returns just the DOC. cells, which is enough to tell which documents passed the filter and
    // in what order. A failed read is reported here, so it can't pass for an empty list.
    V docs(DocumentFilter filter, const char* caja = "01") {
        std::vector<DocumentRow> rows;
        EXPECT_FALSE(listDocuments(*store, files, caja, filter, Decimal(0, 2), rows).failed());
        V out;
        for (const auto& r : rows) out.push_back(r[0]);
        return out;
    }
    const DocumentFiles& files;
};

TEST(DocumentList, FiltersAreExactKeyValues) {
    struct Case {
        DocumentFilter filter;
        V docs;
    };
    // The empty results cover a day without its leading zero, a day that February lacks, a table
    // in the wrong letter case, a quote treated as ordinary text, and a waiter that is not a
    // number. "5" and "007" show that waiters are compared by value, with or without leading
    // zeros.
    const Case cases[] = {
        {{"", "", ""}, {"       1", "       2", "       3"}},
        {{"05/12/2026", "", ""}, {"       1", "       2"}},
        {{"5/12/2026", "", ""}, {}},
        {{"31/02/2026", "", ""}, {}},
        {{"", "MESA 1", ""}, {"       1", "       3"}},
        {{"", "mesa 1", ""}, {}},
        {{"", "MESA 1' OR 1=1", ""}, {}},
        {{"", "", "5"}, {"       1", "       3"}},
        {{"", "", "007"}, {"       2"}},
        {{"", "", "5A"}, {}},
        {{"05/12/2026", "MESA 1", "005"}, {"       1"}},
    };
    // Listing changes nothing in the store, so one fixture serves all the cases of a file pair.
    for (const DocumentFiles* files : {&currentDocuments(), &historyDocuments()}) {
        Documents f(*files);
        for (const Case& c : cases)
            EXPECT_EQ(f.docs(c.filter), c.docs) << c.filter.fecha << "|" << c.filter.mesa << "|" << c.filter.mesonero;
    }
}

TEST(DocumentList, RowCells) {
    Documents f(currentDocuments());
    std::vector<DocumentRow> rows;
    listDocuments(*f.store, currentDocuments(), "01", {}, Decimal(5, 2), rows);
    // A fatal check, because the next line indexes the rows.
    ASSERT_EQ(rows.size(), 3u);
    // The void document is listed like the others, with its status in the sixth cell. Waiter "007"
    // loses its zeros, and DIVISA 1 is 2.000,00 / 10,00 + 0,05 = 200,05. DIVISA 2 stays empty
    // because no entry is of kind 8.
    EXPECT_EQ(rows[1], (DocumentRow{"       2", "05/12/2026", "MESA 2", "7", "2.000,00", "A", "",
                                    "               D1", "14:25", "200,05", ""}));
}

TEST(DocumentQueryScreen, ListsFiltersAndAnnulsTheListedRow) {
    Documents f(historyDocuments());
    testing::StandIns others({{"FRMAUTORIZACION", testing::grantAuthorization}});
    f.host.start("FRMCONSULTADOCUMENTOSH");
    Form& screen = *f.host.top();
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 3);
    f.host.type("txtMesa", "MESA 1");
    f.host.type("txtMesonero", "5");
    f.host.click("btnMostrar");
    ASSERT_EQ(screen.c("ListViewDocumentos").rowCount(), 2);
    // The filters leave documents 1 and 3, so row 2 is now document 3. Taking the position in the
    // unfiltered file would annul document 2 instead.
    f.host.rowClick("ListViewDocumentos", 2);
    // Two answers are queued in the order they are used: Yes to the question, then Ok to the
    // closing message.
    f.host.answerNext(MsgAnswer::Yes);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAnular");
    EXPECT_EQ(f.host.messages.back().text, "Documento anulado!");
    // The change is checked both in the stored header and in the ST column of the list, which has
    // to show the new status too.
    EXPECT_EQ(f.read(historyDocuments().header, "0100000003")->text(FT::ESTADO), "A");
    EXPECT_EQ(screen.c("ListViewDocumentos").cell(2, 6), "A");
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// The printer of cash box 01 for the reprint: `model`, and the user's two
// printing rights.
void reprintSetUp(Documents& f, const char* model, bool reprintRight) {
    // Only the reprint right varies; the plain printing right is granted in every case.
    f.session.regUsrPar.setNum(layout::USUARIOS::REIMPRIMIR_DOCUMENTO, reprintRight ? 1 : 0);
    f.session.regUsrPar.setNum(layout::USUARIOS::IMPRIMIR_DOCUMENTO, 1);
    Record box(layout::CAJAS::def);
    box.setText(layout::CAJAS::CAJA, "01");
    // Number 3 ties the cash box to the printer record stored below, whose model decides which
    // form prints.
    box.setNum(layout::CAJAS::IMPRESORA, 3);
    tabletest::put(*f.store, box);
    Record printer(layout::IMPRESORAS::def);
    printer.setNum(layout::IMPRESORAS::IMPRESORA, 3);
    printer.setText(layout::IMPRESORAS::MODELO, model);
    tabletest::put(*f.store, printer);
}

TEST(DocumentQueryScreen, ReprintsTheListedRowOnItsPrinter) {
    struct Case {
        const char* model;
        bool history;
        int row;
        const char* form;
        const char* message;
        bool designer = false;
    };
    // Each case expects either a form or a message, and the other is null. Row 2 is the void
    // document, which is refused with a message and opens no form. With the designer flag on, the
    // current files go to the designer form while the history still uses its own.
    const Case cases[] = {
        {"<NINGUNA>", false, 1, "FRMIMPRIMIRDOCUMENTO", nullptr},
        {"<NINGUNA>", true, 1, "FRMIMPRIMIRDOCUMENTOH", nullptr},
        {"<NINGUNA>", false, 1, "frmImprimirDisenador", nullptr, true},
        // The designer reads the open period's files only.
        {"<NINGUNA>", true, 1, "FRMIMPRIMIRDOCUMENTOH", nullptr, true},
        {"TFHKA", false, 1, "frmImprimirBixolon", nullptr},
        {"TFHKA", true, 1, "frmImprimirBixolonH", nullptr},
        {"TFHKA", true, 2, nullptr, "Documento está anulado!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const DocumentFiles& files = c.history ? historyDocuments() : currentDocuments();
        Documents f(files);
        reprintSetUp(f, c.model, true);
        // Set after reprintSetUp and before the screen opens, so that the flag is in place when
        // the reprint chooses its form.
        f.session.reg07Par.setNum(layout::CAJAS::IMPRESION_DISENADOR, c.designer ? 1 : 0);
        testing::StandIns printing({{"FRMIMPRIMIRDOCUMENTO", {}}, {"FRMIMPRIMIRDOCUMENTOH", {}}, {"frmImprimirDisenador", {}},
                                    {"frmImprimirBixolon", {}}, {"frmImprimirBixolonH", {}}});
        testing::CallUnderTest<DocumentQueryCall> query(f, {.mode = DocumentQueryCall::Mode::Reprint},
                                                        c.history ? "FRMCONSULTADOCUMENTOSH" : "FRMCONSULTADOCUMENTOS");
        // In reprint mode the screen must not offer to annul.
        EXPECT_FALSE(f.host.top()->c("btnAnular").visible);
        f.host.rowClick("ListViewDocumentos", c.row);
        // The answer is queued only for the case that expects a message.
        if (c.message) f.host.answerNext(MsgAnswer::Ok);
        f.host.click("btnImprimir");
        if (c.form) {
            ASSERT_EQ(printing.names(), V{c.form}) << ::testing::PrintToString(f.host.log);
            // With no filter the row number equals the serial's last digit, so row 1 must hand
            // over "0100000001". This shortcut holds only for rows 1 to 3 of the fixture.
            EXPECT_EQ(printing.opened[0].referencia07, "010000000" + std::to_string(c.row));
        } else {
            EXPECT_TRUE(printing.opened.empty());
            EXPECT_EQ(f.host.messages.back().text, c.message);
        }
    }
}

// "DOC." shows the serial under "ZZZZZZZZ", and the row's document is the
// cash box and the serial the cell shows.
TEST(DocumentQueryScreen, TheDocColumnShowsTheSerialUnderItsMask) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "history" : "current");
        Documents f(history ? historyDocuments() : currentDocuments());
        // Added before the screen starts so that its first listing includes it. Documents come in
        // number order, which puts it in row 4 with serial 1234, so a mix-up of row number and
        // serial would show.
        f.add("0100001234", "20261206", "MESA 3", "005", 100, "C");
        reprintSetUp(f, "<NINGUNA>", true);
        testing::StandIns printing({{"FRMIMPRIMIRDOCUMENTO", {}}, {"FRMIMPRIMIRDOCUMENTOH", {}}});
        f.host.start(history ? "FRMCONSULTADOCUMENTOSH" : "FRMCONSULTADOCUMENTOS");
        Control& list = f.host.top()->c("ListViewDocumentos");
        ASSERT_EQ(list.rowCount(), 4);
        EXPECT_EQ(list.cell(1, 1), "       1");
        EXPECT_EQ(list.cell(4, 1), "    1234");
        f.host.rowClick("ListViewDocumentos", 4);
        f.host.click("btnImprimir");
        ASSERT_EQ(printing.opened.size(), 1u);
        // The blanks of "    1234" have to come back as zeros behind the cash box: "01" and
        // "00001234".
        EXPECT_EQ(printing.opened[0].referencia07, "0100001234");
    }
}

// The reprint asks for the reprint right before it looks at the selection,
// and every way through it ends with the focus on the document list.
TEST(DocumentQueryScreen, TheReprintAsksTheRightFirstAndGivesTheListTheFocus) {
    struct Case {
        const char* what;
        const char* model;
        bool right;             // the user's reprint right
        const char* answer;     // the supervisor's, when asked
        int row;                // 0: none selected
        bool fiscalReady;
        std::vector<std::string> opened;
    };
    // `opened` lists the forms in the order they must appear. The first case has neither the right
    // nor a selected row, and the authorization dialog still opens, which proves that the right is
    // asked first. A refusal, a missing selection, an unknown model and a void document all stop
    // before any printing form.
    const Case cases[] = {
        {"no right, no row: the dialog first", "<NINGUNA>", false, "SI", 0, true, {"FRMAUTORIZACION"}},
        {"authorization refused", "<NINGUNA>", false, "NO", 1, true, {"FRMAUTORIZACION"}},
        {"no row", "<NINGUNA>", true, "", 0, true, {}},
        {"printer not ready", "BIXOLON 350", true, "", 1, false, {"frmStatusFiscal"}},
        {"a model of no form", "XYZ", true, "", 1, true, {}},
        {"void document", "TFHKA", true, "", 2, true, {}},
        {"printed", "<NINGUNA>", false, "SI", 1, true, {"FRMAUTORIZACION", "FRMIMPRIMIRDOCUMENTO"}},
        {"printed on the fiscal printer", "BIXOLON 350", true, "", 1, true, {"frmStatusFiscal", "frmImprimirBixolon"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Documents f(currentDocuments());
        reprintSetUp(f, c.model, c.right);
        // Turns on the status check, so that a reprint on the fiscal printer passes through
        // frmStatusFiscal before its printing form.
        f.session.reg07Par.setNum(layout::CAJAS::REVISA_ESTADO_FISCAL, 1);
        const std::string answer = c.answer;
        const bool ready = c.fiscalReady;
        testing::StandIns others({{"FRMAUTORIZACION", [answer](Form& f) { f.answer<AuthorizationCall>().granted = answer == std::string("SI"); }},
                                  {"frmStatusFiscal", testing::StandIns::answering<StatusCheckCall>(
                                                          [ready](StatusCheckCall::Answer& a) { a.ready = ready; })},
                                  {"FRMIMPRIMIRDOCUMENTO", {}},
                                  {"frmImprimirBixolon", {}}});
        f.host.start("FRMCONSULTADOCUMENTOS");
        if (c.row) f.host.rowClick("ListViewDocumentos", c.row);
        // Moves the focus off the list first; otherwise the last check could pass without the
        // reprint having set it.
        f.host.focus("txtFecha");
        // Queued in every case, ready for the ones that end in a message.
        f.host.answerNext(MsgAnswer::Ok);
        f.host.click("btnImprimir");
        EXPECT_EQ(others.names(), c.opened);
        // Stops here when nothing has the focus, since the next line dereferences it.
        ASSERT_NE(f.host.top()->focused(), nullptr);
        EXPECT_EQ(f.host.top()->focused()->name(), "ListViewDocumentos");
    }
}

// Escape closes both screens from any control with a key-press procedure;
// on the customer button and on the lines list it does nothing.
TEST(DocumentQueryScreen, EscapeClosesTheScreenButNotFromTheCustomerButtonOrTheLines) {
    const struct { const char* control; bool closes; } cases[] = {
        {"btnDatosCliente", false}, {"ListViewRenglones", false}, {"ListViewDocumentos", true},
        {"btnMostrar", true},       {"txtMesa", true},
    };
    for (const char* screen : {"FRMCONSULTADOCUMENTOS", "FRMCONSULTADOCUMENTOSH"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(screen) + " " + c.control);
            // The trailing H of the screen's name selects the history files, so the documents are
            // stored where that screen looks for them.
            Documents f(std::string(screen).ends_with("H") ? historyDocuments() : currentDocuments());
            f.host.start(screen);
            f.host.rowClick("ListViewDocumentos", 1);
            f.host.focus(c.control);
            f.host.key(keys::Escape);
            // The query screen is the only form open, so an empty list of open forms means that
            // Escape closed it. Comparing with `closes` also catches a screen that closes when it
            // should stay.
            EXPECT_EQ(f.host.openForms().empty(), c.closes);
        }
    }
}

} // namespace
} // namespace ludramek
