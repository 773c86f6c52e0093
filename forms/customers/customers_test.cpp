// The customer dialog, its storing and stamping, the look-up list and the
// national register.
#include "data/testing/failing_store.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cne_clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/text1252.h"
#include "forms/customers/customer_dialog.h"
#include "forms/customers/customer_lookup.h"
#include "sales/customer_store.h"
#include "app/calls/customers.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
using testing::StandIns;
namespace C = layout::CAJAS;
namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;
namespace T = layout::TASASIVA;

// The rule is tied to the first character. J or G, in either case, needs ten characters, while
// V123 passes and so does " J123", whose first character is a blank. Single blanks count towards
// the ten (J 1234 5678 has eleven), but J  1234567 is refused although it spans ten, because of
// its double blank.
TEST(CustomerIds, LegalEntityIdsNeedTheirTenCharacters) {
    const std::pair<const char*, bool> cases[] = {
        {"J123456789", true}, {"J-12345678-9", true}, {"J1234567890", true}, {"j123", false},
        {"J12345678", false}, {"G2000", false},     {"V123", true},         {" J123", true},
        {"J 1234 5678", true}, {"J  1234567", false},
    };
    for (const auto& [id, passes] : cases) {
        SCOPED_TRACE(id);
        // The check gets the id as the record holds it, filled with blanks to 12, so it has to
        // find the typed length itself.
        EXPECT_EQ(idProblem(padRight(id, 12)).empty(), passes);
    }
    EXPECT_EQ(idProblem("j123        "), "Código de cliente inválido!");
    // The blank between B and C counts as used; only the blanks after the last character do not.
    EXPECT_EQ(usedLength("AB C        "), 4);
    EXPECT_EQ(usedLength("            "), 0);
}

TEST(CustomerLookup, SearchPatternStopsAtTwoBlanks) {
    EXPECT_EQ(searchPattern("ANA  LOPEZ"), "ANA");
    EXPECT_EQ(searchPattern("ANA LOPEZ"), "ANA LOPEZ");
    // An empty text becomes one blank, so a search for nothing finds every name shorter than 50
    // characters through its padding.
    EXPECT_EQ(searchPattern(""), " ");
    EXPECT_TRUE(nameMatches(padRight("MARIA ANA", 50), " ANA"));
    // The pattern keeps its leading blank, so ANA has to follow another word: it does in MARIA
    // ANA, but not at the start of ANA MARIA.
    EXPECT_FALSE(nameMatches(padRight("ANA MARIA", 50), " ANA"));
    EXPECT_FALSE(nameMatches(padRight("ANA", 50), "ana"));
}

// The tests lean on these details: the second customer is deactivated (ESTADO 1), the order has no
// customer yet, and the invoice has none either but already carries payment form 1.
const char* kRecords = R"json({
 "CLIENTES": [
  {"RIF": "J123456789", "NOMBRE": "INVERSIONES EL SAMÁN, C.A.", "CEDULA": "J123456789", "DIRECCION": "CARACAS",
   "TELEFONO": "0212-5550101", "DATO-ADICIONAL1": "CONTRIBUYENTE ESPECIAL", "ESTADO": " "},
  {"RIF": "V11111111", "NOMBRE": "ANA MARÍA LÓPEZ", "ESTADO": "1"},
  {"RIF": "V22222222", "NOMBRE": "PEDRO ANA"}
 ],
 "PEDIDOS-T": [{"MESA": "01", "TOTAL": "100.00"}],
 "FACTURAS-T": [{"DOCUMENTO": "0100000007", "DOCUMENTO-2": "0100000007", "RIF-CLIENTE": "", "FORMA-PAGO-2602": 1}]
})json";

struct DialogFixture : Fixture {
    StandIns list{{"FRMCONSULTACLIENTES",
                   StandIns::answering<CustomerLookupCall>([](CustomerLookupCall::Answer& a) { a.id = "J123456789"; })}};
    // The customer of table 01's order.
    CustomerDialogCall::Request request{.mode = CustomerDialogCall::Update::Order, .table = "01"};
    // Empty until open(), because creating the call is what brings the dialog up.
    std::optional<testing::CallUnderTest<CustomerDialogCall>> call;

