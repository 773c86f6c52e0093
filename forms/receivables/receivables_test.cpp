// Receivables: debts from movements, the payment screen and its record, the
// debt choice, the account screen and the two variable-file reports.
#include "forms/receivables/debts.h"

#include "data/layouts/clientes.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/layouts/empresas.h"
#include "data/testing/golden.h"
#include "data/text1252.h"
#include "forms/receivables/payment_record.h"
#include "forms/receivables/payment_screen.h"
#include "forms/receivables/payment_table.h"
#include "forms/receivables/testing/receivables.h"
#include "forms/receivables/variable_report.h"
#include "forms/testing/begin_outage.h"
#include "forms/testing/calls.h"
#include "forms/testing/stand_in_forms.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
using namespace receivablestest;
namespace fs = std::filesystem;

// The account fixture holds seven movements, six of this customer and one under a longer code that
// begins the same way. The six must come down to two open debts: reference 123 with 60,00 owed and
// another with 30,00 in the customer's favour.
TEST(ReceivableDebts, ARunOfOneReferenceIsADebtDescribedByItsCharge) {
    Fixture f;
    account(f);
    std::vector<Record> movements;
    ASSERT_TRUE(movementsOf(*f.store, "V12345678", movements).found());
    ASSERT_EQ(movements.size(), 6u);   // not the longer code's
    const auto open = openDebts(movements);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].referencia, 123);
    EXPECT_EQ(open[0].saldo, money(6000));
    EXPECT_EQ(open[0].tipo, "FA");                // the morning payment came first
    EXPECT_EQ(open[0].vence, "20240304");
    EXPECT_EQ(open[1].saldo, money(-3000));
    // The sign decides which sum an amount enters, and the credits are kept positive: 60,00 less
    // 30,00 leaves a balance of 30,00.
    DebtTotals t;
    for (const Debt& d : open) t.add(d.saldo);
    EXPECT_EQ(t.debitos, money(6000));
    EXPECT_EQ(t.creditos, money(3000));
    EXPECT_EQ(t.saldo(), money(3000));
    // A code that is only the beginning of a stored one matches nothing, and finding nothing is
    // not a failure; the vector filled by the earlier read must also come back empty.
    ASSERT_FALSE(movementsOf(*f.store, "V1234567", movements).failed());
    EXPECT_TRUE(movements.empty());
}

