/*
 * Drives the document query screens for the current and the history files and checks what a chosen
 * document shows and what its buttons do. The Chosen fixture fills the store before the screen is
 * opened; the tests then click rows and buttons through the host and read the labels, the records
 * and the forms that were asked for. A row has to be chosen before the customer and continue
 * buttons do anything. The history runs have a different document under the same number in the
 * current file, so a lookup in the wrong file shows up as a wrong customer or line.
 */
#include "data/layouts/clientes.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/facturas_r.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_r.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/impresoras.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "sales/customer_store.h"
#include "forms/queries/document_files.h"
#include "forms/testing/tableops.h"
#include "forms/testing/stand_in_forms.h"
#include "app/calls/customers.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using V = std::vector<std::string>;
namespace FT = layout::FACTURAS_T;
namespace FR = layout::FACTURAS_R;

// Document 01-00000005 with lines 1, 2 and 5 and customer V-1 in `files`,
// 01-00000006 without lines or customer, and a line of 01-00000007 after
// them. The current file holds another document under number 05 when the
// history is shown: a Z close with counters started again.
struct Chosen : testing::Fixture {
    // Everything is written before the screen is opened, because the list is filled from these
    // records.
    explicit Chosen(const DocumentFiles& files) : files(files) {
        tabletest::loggedIn(session);
        session.reg07Par.setNum(layout::CAJAS::SERIE, 2);
        // 1234567 hundredths is 12.345,67; this customer is on file, while 0100000006 has none.
        header(files.header, "0100000005", "V-1", 1234567);
        header(files.header, "0100000006", "", 5000);
        for (int n : {1, 2, 5}) line(files.lines, "0100000005", n);
        // Follows the lines of 0100000005 in key order and must not be shown for it, nor for
        // 0100000006, which has no lines of its own.
        line(files.lines, "0100000007", 1);
        if (files.history) {
            header(FT::def, "0100000005", "J-9", 100);
            line(FR::def, "0100000005", 9);
        }
        Record customer(layout::CLIENTES::def);
        customer.setText(layout::CLIENTES::RIF, "V-1");
        // Names are stored in code page 1252 and the screen gives them back in UTF-8, so the
        // accent checks the conversion both ways.
        customer.setText(layout::CLIENTES::NOMBRE, utf8ToCp1252("ANA PÉREZ"));
        customer.setText(layout::CLIENTES::DIRECCION, "CARACAS");
        write(customer);
        Record counters(layout::CONSECUTIVOS::def);
        counters.setText(layout::CONSECUTIVOS::CLAVE, "01");
        // Index 1 is the second counter, matching the series 2 set above. A document made from the
        // history therefore gets 02 and 00000040, that is 0200000040.
        counters.setNum(layout::CONSECUTIVOS::CONTADOR_DOCUMENTOS[1], 40);
        write(counters);
        Record box(layout::CAJAS::def);
        box.setText(layout::CAJAS::CAJA, "02");
        box.setNum(layout::CAJAS::IMPRESORA, 9);
        write(box);
        Record printer(layout::IMPRESORAS::def);
        printer.setNum(layout::IMPRESORAS::IMPRESORA, 9);
        printer.setText(layout::IMPRESORAS::MODELO, "<NINGUNA>");
        write(printer);
    }
    // Works for both header files, with the FACTURAS_T fields used on either. The tax is a tenth
    // of the amount in whole hundredths: 1234567 / 10 gives 123456, shown as 1.234,56.
    void header(const FileDef& def, const char* doc, const char* rif, long long cents) {
        Record h(def);
        h.setText(FT::ESTADO, "C");
        h.setText(FT::DOCUMENTO, doc);
        h.setText(FT::DOCUMENTO_2, doc);
        h.setText(FT::RIF_CLIENTE, rif);
        h.setText(FT::MESA, "S01");
        h.setNum(FT::SUBTOTAL, Decimal(cents, 2));
        h.setNum(FT::MONTO_IVA, Decimal(cents / 10, 2));
        h.setNum(FT::TOTAL, Decimal(cents, 2));
        // Only history documents carry a close number, so that a test can see it cleared in the
        // copy made from one.
        h.setNum(FT::NUMERO_CIERRE, def.name == "HISTORICO-T" ? 3 : 0);
        write(h);
    }
    void line(const FileDef& def, const char* doc, int n) {
        Record l(def);
        l.setText(FR::DOCUMENTO, doc);
        l.setNum(FR::RENGLON, n);
        l.setText(FR::DESCRIPCION, "PLATO " + std::to_string(n));
        l.setNum(FR::CANTIDAD, Decimal(1500, 3));
        l.setNum(FR::SUBTOTAL, Decimal(n * 100000, 2));
        write(l);
    }
    // Opens the query that belongs to the files given and returns the form on top.
    Form& open() {
        host.start(files.history ? "FRMCONSULTADOCUMENTOSH" : "FRMCONSULTADOCUMENTOS");
        return *host.top();
    }
    // Reads from whichever form is on top at that moment.
    std::string text(const char* box) { return host.top()->c(box).text; }
    // A reference, so the DocumentFiles must outlive the fixture.
    const DocumentFiles& files;
};