    DialogFixture() {
        load(kRecords);
        session.regEmpPar.setText(E::ETIQUETA_RIF, "RIF");
        // The address a new customer is offered when nothing else supplies one.
        session.reg07Par.setText(C::DIRECCION_CLIENTE, "AV. URDANETA, CARACAS");
    }
    void open() { call.emplace(*this, request); }
    // A reference to the box's text. Assigning to it skips the key handling, so length limits
    // apply only to text sent through typeInto or the on-screen keys. The dialog must be the top
    // form.
    std::string& box(int i) { return host.top()->c("txtDatosCliente", i).text; }
    // Sends one key per Windows-1252 byte, so Ñ is a single key and not the two bytes of its UTF-8
    // form. The text is added to what the box holds, and moving the focus first sets off whatever
    // leaving the previous box does.
    void typeInto(int i, const std::string& text) {
        host.focus("txtDatosCliente", i);
        for (unsigned char ch : utf8ToCp1252(text)) host.key(ch);
    }
    bool isOpen() { return host.find("FRMDATOSCLIENTE") != nullptr; }
    // A national register in the installation's CNE folder.
    void makeRegister() {
        auto cne = Store::createFolder(dir / "CNE");
        // Inside a helper, a failed ASSERT returns from the helper only; the test that called it
        // goes on and fails later for want of the register.
        ASSERT_TRUE(cne->create(layout::CNE_CLIENTES::def));
        auto f = cne->connect(layout::CNE_CLIENTES::def);
        f->open(OpenMode::InputOutput);
        Record r(layout::CNE_CLIENTES::def);
        r.setText(layout::CNE_CLIENTES::RIF, "V9876543");
        r.setText(layout::CNE_CLIENTES::NOMBRE, utf8ToCp1252("CARLOS ANDRÉS BRICEÑO"));
        f->write(r);
        ASSERT_TRUE(f->ok());
    }
};

// Follows one new customer from the on-screen keyboard to the stored record, the stamp on the
// order and the answer to the caller.
TEST(CustomerDialog, NewCustomerFromTheRegisterWithTheDecreeChoiceStampsTheOrder) {
    DialogFixture f;
    f.makeRegister();
    f.session.reg07Par.setNum(C::CONSULTA_CEDULA, 1);
    f.session.regEmpPar.setNum(E::DECRETO_2602, 1);
    f.session.regIvaPar.setNum(T::TASA_1, Decimal(1600, 2));
    f.session.regIvaPar.setNum(T::TASA_2, Decimal(800, 2));
    // 8.00, equal to the second rate above, and the dialog opens with form 1 already chosen. The
    // test with 12.00, which equals none of its rates, opens with no form chosen.
    f.session.ivaDecreto2602 = Decimal(800, 2);
    f.open();
    Form& d = *f.host.top();
    EXPECT_TRUE(d.c("btnFormaPago").visible);
    EXPECT_EQ(d.c("btnFormaPago").caption, "1 - MEDIO ELECTRONICO");
    // The id typed on the on-screen keyboard, then the look-up on leaving it.
    for (int key : {24, 40, 39, 38, 37, 36, 35, 34}) f.host.click("BtnCliente", key);   // V 9 8 7 6 5 4 3
    EXPECT_EQ(f.box(1), "V9876543");
    // Leaving box 1 starts the look-up. The register holds only a name, so the address comes from
    // the cash box's default set in the fixture.
    f.host.focus("txtDatosCliente", 2);
    EXPECT_EQ(f.box(2), "CARLOS ANDRÉS BRICEÑO");
    EXPECT_EQ(f.box(3), "AV. URDANETA, CARACAS");
    // Each press moves on to another payment form; the order must later carry the one shown last,
    // 2.
    f.host.click("btnFormaPago");
    EXPECT_EQ(d.c("btnFormaPago").caption, "2 - EFECTIVO");
    f.typeInto(5, "0414_555");
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.isOpen());

    const Record c = *f.read(CL::def, "V9876543");
    EXPECT_EQ(c.trimmed(CL::NOMBRE), utf8ToCp1252("CARLOS ANDRÉS BRICEÑO"));
    EXPECT_EQ(c.trimmed(CL::CEDULA), "V9876543");
    EXPECT_EQ(c.trimmed(CL::TELEFONO), "0414_555");   // the phone keeps what was typed
    const Record order = *f.read(PT::def, "01");
    EXPECT_EQ(order.trimmed(PT::RIF_CLIENTE), "V9876543");
    EXPECT_EQ(order.text(PT::FORMA_PAGO_2602), "2");
    ASSERT_TRUE(f.call->answer().accepted);
    // The company has the decree switched on, yet the answer says it is not active, since the
    // cashier moved from form 1 to form 2.
    EXPECT_FALSE(f.call->answer().decreeActive);
    EXPECT_EQ(f.call->answer().customer->trimmed(CL::RIF), "V9876543");
}