// Follows one payment from the typed amounts to the bytes of the written record, with the clock
// fixed so that the record's key is known beforehand.
TEST(ReceivablePayment, RecordsTheDebtPaidWithTheCashThatPaidIt) {
    Fixture f;
    account(f);
    paymentForms(f);
    f.clock.set({2024, 3, 5, 16, 20, 0, 0});
    writeValue(f.session, *sharedItem("MONTO-VUELTO-LEC"), "12.50");   // a payment's change before
    testing::CallUnderTest<ReceivablePaymentCall> pay(f, handOver(f.session, 123, 6000));
    Form& form = *f.host.top();
    EXPECT_EQ(form.c("btnFormaPago", 2).caption, "TARJETA DE CRÉDITO");
    EXPECT_FALSE(form.c("txtMonto", 3).visible);
    EXPECT_EQ(form.c("lblTotalFactura").caption, "60,00");
    // With 20 on the card and then 150 in cash, the cash alone covers the 60,00 owed. The card box
    // is emptied, the total received is 150,00 and not 170,00, and the change is 150 - 60 = 90,00.
    typeInto(f.host, "txtMonto", 2, "20");
    typeInto(f.host, "txtMonto", 1, "150");
    // Moving to the other box leaves the cash box, and leaving an amount box is what computes the
    // totals checked next.
    f.host.focus("txtMonto", 2);
    EXPECT_EQ(form.c("txtMonto", 2).text, "");
    EXPECT_EQ(form.c("lblVuelto").caption, "90,00");
    EXPECT_EQ(form.c("lblTotalRecibido").caption, "150,00");

    f.host.answerNext(MsgAnswer::Yes);
    f.host.click("btnAceptar");
    EXPECT_TRUE(f.host.openForms().empty());
    // The change of the last payment was cleared as the screen opened; its
    // own change is not it.
    EXPECT_EQ(valueOf(f.session, *sharedItem("MONTO-VUELTO-LEC")), "0.00");
    // The key is the customer code, the reference in eight digits and the time to the hundredth:
    // 00000123, then 16200000 for 16:20:00.00.
    const auto written = f.read(C::def, kCliente + "0000012316200000");
    ASSERT_TRUE(written);
    const Record& r = *written;
    // A payment is stored as a negative amount, here -60,00: the fourteenth digit, a 0, carries
    // the minus sign and so reads P.
    EXPECT_EQ(r.text(C::MONTO), "0000000000600P");
    EXPECT_EQ(r.text(C::CAJA), "03");
    EXPECT_EQ(r.text(C::FECHA_6), "20240305");
    EXPECT_EQ(r.num(C::TOTAL_RECIBIDO), money(15000));
    EXPECT_EQ(r.num(C::VUELTO), money(9000));
    EXPECT_EQ(r.text(C::PAGO_TIPO[0]), "1");
    EXPECT_EQ(r.num(C::PAGO_MONTO[0]), money(15000));
    // A row that paid nothing and the rows beyond the forms are empty entries.
    const std::string empty = "0000" + std::string(20, ' ') + std::string(17, '0');
    // An entry takes 41 bytes: 4 zeros, 20 blanks and 17 zeros. Index 1 is the card, whose 20 was
    // taken back; index 9 is a tenth entry, beyond the nine boxes the screen can have.
    EXPECT_EQ(r.at(C::PAGO_TIPO[1].offset, 41), empty);
    EXPECT_EQ(r.at(C::PAGO_TIPO[9].offset, 41), empty);
    // These are fourteen NUL bytes, not the character 0 that fills the empty payment entries.
    EXPECT_EQ(r.at(C::MONTO_PORCENTAJE.offset, 14), std::string(14, '\0'));
}

// Aceptar has two gates: the amounts must cover the debt, and the question must be answered Yes.
// The test stops at each in turn and counts the movements to show that nothing was written.
TEST(ReceivablePayment, RefusesAMissingAmountAndAsksBeforeWriting) {
    Fixture f;
    account(f);
    paymentForms(f);
    testing::CallUnderTest<ReceivablePaymentCall> pay(f, handOver(f.session, 123, 6000));
    // One short of the 60,00 owed, so Aceptar refuses before it asks anything.
    typeInto(f.host, "txtMonto", 1, "59");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    // The button of a payment form puts the whole debt in its own box, 60,00, and not the 1,00
    // that the cash left missing.
    f.host.click("btnFormaPago", 2);
    EXPECT_EQ(f.host.top()->c("txtMonto", 2).text, "60,00");
    f.host.answerNext(MsgAnswer::No);
    f.host.click("btnAceptar");
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, "Montos incorrectos!");
    EXPECT_EQ(f.host.messages[1].text, "Desea cancelar el documento?");
    EXPECT_EQ(f.host.messages[1].defaultAnswer, MsgAnswer::Yes);
    // Seven is the number of movements the fixture began with.
    EXPECT_EQ(f.all(C::def).size(), 7u);
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(f.all(C::def).size(), 7u);
}

// Two workstations pay one debt at once: the first payment lands, the
// second finds the balance changed and writes nothing.
TEST(ReceivablePayment, TwoWorkstationsNeverPayOneDebtTwice) {
    Fixture f;
    account(f);
    paymentForms(f);
    testing::CallUnderTest<ReceivablePaymentCall> pay(f, handOver(f.session, 123, 6000));
    typeInto(f.host, "txtMonto", 1, "60");

    // A second store over the same folder plays the other workstation. It pays after this screen
    // has opened and taken its amount, so the balance the screen works with is already out of
    // date.
    auto other = Store::openFolder(f.dir / "DATA");
    ReceivablePayment p;
    p.cliente = kCliente;
    p.referencia = 123;
    p.monto = money(6000);
    p.caja = 1;
    p.fecha = "20240305";
    p.totalRecibido = money(6000);
    // The first call settles the 60,00. The second repeats the same request and is turned away
    // because monto no longer agrees with what the debt owes.
    EXPECT_EQ(recordPayment(*other, f.clock, p).outcome, PaymentOutcome::Written);
    EXPECT_EQ(recordPayment(*other, f.clock, p).outcome, PaymentOutcome::BalanceChanged);

    f.host.answerNext(MsgAnswer::Yes);
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    // The first message is the usual question: the changed balance comes to light only after the
    // Yes, when the payment is recorded.
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[1].text, "Saldo de la deuda cambió!");
    std::vector<Record> movements;
    ASSERT_TRUE(movementsOf(*f.store, kCliente, movements).found());
    EXPECT_EQ(movements.size(), 7u);   // the one payment, at the hundredth after the first
}

