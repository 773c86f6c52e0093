/*
 * Shows a customer's movements or open debts in a list with totals and leads a chosen debt to its
 * payment. Both forms draw through the same row-filling function, so list and totals come from the
 * same rows. Control runs from the account form to the debt choice, which packs one debt into a
 * payment request and calls the payment screen; as each call returns, the choice closes and the
 * account form reads the store again. Codes and names stay in Windows-1252 in records and requests
 * and become UTF-8 only in the controls.
 */
#include "forms/receivables/receivables_screen.h"

#include "app/item_builders.h"
#include "app/picture_path.h"
#include "app/calls/customers.h"
#include "app/calls/receivables.h"
#include "app/runtime.h"
#include "data/clock.h"
#include "data/layouts/clientes.h"
#include "data/layouts/cuentasporcobrar.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/receivables/debt_reports.h"
#include "forms/receivables/debts.h"
#include "forms/receivables/payment_record.h"
#include "forms/receivables/payment_table.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace C = layout::CUENTASPORCOBRAR;
namespace K = layout::CLIENTES;

namespace {

constexpr const char* kTotalMask = "ZZZ.ZZZ.ZZZ.ZZ9,99";

// Drops the sign: in the list the column (debit or credit) tells it instead. The balance box uses
// this too, so it shows the size of the balance only; 60,00 of debits against 30,00 of credits
// reads 30,00.
std::string amountText(const Decimal& v, const char* mask = kTotalMask) {
    return std::string(trim(editNumber(v.abs(), mask)));
}

// The order here fixes the cell numbers, counted from 1: showDebtRows must supply its seven cells
// in this order, and the debt choice reads the reference back from cell 1.
std::vector<ListColumn> debtColumns(int descriptionWidth, int amountWidth) {
    return {{"Referencia", 80},  {"Tipo", 40},
            {"Emisión", 80},     {"Vence", 80},
            {"Descripción", descriptionWidth},
            {"Débitos", amountWidth, Align::Right, "ZZZZZZ.ZZZ.ZZ9,99"},
            {"Créditos", amountWidth, Align::Right, kTotalMask}};
}

// The list and the three totals that both screens show.
void addListAndTotals(FormDef& d, int descriptionWidth, int amountWidth) {
    // Both screens must use these control names, because showDebtRows finds the list and the three
    // boxes by name in whichever form it is given.
    d.controls.push_back({.name = "ListViewCxC", .kind = ControlKind::ListView, .left = px(8), .top = px(110),
                          .width = px(760), .height = px(300), .tabIndex = 5,
                          .columns = debtColumns(descriptionWidth, amountWidth)});
    const std::pair<const char*, const char*> totals[] = {
        {"CmStatic23", "Débitos:"}, {"CmStatic24", "Créditos:"}, {"CmStatic25", "Saldo:"}};
    const char* boxes[] = {"txtDebitos", "txtCreditos", "txtSaldo"};
    for (int i = 0; i < 3; ++i) {
        d.controls.push_back({.name = totals[i].first, .kind = ControlKind::Static, .left = px(8 + 200 * i),
                              .top = px(420), .width = px(70), .height = px(22), .caption = totals[i].second});
        d.controls.push_back({.name = boxes[i], .kind = ControlKind::TextBox, .left = px(80 + 200 * i),
                              .top = px(418), .width = px(120), .height = px(24), .readOnly = true});
    }
}

} // namespace

// Replaces the whole content of the list and the boxes, so no rows gives an empty list and zero
// totals. The sign of saldo picks the column, and the other amount cell stays blank.
void showDebtRows(Form& form, const std::vector<Debt>& rows) {
    Control& list = form.c("ListViewCxC");
    list.clearRows();
    DebtTotals totals;
    for (const Debt& d : rows) {
        // Strictly greater than zero: a zero amount goes to the credit column as 0,00.
        const bool debit = d.saldo > Decimal();
        list.addRow({std::to_string(d.referencia), d.tipo, showDate(d.emision), showDate(d.vence),
                     cp1252ToUtf8(d.descripcion), debit ? amountText(d.saldo, "ZZZZZZ.ZZZ.ZZ9,99") : "",
                     debit ? "" : amountText(d.saldo)});
        totals.add(d.saldo);
    }
    form.c("txtDebitos").text = amountText(totals.debitos);
    form.c("txtCreditos").text = amountText(totals.creditos);
    form.c("txtSaldo").text = amountText(totals.saldo());
}