// Walks through the refusals one at a time: a badly formed id, then an empty id, then an empty
// name. Each message must leave the dialog open, or the next step would have nothing to act on.
TEST(CustomerDialog, ChecksComeInOrderAndNothingIsStoredUntilTheyPass) {
    DialogFixture f;
    f.open();
    f.typeInto(1, "j123");
    f.typeInto(2, "ALGUIEN");
    // The answer is queued ahead of the click because the message appears, and must be answered,
    // while the click is being handled.
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Código de cliente inválido!");
    f.host.click("btnBorrarTodo");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Código no puede ser vacio!");
    f.typeInto(1, "V555");
    f.host.focus("txtDatosCliente", 2);
    // Emptied only after box 1 has been left, so nothing the look-up put there can stand in for a
    // typed name.
    f.box(2).clear();
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Nombre de cliente inválido!");
    EXPECT_FALSE(f.read(CL::def, "V555"));
    // The order is checked as well as the customer file: a refused entry must not leave a stamp
    // either.
    EXPECT_TRUE(f.read(PT::def, "01")->trimmed(PT::RIF_CLIENTE).empty());
    // Escape leaves without storing anything.
    f.host.key(keys::Escape);
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.read(CL::def, "V555"));
    EXPECT_FALSE(f.call->answer().accepted);
}

// With decree 2602 and no payment form chosen (a new customer whose rate
// names none), that is refused before the empty boxes are.
TEST(CustomerDialog, WithTheDecreeThePaymentFormIsCheckedFirst) {
    DialogFixture f;
    f.session.regEmpPar.setNum(E::DECRETO_2602, 1);
    f.session.regIvaPar.setNum(T::TASA_1, Decimal(1600, 2));
    f.session.regIvaPar.setNum(T::TASA_2, Decimal(800, 2));
    f.session.regIvaPar.setNum(T::TASA_3, Decimal(3100, 2));
    // 12.00 matches none of 16.00, 8.00 and 31.00, so the button keeps its neutral caption and no
    // form is chosen.
    f.session.ivaDecreto2602 = Decimal(1200, 2);
    f.open();
    EXPECT_EQ(f.host.top()->c("btnFormaPago").caption, "FORMA PAGO");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Forma de Pago Inválida!");
    // The refusal also moves the focus to the button the cashier has to press.
    EXPECT_EQ(f.host.top()->focused()->name(), "btnFormaPago");
    EXPECT_TRUE(f.isOpen());
}

// An invoice already carries its payment form, so the button stays hidden even with the decree on,
// and storing must change the customer without touching that form.
TEST(CustomerDialog, InvoiceModeKeepsTheStampedDecreeFormAndTheCustomersOwnData) {
    DialogFixture f;
    f.session.regEmpPar.setNum(E::DECRETO_2602, 1);
    f.request = {.mode = CustomerDialogCall::Update::Invoice, .invoice = "0100000007"};
    f.open();
    EXPECT_FALSE(f.host.top()->c("btnFormaPago").visible);
    // Salir with an empty name stays open in invoice mode.
    f.host.click("btnSalir");
    EXPECT_TRUE(f.isOpen());
    f.host.click("btnConsultar");
    EXPECT_EQ(f.box(1), "J123456789");
    f.host.focus("txtDatosCliente", 3);   // box 1 left: the look-up
    EXPECT_EQ(f.box(2), "INVERSIONES EL SAMÁN, C.A.");
    EXPECT_EQ(f.box(5), "0212-5550101");
    f.box(3) = "LA CANDELARIA";
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.isOpen());
    const Record inv = *f.read(FT::def, "0100000007");
    EXPECT_EQ(inv.trimmed(FT::RIF_CLIENTE), "J123456789");
    // This 1 comes from the loaded invoice. A stamp that wrote the dialog's own, never chosen form
    // would overwrite it.
    EXPECT_EQ(inv.text(FT::FORMA_PAGO_2602), "1");
    const Record c = *f.read(CL::def, "J123456789");
    EXPECT_EQ(c.trimmed(CL::DIRECCION), "LA CANDELARIA");
    // The dialog's five boxes do not show this field, so it survives only if the stored record
    // starts from the one on file.
    EXPECT_EQ(c.trimmed(CL::DATO_ADICIONAL1), "CONTRIBUYENTE ESPECIAL");
}