const DocumentFiles* const kBoth[] = {&currentDocuments(), &historyDocuments()};

TEST(DocumentActions, TheChosenDocumentsLinesTotalsAndCustomer) {
    for (const DocumentFiles* files : kBoth) {
        SCOPED_TRACE(files->header.name);
        Chosen f(*files);
        Form& screen = f.open();
        // Row 1 is 0100000005 and row 2 is 0100000006.
        f.host.rowClick("ListViewDocumentos", 1);
        EXPECT_EQ(screen.c("ListViewRenglones").rows,
                  (std::vector<V>{{"1", "1,500", "PLATO 1", "1.000,00"},
                                  {"2", "1,500", "PLATO 2", "2.000,00"},
                                  {"5", "1,500", "PLATO 5", "5.000,00"}}));
        EXPECT_EQ(f.text("lblSubtotal"), "12.345,67");
        EXPECT_EQ(f.text("lblIva"), "1.234,56");
        EXPECT_EQ(f.text("lblPorcentaje"), "0,00");
        EXPECT_EQ(f.text("lblTotal"), "12.345,67");
        EXPECT_EQ(f.text("lblRif"), "V-1");
        EXPECT_EQ(f.text("lblNombre"), "ANA PÉREZ");
        EXPECT_EQ(f.text("lblDireccion"), "CARACAS");

        // The next document replaces all of it.
        f.host.rowClick("ListViewDocumentos", 2);
        // Document 0100000006 has neither lines nor customer, so whatever was left of the first
        // document would be seen here.
        EXPECT_EQ(screen.c("ListViewRenglones").rowCount(), 0);
        EXPECT_EQ(f.text("lblTotal"), "50,00");
        EXPECT_EQ(f.text("lblRif"), "");
        EXPECT_EQ(f.text("lblNombre"), "");
        EXPECT_TRUE(f.host.messages.empty());
    }
}

// The dialog must be told which file the document is in, as its number alone can stand for two
// different documents.
TEST(DocumentActions, CustomerDialogStampsTheFileShown) {
    for (const DocumentFiles* files : kBoth) {
        SCOPED_TRACE(files->header.name);
        Chosen f(*files);
        testing::StandIns dialog({{"FRMDATOSCLIENTE", testing::StandIns::answering<CustomerDialogCall>()}});
        f.open();
        f.host.click("btnDatosCliente");   // nothing chosen yet
        EXPECT_TRUE(dialog.opened.empty());
        f.host.rowClick("ListViewDocumentos", 1);
        f.host.click("btnDatosCliente");
        ASSERT_EQ(dialog.names(), V{"FRMDATOSCLIENTE"});
        const auto& asked = dialog.opened[0].request<CustomerDialogCall>();
        EXPECT_EQ(asked.mode, files->history ? CustomerDialogCall::Update::HistoryInvoice
                                             : CustomerDialogCall::Update::Invoice);
        EXPECT_EQ(asked.invoice, "0100000005");

        // What the dialog stores lands on the document of the file shown.
        CustomerEntry e{"V-2", "LUIS", "", "", ""};
        e.target = files->history ? StampTarget::HistoryInvoice : StampTarget::Invoice;
        e.key = "0100000005";
        Record stored(layout::CLIENTES::def);
        EXPECT_EQ(storeCustomer(*f.store, e, stored), "");
        EXPECT_EQ(f.read(files->header, "0100000005")->trimmed(FT::RIF_CLIENTE), "V-2");
        if (files->history) {
            // The current document of the same number keeps its own customer.
            EXPECT_EQ(f.read(FT::def, "0100000005")->trimmed(FT::RIF_CLIENTE), "J-9");
        }
    }
}