namespace {

// Every movement as a row of its own.
std::vector<Debt> movementRows(const std::vector<Record>& movements) {
    // The first column carries the movement's DOCUMENTO here, while in the debts view it carries
    // the debt's reference. Nothing is merged: a charge and its payment stay two rows, and both
    // enter the totals.
    std::vector<Debt> rows;
    for (const Record& m : movements)
        rows.push_back({m.num(C::DOCUMENTO).toInt(), std::string(m.text(C::TIPO)), std::string(m.text(C::FECHA_EMISION)),
                        std::string(m.text(C::FECHA_VENCE)), std::string(m.text(C::DESCRIPCION)), m.num(C::MONTO)});
    return rows;
}

FormDef receivablesDef() {
    FormDef d;
    d.name = "frmCuentasPorCobrar";
    d.title = "Cuentas por Cobrar ";
    d.width = px(780);
    d.height = px(520);
    auto add = [&](ControlDef c) { d.controls.push_back(std::move(c)); };
    add({.name = "lblcodigonosocio", .kind = ControlKind::Label, .left = px(8), .top = px(12), .width = px(110),
         .height = px(22), .caption = "Cliente:"});
    add({.name = "txtCodigoCliente", .kind = ControlKind::TextBox, .left = px(120), .top = px(10), .width = px(140),
         .height = px(26), .tooltip = "Escriba el código del Cliente", .tabIndex = 1, .maxLength = 12});
    add({.name = "btnConsultarCliente", .kind = ControlKind::Button, .left = px(266), .top = px(6), .width = px(40),
         .height = px(34), .tooltip = "Presione para consultar (F1)", .tabIndex = 2});
    add({.name = "lblNombreNosocio", .kind = ControlKind::Label, .left = px(8), .top = px(46), .width = px(110),
         .height = px(22), .caption = "Nombre Cliente:"});
    add({.name = "txtNombreCliente", .kind = ControlKind::TextBox, .left = px(120), .top = px(44), .width = px(400),
         .height = px(26), .readOnly = true});
    add({.name = "cmTipo", .kind = ControlKind::Frame, .left = px(540), .top = px(4), .width = px(220),
         .height = px(70), .caption = "Mostrar"});
    // The two options share the name Tipo and differ by index, so one Click handler serves both
    // and tells them apart by the index in its event.
    add({.name = "Tipo", .index = 1, .kind = ControlKind::Option, .left = px(550), .top = px(26), .width = px(90),
         .height = px(24), .caption = "Todo", .tooltip = "Seleccione si desea ver todo el movimiento", .tabIndex = 3});
    add({.name = "Tipo", .index = 2, .kind = ControlKind::Option, .left = px(650), .top = px(26), .width = px(90),
         .height = px(24), .caption = "Deuda", .tooltip = "Seleccione si desea ver solo la deuda", .tabIndex = 4});
    addListAndTotals(d, 200, 140);
    add({.name = "btnCuentaporCobrar", .kind = ControlKind::Button, .left = px(8), .top = px(452), .width = px(110),
         .height = px(60), .caption = "Imprimir\nCuenta por\nCobrar",
         .tooltip = "Presione para imprimir cuenta por cobrar (deuda)", .tabIndex = 6});
    add({.name = "btnEstadodeCuentas", .kind = ControlKind::Button, .left = px(124), .top = px(452), .width = px(110),
         .height = px(60), .caption = "Imprimir\nEstado de \nCuenta", .tooltip = "Presione para imprimir estado de cuenta",
         .tabIndex = 7});
    add({.name = "btnPagos", .kind = ControlKind::Button, .left = px(240), .top = px(452), .width = px(110),
         .height = px(60), .caption = "Pagos", .tooltip = "Presione para pagos", .tabIndex = 8});
    add({.name = "btnSalir", .kind = ControlKind::Button, .left = px(660), .top = px(452), .width = px(110),
         .height = px(60), .caption = "&Salir", .tooltip = "Presione para salir sin seleccionar cliente", .tabIndex = 9});
    return d;
}

// The account form. Leaving the code box runs the look-up, which sets found_ and, for an active
// customer, lists the movements. The option buttons read the store anew for the code then in the
// box, and paying is possible only while found_ is true.
class ReceivablesForm : public Called<ReceivablesCall> {
public:
    ReceivablesForm() : Called(receivablesDef()) {
        title = def().title;
        c("Tipo", 1).value = true;
        onForm(Event::Opened, [this] {
            c("btnConsultarCliente").picture = campoPicture(rt(), "BUSCAR.BMP");
            c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        });
        on("txtCodigoCliente", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Enter) {
                a.keyCode = 0;
                // Moving the focus is enough to start the look-up: it makes the code box lose
                // focus, and the handler for that does the reading.
                setFocus("ListViewCxC");
            } else if (a.keyCode == keys::Escape) {
                a.keyCode = 0;
                close();
            }
        });
        on("txtCodigoCliente", Event::LostFocus, [this](EventArgs&) { lookUp(); });
        on("btnConsultarCliente", Event::Click, [this](EventArgs&) {
            if (const auto chosen = rt().call<CustomerLookupCall>()) {
                answer().customer = chosen->id.view();
                c("txtCodigoCliente").text = cp1252ToUtf8(chosen->id.trimmed());
            }
            // Filling the box by program reads nothing by itself. The focus goes back to the box,
            // so the chosen code is looked up when the user leaves it.
            setFocus("txtCodigoCliente");
        });
        on("Tipo", Event::Click, [this](EventArgs& a) {
            if (a.index == 1)
                showMovements();
            else
                showDebts();
        });
        on("btnPagos", Event::Click, [this](EventArgs&) { pay(); });
        on("btnCuentaporCobrar", Event::Click, [this](EventArgs&) { showDebtReport(rt(), code()); });
        on("btnEstadodeCuentas", Event::Click, [this](EventArgs&) { showAccountStatement(rt(), code()); });
        on("btnSalir", Event::Click, [this](EventArgs&) {
            // This button answers twelve zeros in place of a customer code; Escape in the code box
            // closes the form without touching the answer.
            answer().customer = "000000000000";
            close();
        });
        on("ListViewCxC", Event::HeaderClick, [this](EventArgs& a) { c("ListViewCxC").sortBy(a.column); });
    }

    KeptItems keptItems() override {
        // Built once for all instances: the binding names the member, and the form it belongs to
        // is supplied at each call below. The flag goes under its item name as 1 or 0.
        static const std::vector<ItemBinding> items = {
            carried(flag("EXISTE-REGISTRO", &ReceivablesForm::found_, "1", "0")),
        };
        return keep(*this, items);
    }