// Each box takes at most what the record keeps of it, typed or keyed on the
// screen's keyboard: the name the cashier sees is the name stored, never
// one cut in silence.
TEST(CustomerDialog, EachBoxTakesWhatItsRecordKeeps) {
    DialogFixture f;
    f.open();
    const struct { int box; size_t keeps; } boxes[] = {{1, 12}, {2, 50}, {3, 80}, {4, 80}, {5, 80}};
    for (const auto& b : boxes) {
        f.host.focus("txtDatosCliente", b.box);
        // Typing adds to the text, and leaving an earlier box may have filled this one, so it is
        // emptied to make the count exact.
        f.box(b.box).clear();
        // 90 characters overrun even the widest boxes of 80, so each of the five limits is
        // reached.
        f.typeInto(b.box, std::string(90, 'V'));
        EXPECT_EQ(f.box(b.box), std::string(b.keeps, 'V')) << "box " << b.box;
    }
    f.box(2).clear();
    f.host.focus("txtDatosCliente", 2);
    // The on-screen keys take their own way into the box, so the limit of 50 is tried again with
    // 60 presses.
    for (int k = 0; k < 60; ++k) f.host.click("BtnCliente", 1);   // Q
    EXPECT_EQ(f.box(2), std::string(50, 'Q'));
    f.host.click("btnAceptar");
    EXPECT_FALSE(f.isOpen());
    // The customer is found under twelve Vs: box 1 kept 12 of the 90, and an id beginning with V
    // needs no minimum of ten.
    EXPECT_EQ(f.read(CL::def, std::string(12, 'V'))->trimmed(CL::NOMBRE), std::string(50, 'Q'));
}