// A current document goes on to the invoice form as it is. A history document is first copied into
// the current files under a new number, and that copy is printed.
TEST(DocumentActions, ContinuingMakesTheInvoiceFromTheFileShown) {
    struct Case {
        const DocumentFiles* files;
        MsgAnswer answer;
        V forms;
    };
    const Case cases[] = {
        {&currentDocuments(), MsgAnswer::Yes, {"FRMGENERARFACTURA"}},
        {&currentDocuments(), MsgAnswer::No, {}},
        {&historyDocuments(), MsgAnswer::Yes, {"FRMIMPRIMIRDOCUMENTO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files->header.name);
        Chosen f(*c.files);
        testing::StandIns forms({{"FRMGENERARFACTURA", {}}, {"FRMIMPRIMIRDOCUMENTO", {}}, {"FRMDATOSCLIENTE", {}}});
        f.open();
        f.host.click("btnContinuar");   // no row: nothing
        EXPECT_TRUE(f.host.messages.empty());
        f.host.rowClick("ListViewDocumentos", 1);
        f.host.answerNext(c.answer);
        f.host.click("btnContinuar");
        ASSERT_EQ(f.host.messages.size(), 1u) << f.host.messages.back().text;
        EXPECT_EQ(f.host.messages[0].text, "Desea Continuar?");
        // Only a Yes on a history document changes the reference to the new number; after a No on
        // a current one it is still the chosen document.
        EXPECT_EQ(f.session.referencia07.str(), c.answer == MsgAnswer::Yes && c.files->history ? "0200000040"
                                                                                                 : "0100000005");
        EXPECT_EQ(forms.names(), c.forms);
        if (c.files->history) {
            // The history's document and lines, not the current file's
            // document of the same number; no close number.
            const Record copy = *f.read(FT::def, "0200000040");
            EXPECT_EQ(copy.trimmed(FT::RIF_CLIENTE), "V-1");
            EXPECT_EQ(copy.num(FT::NUMERO_CIERRE).toInt(), 0);
            EXPECT_EQ(copy.trimmed(FT::DOCUMENTO_ORIGEN), "0100000005");
            V lines;
            for (const Record& l : f.all(FR::def))
                if (l.text(FR::DOCUMENTO) == "0200000040") lines.push_back(std::string(l.trimmed(FR::DESCRIPCION)));
            // PLATO 9 would mean that the lines were taken from the current file's document of the
            // same number.
            EXPECT_EQ(lines, (V{"PLATO 1", "PLATO 2", "PLATO 5"}));
        }
    }
}

TEST(DocumentActions, ADocumentGoneFromTheFileShownIsNotLookedForElsewhere) {
    Chosen f(historyDocuments());
    testing::StandIns forms({{"FRMGENERARFACTURA", {}}, {"FRMDATOSCLIENTE", {}}, {"FRMIMPRIMIRDOCUMENTO", {}}});
    f.open();
    // The row is chosen while the document still exists, so the screen keeps a choice that is
    // about to go stale.
    f.host.rowClick("ListViewDocumentos", 1);
    // Another workstation takes it out of the history meanwhile.
    auto file = f.store->connect(layout::HISTORICO_T::def);
    file->open(OpenMode::InputOutput);
    Record h(layout::HISTORICO_T::def);
    h.setText(FT::DOCUMENTO, "0100000005");
    file->remove(h);
    file->close();
    // Both buttons must look the document up again, and each answers with the same message.
    for (const char* button : {"btnContinuar", "btnDatosCliente"}) {
        f.host.answerNext(MsgAnswer::Ok);
        f.host.click(button);
        EXPECT_EQ(f.host.messages.back().text, "Documento Original no se encuentra!") << button;
    }
    EXPECT_TRUE(forms.opened.empty());
    // Just the current document of the same number is left: it was not used instead, and no copy
    // was made.
    EXPECT_EQ(f.all(FT::def).size(), 1u);
}

TEST(DocumentActions, TheBoxChooserListsAtOnceAndTheDateButtonOnlyFillsTheBox) {
    Chosen f(currentDocuments());
    // This permission lets the user choose among the cash boxes; box 01 is added below so that
    // there are two to choose from.
    f.session.regUsrPar.setNum(layout::USUARIOS::TODAS_LAS_CAJAS, 1);
    Record box1(layout::CAJAS::def);
    box1.setText(layout::CAJAS::CAJA, "01");
    box1.setText(layout::CAJAS::NOMBRE, "CAJA PRINCIPAL");
    f.write(box1);
    testing::StandIns calendar(
        {{"FRMFECHA", testing::StandIns::answering<DatePickerCall>([](DatePickerCall::Answer& a) { a.date = "20240315"; })}});
    Form& screen = f.open();
    EXPECT_EQ(screen.title, "CONSULTA DOCUMENTOS, CAJA: 01");
    EXPECT_EQ(screen.c("cmbCaja").items.size(), 2u);
    // Both current documents have numbers starting with 01, the box shown first.
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 2);

    f.host.click("btnFecha");
    EXPECT_EQ(f.text("txtFecha"), "15/03/2024");
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 2);   // until it is listed again
    f.host.select("cmbCaja", 1);                                 // box 02: no documents
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 0);
    // The choice lists again at once, now with the date in the box. The documents were stored
    // without that date, so none is left.
    f.host.select("cmbCaja", 0);
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 0);   // none of 15/03/2024
    f.host.clear("txtFecha");
    // Clearing the date does not list by itself; the button does, and both documents are back.
    f.host.click("btnMostrar");
    EXPECT_EQ(screen.c("ListViewDocumentos").rowCount(), 2);
}

} // namespace
} // namespace ludramek