private:
    // Callers cut the code to 12 bytes, so the conversion has to come first: in Windows-1252 one
    // byte is one character, while a cut in UTF-8 could split an accented letter.
    std::string code() { return utf8ToCp1252(c("txtCodigoCliente").text); }

    // The code look-up: the customer's name and movements, or a refusal.
    void lookUp() {
        Record cliente(K::def);
        // The key must fill the 12 characters of RIF: V99 is looked up as V99 and nine blanks, and
        // a longer entry loses what follows the twelfth character.
        cliente.setText(K::RIF, padRight(std::string_view(code()).substr(0, 12), 12));
        const ReadResult r = readRecord(rt().store(), cliente).missingAsEmpty();
        // An absent customer is turned into an empty record and goes on to the refusal below. A
        // read that fails leaves here, before found_, the name or the list is changed.
        if (readFailed(rt(), r)) return;
        // ESTADO 1 marks a deactivated customer, who is refused just like one that does not exist.
        found_ = r.found() && cliente.text(K::ESTADO) != "1";
        // A deactivated customer's record was read with its name, which must not appear beside the
        // refusal.
        if (!found_) cliente.setText(K::NOMBRE, "");
        c("txtNombreCliente").text = cp1252ToUtf8(cliente.trimmed(K::NOMBRE));
        if (found_) return showMovements();
        rt().message("Cliente no existe ó está desactivado!", "Ludramek", MsgIcon::Stop);
        c("ListViewCxC").clearRows();
    }

    // True means the movements can be used; readFailed answers the other way round, hence the
    // negation.
    bool read(std::vector<Record>& movements) { return !readFailed(rt(), movementsOf(rt().store(), code(), movements)); }

    void showMovements() {
        std::vector<Record> movements;
        // After a failed read the rows already on screen stay; the focus moves to the list in
        // either case.
        if (read(movements)) showDebtRows(*this, movementRows(movements));
        setFocus("ListViewCxC");
    }

    void showDebts() {
        std::vector<Record> movements;
        if (read(movements)) showDebtRows(*this, openDebts(movements));
        setFocus("ListViewCxC");
    }

    void pay() {
        // Leaving the code box has already run the look-up again, so found_ speaks for the code
        // now in the box and not for an earlier one.
        if (!found_) return;
        answer().customer = std::string_view(code()).substr(0, 12);
        rt().call<DebtChoiceCall>({.customer = std::string_view(code()).substr(0, 12),
                                                     .payer = utf8ToCp1252(c("txtNombreCliente").text),
                                                     .cashBox = request().cashBox});
        // Reads the store again once the debt choice has closed, so that a payment just recorded
        // shows in the list and the totals.
        showMovements();
    }

    Shared<bool> found_ = false;   // the last look-up found an active customer
};