// Under the label NIT a lone "2" is the generic customer; under RIF it stays
// "2". The on-screen space key types "_", a blank once the box is left.
TEST(CustomerDialog, TheGenericCustomerAndTheOnScreenSpaceInTheId) {
    const struct { const char* label; const char* id; } cases[] = {{"NIT", "222222222"}, {"RIF", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new fixture for each label, since the label has to be in the session before the dialog
        // opens.
        DialogFixture f;
        f.session.regEmpPar.setText(E::ETIQUETA_RIF, c.label);
        f.open();
        f.typeInto(1, "2");
        f.host.focus("txtDatosCliente", 2);
        EXPECT_EQ(f.box(1), c.id);
    }
    DialogFixture f;
    f.open();
    for (int key : {24, 42}) f.host.click("BtnCliente", key);   // V, ESPACIO
    EXPECT_EQ(f.box(1), "V_");
    // The underscore must still be there after more typing; it turns into a blank only when the
    // box is left.
    f.typeInto(1, "1");
    EXPECT_EQ(f.box(1), "V_1");
    f.host.focus("txtDatosCliente", 2);
    EXPECT_EQ(f.box(1), "V 1");
}

// What reaches the customer file: control bytes blank in every field, the
// on-screen space a blank in the name, id copy and address only ("@" and "_"
// of an e-mail stay); an existing customer keeps its status and additional
// data.
TEST(CustomerStore, TheRecordTakesTypedTextAsItMayBeStored) {
    // The values are the id, name, address, e-mail and phone. In the name both the underscore and
    // the control byte become blanks, giving ANA L ÓPEZ; the phone loses only its final \r and
    // keeps the underscore.
    const CustomerEntry e{"V1\x07", utf8ToCp1252("ANA_L\x01ÓPEZ"), "CALLE_1\tNORTE", "ana_l@correo.com", "0414_555\r"};
    Record onFile(CL::def);
    onFile.setText(CL::ESTADO, "1");
    onFile.setText(CL::DATO_ADICIONAL1, "CONTRIBUYENTE ESPECIAL");
    const Record r = customerRecord(e, onFile);
    EXPECT_EQ(r.trimmed(CL::RIF), "V1");
    EXPECT_EQ(r.trimmed(CL::CEDULA), "V1");
    EXPECT_EQ(r.trimmed(CL::NOMBRE), utf8ToCp1252("ANA L ÓPEZ"));
    EXPECT_EQ(r.trimmed(CL::DIRECCION), "CALLE 1 NORTE");
    EXPECT_EQ(r.trimmed(CL::EMAIL), "ana_l@correo.com");
    EXPECT_EQ(r.trimmed(CL::TELEFONO), "0414_555");
    EXPECT_EQ(r.text(CL::ESTADO), "1");
    EXPECT_EQ(r.trimmed(CL::DATO_ADICIONAL1), "CONTRIBUYENTE ESPECIAL");
}

// Makes the first change to the store fail, then the second, and so on until a run needs fewer
// changes than n. With two changes, runs 1 and 2 fail and run 3 succeeds. After each failure
// neither the customer nor the stamp may be on file.
TEST(CustomerStore, CustomerAndStampLandTogetherOrNotAtAll) {
    Fixture f;
    f.load(kRecords);
    CustomerEntry e{"V7654321", utf8ToCp1252("LUISA_RÍOS"), "LOS PALOS GRANDES", "", "", StampTarget::Order, "01", 1};
    FailingStore failing(*f.store);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        failing.failChange(n);
        Record stored(CL::def);
        const std::string problem = storeCustomer(failing, e, stored);
        // The run ended before reaching change n, so nothing failed: this is the complete store,
        // and the loop is over.
        if (failing.changes() < n) {
            EXPECT_EQ(problem, "");
            break;
        }
        EXPECT_NE(problem, "");
        EXPECT_FALSE(f.read(CL::def, "V7654321"));
        EXPECT_TRUE(f.read(PT::def, "01")->trimmed(PT::RIF_CLIENTE).empty());
    }
    // Changes count from 1, so 0 matches none and only the failing commit set below remains.
    failing.failChange(0);
    EXPECT_EQ(f.read(CL::def, "V7654321")->trimmed(CL::NOMBRE), utf8ToCp1252("LUISA RÍOS"));
    EXPECT_EQ(f.read(PT::def, "01")->trimmed(PT::RIF_CLIENTE), "V7654321");

    // Here the changes themselves succeed and the commit fails, which must still undo the new
    // customer and report the problem.
    failing.failCommit();
    e.id = "V1010101";
    Record stored(CL::def);
    EXPECT_EQ(storeCustomer(failing, e, stored), "Problemas al grabar clientes!");
    EXPECT_FALSE(f.read(CL::def, "V1010101"));
}

TEST(CustomerLookupForm, ListsUpToTheLimitAndSearchesActiveNames) {
    Fixture f;
    f.load(kRecords);
    // Set before the call, which opens the form and fills the list at once. With a limit of 2, the
    // third customer in id order, V22222222, is left out.
    f.session.reg07Par.setNum(C::MAXIMO_CLIENTES, 2);
    testing::CallUnderTest<CustomerLookupCall> call(f, {});
    Form& l = *f.host.top();
    ASSERT_EQ(l.c("ListViewConsultaClientes").rowCount(), 2);
    EXPECT_EQ(l.c("ListViewConsultaClientes").cell(2, 1), "V11111111");   // deactivated, still listed
    f.host.type("txtBusqueda", "ANA");
    f.host.click("btnBuscar");
    // ANA also occurs in ANA MARÍA LÓPEZ, but that customer is deactivated, so the search leaves
    // one row. That row lay beyond the opening limit.
    ASSERT_EQ(l.c("ListViewConsultaClientes").rowCount(), 1);
    EXPECT_EQ(l.c("ListViewConsultaClientes").cell(1, 2), "PEDRO ANA");
    f.host.rowClick("ListViewConsultaClientes", 1);
    f.host.click("btnAceptar");
    EXPECT_EQ(call.answer().id.str(), padRight("V22222222", 12));
}

} // namespace
} // namespace ludramek