// The key of a movement ends in its time, so two for one debt in the same hundredth would collide.
// The second must move on to a free hundredth instead of failing or replacing the first.
TEST(ReceivablePayment, TwoPaymentsInOneHundredthBothLand) {
    Fixture f;
    f.write(movement("FA", 200, 9000000, 20240305, 10000));
    ReceivablePayment p;
    p.cliente = kCliente;
    p.referencia = 200;
    p.monto = money(10000);
    p.fecha = "20240305";
    // Less than the 100,00 owed, and still accepted: recordPayment does not itself ask that the
    // money received cover the debt.
    p.totalRecibido = money(4000);
    // Two payments of one debt in one hundredth: the second takes the next.
    f.write(movement("CA", 200, 12000000, 20240305, 0));
    // The movement already in place has amount 0, so it occupies the hundredth but leaves the
    // balance at 100,00, and the payment passes the balance check.
    EXPECT_EQ(recordPayment(*f.store, f.clock, p).outcome, PaymentOutcome::Written);
    // 12000000 was taken, so the payment is found at 12000001.
    EXPECT_TRUE(f.read(C::def, kCliente + "0000020012000001"));
}

TEST(DebtChoice, AClickedDebtGoesToThePaymentScreenWithItsBalance) {
    Fixture f;
    account(f);
    testing::StandIns standIns{{"FRMCANCELACIONCUENTASPORCOBRAR", testing::StandIns::answering<ReceivablePaymentCall>()}};
    testing::CallUnderTest<DebtChoiceCall> choice(f, {.customer = kCliente, .payer = "JUAN PÉREZ", .cashBox = "03"});
    Form& form = *f.host.top();
    const Control& list = form.c("ListViewCxC");
    ASSERT_EQ(list.rowCount(), 2);
    // Cells are numbered row first, then column, both from 1: column 6 holds debits and column 7
    // credits, so the customer's 30,00 in favour shows in column 7 without a sign.
    EXPECT_EQ(list.cell(1, 1), "123");
    EXPECT_EQ(list.cell(1, 3), "04/03/2024");
    EXPECT_EQ(list.cell(1, 6), "60,00");
    EXPECT_EQ(list.cell(2, 7), "30,00");
    EXPECT_EQ(form.c("txtSaldo").text, "30,00");
    f.host.rowClick("ListViewCxC", 1);
    ASSERT_EQ(standIns.opened.size(), 1u);
    const auto& payment = standIns.opened[0].request<ReceivablePaymentCall>();
    EXPECT_EQ(paymentReference(payment.debts, 1), 123);
    EXPECT_EQ(paymentAmount(payment.debts, 1), money(6000));
    EXPECT_EQ(payment.customer.view(), kCliente);
    EXPECT_EQ(payment.payer, "JUAN PÉREZ");
    EXPECT_EQ(payment.cashBox, "03");
    EXPECT_TRUE(f.host.openForms().empty());
}