FormDef debtChoiceDef() {
    FormDef d;
    d.name = "frmCancelaCuentasPorCobrar";
    d.title = "Cancela Cuentas por Cobrar";
    d.width = px(780);
    d.height = px(560);
    auto add = [&](ControlDef c) { d.controls.push_back(std::move(c)); };
    add({.name = "lblPagador", .kind = ControlKind::Label, .left = px(8), .top = px(10), .width = px(500),
         .height = px(24)});
    add({.name = "CmStatic28", .kind = ControlKind::Label, .left = px(8), .top = px(60), .width = px(760),
         .height = px(40), .caption = "PARA CANCELAR UNA FACTURA SELECCIONELA EN LA PRIMERA COLUMNA: REFERENCIA"});
    addListAndTotals(d, 100, 120);
    add({.name = "CmStatic26", .kind = ControlKind::Label, .left = px(8), .top = px(450), .width = px(200),
         .height = px(22), .caption = "Referencias Seleccionadas"});
    add({.name = "ListReferencias", .kind = ControlKind::ListBox, .left = px(8), .top = px(472), .width = px(420),
         .height = px(80), .tooltip = "Elimine referencia mediante doble click"});
    add({.name = "CmStatic27", .kind = ControlKind::Label, .left = px(440), .top = px(450), .width = px(120),
         .height = px(22), .caption = "Monto a Abonar:"});
    add({.name = "txtCuotaModificada", .kind = ControlKind::TextBox, .left = px(440), .top = px(472),
         .width = px(120), .height = px(26), .tooltip = "Escriba el nuevo valor a abonar a la cuenta",
         .maxLength = 10, .enabled = false});
    add({.name = "btnAceptar", .kind = ControlKind::Button, .left = px(580), .top = px(480), .width = px(90),
         .height = px(70), .caption = "&Aceptar", .tooltip = "Presione para aceptar", .tabIndex = 2});
    add({.name = "btnSalir", .kind = ControlKind::Button, .left = px(680), .top = px(480), .width = px(90),
         .height = px(70), .caption = "&Salir", .tooltip = "Presione para salir sin seleccionar cliente",
         .tabIndex = 3});
    return d;
}

// The debt choice. It reads the open debts once, on opening, and keeps them in debts_; a row click
// finds its debt there, hands it to the payment screen and closes. One opening therefore leads to
// one payment screen at most.
class DebtChoiceForm : public Called<DebtChoiceCall> {
public:
    DebtChoiceForm() : Called(debtChoiceDef()) {
        title = def().title;
        onForm(Event::Opened, [this] { opening(); });
        on("ListViewCxC", Event::RowClick, [this](EventArgs& a) { choose(a.row); });
        on("ListViewCxC", Event::HeaderClick, [this](EventArgs& a) { c("ListViewCxC").sortBy(a.column); });
        on("btnAceptar", Event::Click, [this](EventArgs&) {
            // Yes only closes the screen: the payment itself starts from the row click, not from
            // this button.
            if (rt().ask("Desea procesar los pagos?", "Ludramek", true)) close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    void opening() {
        c("btnAceptar").picture = campoPicture(rt(), "VISTOBUE.BMP");
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        c("lblPagador").caption = cp1252ToUtf8(request().payer.trimmed());
        std::vector<Record> movements;
        // When the read fails debts_ stays empty, and the form opens with no rows and zero totals.
        if (!readFailed(rt(), movementsOf(rt().store(), request().customer.view(), movements)))
            debts_ = openDebts(movements);
        showDebtRows(*this, debts_);
        setFocus("ListViewCxC");
    }

    // AGREGAREFERENCIA: the debt of the row clicked becomes entry 1.
    void choose(int row) {
        const Control& list = c("ListViewCxC");
        // Rows count from 1; a click that falls on no row is ignored.
        if (row < 1 || row > list.rowCount()) return;
        // The debt is found by the reference in the cell, not by the row number, because a click
        // on a header sorts the list and leaves debts_ in its old order. The cell was written by
        // std::to_string, so it parses as a number.
        const long long ref = std::stoll(list.cell(row, 1));
        const Debt* debt = nullptr;
        for (const Debt& d : debts_)
            if (d.referencia == ref) debt = &d;
        if (!debt) return;
        const Decimal monto = amountOwed(debt->saldo);
        // Cut to 30 while still in Windows-1252, where a byte is a character; only the list line
        // below is converted to UTF-8, and the request keeps the original bytes.
        const std::string descripcion = padRight(std::string_view(debt->descripcion).substr(0, 30), 30);
        Control& chosen = c("ListReferencias");
        // Keeps the line in columns: eight digits of the reference (00000123 for 123), an amount
        // 18 wide and the description. A zero amount becomes 18 blanks, the width totalAmount
        // gives to any small value, so the description does not shift.
        chosen.items.push_back(cp1252ToUtf8(std::string(referenceValue(ref), 0, 8) + " " +
                                            (monto.isZero() ? std::string(18, ' ') : totalAmount(monto)) + " " +
                                            descripcion));
        ReceivablePaymentCall::Request payment{
            .customer = request().customer, .payer = request().payer, .cashBox = request().cashBox};
        // Clearing comes first so that the entries after the first hold zeros; setting entry 1
        // then overwrites only its own three fields.
        clearPaymentTable(payment.debts);
        setPaymentEntry(payment.debts, 1, ref, monto, descripcion);
        rt().call<ReceivablePaymentCall>(payment);
        // Closes whatever the payment screen did, since debts_ still holds the balances from
        // before the payment.
        close();
    }

    std::vector<Debt> debts_;
};

} // namespace

std::unique_ptr<Form> makeReceivablesForm() { return std::make_unique<ReceivablesForm>(); }
std::unique_ptr<Form> makeDebtChoiceForm() { return std::make_unique<DebtChoiceForm>(); }

} // namespace ludramek