TEST(ReceivablesScreen, LooksUpTheCustomerAndListsMovementsOrDebts) {
    Fixture f;
    account(f);
    f.load(R"({"CLIENTES": [{"RIF": "V12345678", "NOMBRE": "JUAN PÉREZ"},
                            {"ESTADO": "1", "RIF": "V99", "NOMBRE": "INACTIVO"}]})");
    testing::StandIns debts{{"FRMCANCELACUENTASPORCOBRAR", testing::StandIns::answering<DebtChoiceCall>()}};
    testing::CallUnderTest<ReceivablesCall> screen(f, {.cashBox = "03"});
    Form& form = *f.host.top();
    f.host.type("txtCodigoCliente", "V12345678");
    f.host.key(keys::Enter);
    EXPECT_EQ(form.c("txtNombreCliente").text, "JUAN PÉREZ");
    EXPECT_EQ(form.c("ListViewCxC").rowCount(), 6);
    // Each movement counts separately here: 250,00 less 220,00 gives 30,00, the same balance as
    // the two open debts give with 60,00 less 30,00.
    EXPECT_EQ(form.c("txtDebitos").text, "250,00");
    EXPECT_EQ(form.c("txtCreditos").text, "220,00");
    EXPECT_EQ(form.c("txtSaldo").text, "30,00");
    f.host.click("Tipo", 2);
    EXPECT_EQ(form.c("ListViewCxC").rowCount(), 2);
    f.host.click("btnPagos");
    ASSERT_EQ(debts.opened.size(), 1u);
    const auto& choice = debts.opened[0].request<DebtChoiceCall>();
    // The debt choice receives the code, the name and the cash box from this screen; the name
    // comes from the read-only box and is turned back into Windows-1252.
    EXPECT_EQ(choice.customer.view(), kCliente);
    EXPECT_EQ(choice.payer, utf8ToCp1252("JUAN PÉREZ"));
    EXPECT_EQ(choice.cashBox, "03");

    f.host.clear("txtCodigoCliente");
    // V99 exists in the store but has ESTADO 1, so it gets the same refusal as an unknown code.
    f.host.type("txtCodigoCliente", "V99");
    // The reply is queued before the key, because the message comes up while the key is still
    // being handled.
    f.host.answerNext(MsgAnswer::Ok);
    f.host.key(keys::Enter);
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, "Cliente no existe ó está desactivado!");
    EXPECT_EQ(form.c("ListViewCxC").rowCount(), 0);
    f.host.click("btnSalir");
}

TEST(ReceivableReports, DebtReportAndStatementOfAFixtureCustomer) {
    Fixture f;
    account(f);
    f.load(R"({"CLIENTES": [{"RIF": "V12345678", "NOMBRE": "JUAN PÉREZ", "CEDULA": "12345678",
                             "DIRECCION": "AV. PRINCIPAL, CASA 5"}]})");
    // The company data and the session date are set to fixed values because the reports are
    // compared with stored files.
    f.session.regEmpPar.setText(layout::EMPRESAS::RIF, "J-12345678-9");
    f.session.regEmpPar.setText(layout::EMPRESAS::NOMBRE, "RESTAURANT LA ESQUINA, C.A.");
    f.session.fechaSistema = "20240305";
    f.host.start("FRMCUENTASPORCOBRAR");
    f.host.type("txtCodigoCliente", "V12345678");
    f.host.key(keys::Enter);
    f.host.click("btnCuentaporCobrar");
    f.host.click("btnEstadodeCuentas");
    const fs::path golden = fs::path(LUDRAMEK_SOURCE) / "forms/receivables/golden";
    EXPECT_TRUE(testing::matchesGolden(golden / "PCOBDEUDA.TXT", testing::readBytes(f.dir / "REPORTES" / "PCOBDEUDA.TXT")));
    EXPECT_TRUE(testing::matchesGolden(golden / "EDOCUENTA.TXT", testing::readBytes(f.dir / "REPORTES" / "EDOCUENTA.TXT")));
    // The runner records the commands, so the test checks their text and their order: one for each
    // report, in the order of the clicks.
    EXPECT_EQ(f.commands.lines, (std::vector<std::string>{"RPTVIEW REPORTES\\PCOBDEUDA.TXT", "RPTVIEW REPORTES\\EDOCUENTA.TXT"}));
}

// Amounts are right-aligned in 18 characters, with a comma between thousands. totalAmount prints
// zero as 0.00, while columnAmount leaves zero blank, drops the sign and writes five hundredths as
// .05.
TEST(ReceivableReports, ValueFormats) {
    EXPECT_EQ(totalAmount(Decimal()), std::string(14, ' ') + "0.00");
    EXPECT_EQ(totalAmount(money(123450)), std::string(10, ' ') + "1,234.50");
    EXPECT_EQ(totalAmount(money(100000000)), std::string(6, ' ') + "1,000,000.00");
    EXPECT_EQ(columnAmount(Decimal()), std::string(18, ' '));
    EXPECT_EQ(columnAmount(money(5)), std::string(15, ' ') + ".05");
    EXPECT_EQ(columnAmount(money(-6000)), std::string(13, ' ') + "60.00");
    EXPECT_EQ(countValue(0), "  0");
    EXPECT_EQ(referenceValue(123), "00000123  ");
    VariableReport v;
    v.value("NOMBRE", "O'BRIEN\r\nX");
    // The carriage return and the line feed each become a blank and the apostrophe stays as it is;
    // the ten characters are then filled with 240 blanks to a width of 250.
    EXPECT_EQ(v.lines()[0], "<VAR NOMBRE                        ='O'BRIEN  X" + std::string(240, ' ') + "'>");
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// The data server lost as the payment begins its unit of work: the cashier
// hears so, and the debt is still owed.
TEST(ReceivablePayment, AServerLostAsThePaymentBeginsIsNamed) {
    std::string why;
    const auto outage = test_support::ServerOutage::prepare(why);
    // Without a server to take away the test is skipped with the reason, not failed.
    if (!outage) GTEST_SKIP() << "no server to take away: " << why;
    Fixture f(outage->conninfo());
    account(f);
    paymentForms(f);
    const auto request = handOver(f.session, 123, 6000);
    const auto shown = testing::runLosingServerAtBegin<Fixture>(*outage, f, [request](Runtime& rt, Fixture& f) {
        f.host.start([&rt, request] { rt.call<ReceivablePaymentCall>(request); });
        typeInto(f.host, "txtMonto", 1, "60");
        f.host.answerNext(MsgAnswer::Yes);
        f.host.click("btnAceptar");
        return std::string();
    });
    // The question comes before the unit of work begins, so the cashier has already said Yes when
    // the loss is reported, and the message adds that nothing was changed.
    EXPECT_EQ(shown, (std::vector<std::string>{"Desea cancelar el documento?",
                                               testing::kServerLost + " No se cambió nada."}));
    std::vector<Record> movements;
    ASSERT_TRUE(movementsOf(*f.store, kCliente, movements).found());
    // The six movements from before the payment, and no seventh.
    EXPECT_EQ(movements.size(), 6u);
}

// The data server lost while the payment's question waits, the
// workstation's connections open: the payment finds it gone at its first
// statement, the cashier hears so, and the debt is still owed.
TEST(ReceivablePayment, AServerLostWhileItsQuestionWaitsIsNamed) {
    // The functions of a case are not listed in running order: the second prepares the data and
    // leaves the question waiting, the first answers it once the server is gone, and the last
    // checks the store.
    const std::vector<testing::OutageCase<Fixture>> cases = {
        {"recording the payment", "",
         [](Runtime&, Fixture& f) {
             // This answers a message already on screen, unlike answerNext, which queues a reply
             // for a message still to come.
             f.host.answer(MsgAnswer::Yes);
             return std::string();
         },
         testing::serverLostAt("CUENTASPORCOBRAR"),
         [](Runtime& rt, Fixture& f) {
             account(f);
             paymentForms(f);
             const auto request = handOver(f.session, 123, 6000);
             f.host.start([&rt, request] { rt.call<ReceivablePaymentCall>(request); });
             typeInto(f.host, "txtMonto", 1, "60");
             // No reply is queued, so the click leaves the question pending, the state in which
             // the server is to be lost.
             f.host.click("btnAceptar");
             ASSERT_EQ(f.host.pendingMessage()->text, "Desea cancelar el documento?");
         },
         [](Fixture& f) {
             std::vector<Record> movements;
             ASSERT_TRUE(movementsOf(*f.store, kCliente, movements).found());
             EXPECT_EQ(movements.size(), 6u);
         }},
    };
    testing::expectEachNamesTheLostServer(cases, testing::formFixtures(), testing::LostServer::WhileIdle);
}

} // namespace
} // namespace ludramek
