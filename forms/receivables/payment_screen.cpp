/*
 * Collects the payment of one debt, split over several payment forms, and has it recorded. Row j,
 * counted from 1, ties together button btnFormaPago j, box txtMonto j and forms_[j - 1]. totalize
 * turns the box texts into forms_ and totals_ when the screen opens and when an amount box loses
 * the focus. accept works from those two and not from the boxes, so an edit counts only once the
 * focus has left its box.
 */
#include "forms/receivables/payment_screen.h"

#include "app/item_builders.h"
#include "app/calls/receivables.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/formaspago.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/box_keypad.h"
#include "forms/common/cash_codes.h"
#include "forms/common/count_totals.h"
#include "forms/common/numeric_box.h"
#include "forms/common/read_problem.h"
#include "forms/receivables/payment_record.h"
#include "forms/receivables/payment_table.h"
#include "forms/common/screen_units.h"
#include "sales/receivable_totals.h"

namespace ludramek {

namespace F = layout::FORMASPAGO;

namespace {

// Limits the controls built, the payment forms loaded and the boxes cleared. It has to stay within
// the ten entries of ReceivablePayment::pagos, into which accept copies the rows.
constexpr int kRows = 9;

FormDef paymentDef() {
    FormDef d;
    d.name = "frmCancelacionCuentasPorCobrar";
    d.title = "Cancelación de Cuentas por Cobrar";
    d.width = px(790);
    d.height = px(474);
    auto add = [&](ControlDef c) { d.controls.push_back(std::move(c)); };
    add({.name = "CmStatic5", .kind = ControlKind::Static, .left = px(8), .top = px(8), .width = px(150),
         .height = px(22), .caption = "Forma de Pago"});
    add({.name = "CmStatic6", .kind = ControlKind::Static, .left = px(166), .top = px(8), .width = px(130),
         .height = px(22), .caption = "Monto"});
    // The rows start out hidden, and loadPaymentForms shows those that get a payment form. They
    // are 44 units apart: row 1 starts at 34, row 2 at 78.
    for (int i = 1; i <= kRows; ++i) {
        const int top = 34 + 44 * (i - 1);
        add({.name = "btnFormaPago", .index = i, .kind = ControlKind::Button, .left = px(8), .top = px(top),
             .width = px(150), .height = px(40), .visible = false});
        add({.name = "txtMonto", .index = i, .kind = ControlKind::TextBox, .left = px(166), .top = px(top + 6),
             .width = px(130), .height = px(28), .tooltip = "Escriba el monto de la forma de pago", .tabIndex = i,
             .maxLength = 14, .visible = false});
    }
    // Positions of the eleven keypad keys. Keys 1 to 9 take their column from (k - 1) % 3 and
    // their height from tops: key 5 gets column 1, left 377, and top 118, the middle of the block.
    // Keys 10 and 11 stand in the left column below them, at 230 and 286.
    const int lefts[3] = {310, 377, 444};
    const int tops[11] = {174, 174, 174, 118, 118, 118, 62, 62, 62, 230, 286};
    for (int k = 1; k <= 11; ++k)
        add({.name = "btnNumero", .index = k, .kind = ControlKind::Button, .left = px(k <= 9 ? lefts[(k - 1) % 3] : 310),
             .top = px(tops[k - 1]), .width = px(67), .height = px(55), .caption = kKeypadCaptions[k - 1],
             .fontSize = 16, .bold = true, .touchKey = true});
    add({.name = "btnBorrar", .kind = ControlKind::Button, .left = px(377), .top = px(230), .width = px(67),
         .height = px(55), .caption = "Corregir", .tooltip = "Presione para borrar un caracter de la clave",
         .touchKey = true});
    add({.name = "btnBorrarTodo", .kind = ControlKind::Button, .left = px(444), .top = px(230), .width = px(67),
         .height = px(55), .caption = "Borrar\nTodo", .tooltip = "Presione para borrar toda la clave",
         .touchKey = true});
    add({.name = "btnAceptar", .kind = ControlKind::Button, .left = px(377), .top = px(286), .width = px(134),
         .height = px(55), .caption = "Aceptar\nF10", .tooltip = "Presione para cancelar mesa", .tabIndex = 20});
    add({.name = "btnSalir", .kind = ControlKind::Button, .left = px(700), .top = px(410), .width = px(80),
         .height = px(55), .caption = "Salir\n(Esc)", .tooltip = "Presione para salir", .tabIndex = 21});
    const std::pair<const char*, const char*> labels[] = {
        {"CmStatic7", "Documento:"}, {"CmRif", "Rif:"}, {"CmStatic9", "Ciente:"}, {"CmStatic17", "Dirección:"},
        {"CmStatic11", "Total Factura:"}, {"CmStatic12", "Total Recibido:"}, {"CmStatic13", "Vuelto:"},
        {"EtiVueltoPorcentajePropina1", "Faltante:"}};
    const char* boxes[] = {"lblConsecutivo", "lblRif", "lblCliente", "lblDireccion",
                           "lblTotalFactura", "lblTotalRecibido", "lblVuelto", "lblFaltante"};
    // labels and boxes are matched by position, so an entry added or moved in one must be added or
    // moved in the other, and the count here changed with them. For i = 4 the caption "Total
    // Factura:" stands beside lblTotalFactura, both at top 194.
    for (int i = 0; i < 8; ++i) {
        const int top = 34 + 40 * i;
        add({.name = labels[i].first, .kind = ControlKind::Static, .left = px(525), .top = px(top), .width = px(100),
             .height = px(22), .caption = labels[i].second});
        add({.name = boxes[i], .kind = ControlKind::Label, .left = px(630), .top = px(top), .width = px(150),
             .height = px(22)});
    }
    add({.name = "lblCaja", .kind = ControlKind::Label, .left = px(630), .top = px(8), .width = px(40), .height = px(22)});
    return d;
}

class ReceivablePaymentForm : public Called<ReceivablePaymentCall> {
public:
    ReceivablePaymentForm() : Called(paymentDef()) {
        title = def().title;
        onForm(Event::Opened, [this] { opening(); });
        on("btnFormaPago", Event::Click, [this](EventArgs& a) { choosePaymentForm(a.index); });
        // Remembers the amount box last entered, because the keypad and the two correction buttons
        // write there.
        on("txtMonto", Event::GotFocus, [this](EventArgs& a) { indiceTexto_ = a.index; });
        on("txtMonto", Event::LostFocus, [this](EventArgs&) { totalize(); });
        on("txtMonto", Event::KeyPress, [this](EventArgs& a) { amountKey(a); });
        on("btnNumero", Event::Click, [this](EventArgs& a) {
            // The character typed is the first one of the key's caption, so changing a caption
            // changes what the key enters.
            if (a.index >= 1 && a.index <= 11) edit([&](Control& b) { keypadAppend(b, c("btnNumero", a.index).caption[0]); });
        });
        on("btnBorrar", Event::Click, [this](EventArgs&) { edit(keypadCorrect); });
        on("btnBorrarTodo", Event::Click, [this](EventArgs&) { edit(keypadClear); });
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

    // The amount box the keypad writes into, and the change of the last
    // payment, which the screen clears as it opens (a floor map below shows
    // it no more).
    KeptItems keptItems() override {
        // The bindings hold pointers to members, not to one screen's values, so a single static
        // list serves each instance and keep ties it to this one.
        static const std::vector<ItemBinding> items = {
            count("INDICE-TEXTO", &ReceivablePaymentForm::indiceTexto_),
            carried(number("MONTO-VUELTO-LEC", &ReceivablePaymentForm::change_)),
        };
        return keep(*this, items);
    }

private:
    // ACTUALIZADATOSCANCELACION.
    void opening() {
        change_ = Decimal(0, 2);
        const ReceivablePaymentCall::Request& r = request();
        // Only the first entry of the debts handed over is paid here; its amount and reference
        // stay fixed while the screen is open.
        aPagar_ = paymentAmount(r.debts, 1);
        referencia_ = paymentReference(r.debts, 1);
        c("lblCaja").caption = r.cashBox.str();
        c("lblConsecutivo").caption = std::to_string(referencia_);
        c("lblTotalFactura").caption = numericBoxText(aPagar_);
        c("lblCliente").caption = cp1252ToUtf8(r.payer.trimmed());
        c("lblRif").caption = cp1252ToUtf8(r.customer.trimmed());
        loadPaymentForms();
        // The focus is set after the payment forms are loaded, since the boxes are hidden until
        // then. totalize comes last because it works on those rows, and it fills the received,
        // change and missing labels for the start.
        if (!forms_.empty()) setFocus("txtMonto", 1);
        indiceTexto_ = 1;
        totalize();
    }

    void loadPaymentForms() {
        forms_.clear();
        Record from(F::def);
        from.setText(F::CODIGO, "000");
        const ReadResult r = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& f) {
            const int tipo = int(f.num(F::TIPO_PAGO).toInt());
            // Returning true goes on to the next record without using up a row, so the rows on the
            // screen have no gaps.
            if (tipo == 7 || tipo == 8) return true;   // foreign currencies: not taken here
            forms_.push_back({tipo, int(f.num(F::CODIGO).toInt()), Decimal(0, 2)});
            // Counted after the push, so n is the row number that belongs to the entry just added.
            const int n = int(forms_.size());
            c("btnFormaPago", n).caption = cp1252ToUtf8(f.trimmed(F::NOMBRE));
            c("btnFormaPago", n).visible = true;
            c("txtMonto", n).visible = true;
            // Returning false ends the walk once the ninth row is filled; payment forms with later
            // codes are not offered.
            return n < kRows;
        }).missingAsEmpty();
        readFailed(rt(), r);
    }

    int rows() const { return int(forms_.size()); }

    // TOTALIZARRECIBIDO.
    void totalize() {
        // Both lists are in row order, and the amounts that come back are read by the same
        // positions.
        std::vector<int> tipos;
        std::vector<Decimal> montos;
        for (int j = 1; j <= rows(); ++j) {
            tipos.push_back(forms_[size_t(j - 1)].tipo);
            montos.push_back(countedAmount(c("txtMonto", j).text));
        }
        totals_ = totalizeReceived(tipos, montos, aPagar_);
        for (int j = 1; j <= rows(); ++j) {
            PaymentEntry& e = forms_[size_t(j - 1)];
            // The entry keeps the amount totalizeReceived settled on, which need not be the one
            // typed. This is the amount accept records.
            e.monto = totals_.montos[size_t(j - 1)];
            // When amounts were cleared, boxes whose amount is now zero are blanked so that the
            // screen agrees with the entries. A row of kind 1 keeps its text.
            if (totals_.cleared && e.monto.isZero() && e.tipo != 1) c("txtMonto", j).text.clear();
        }
        c("lblTotalRecibido").caption = numericBoxText(totals_.recibido);
        c("lblVuelto").caption = numericBoxText(totals_.vuelto);
        c("lblFaltante").caption = numericBoxText(totals_.faltante);
    }

    // Puts the whole debt on one payment form: the amounts of all rows are wiped and the chosen
    // box gets the full amount to pay. The totals follow when that box loses the focus.
    void choosePaymentForm(int i) {
        if (i < 1 || i > rows()) return;
        indiceTexto_ = i;
        for (int j = 1; j <= kRows; ++j) c("txtMonto", j).text.clear();
        setNumber(c("txtMonto", i), aPagar_);
        setFocus("txtMonto", i);
    }

    // Enter walks down the rows and then to the accept button: with three rows it goes 1, 2, 3,
    // btnAceptar. Each move takes the focus from a box, so the totals are up to date when the
    // button is reached.
    void amountKey(EventArgs& a) {
        if (a.keyCode == keys::Escape) {
            close();
        } else if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            if (a.index < rows())
                setFocus("txtMonto", a.index + 1);
            else
                setFocus("btnAceptar");
        }
    }

    template <class Edit>
    void edit(Edit e) {
        if (indiceTexto_ < 1 || indiceTexto_ > rows()) return;
        Control& box = c("txtMonto", indiceTexto_);
        e(box);
        // Back in the box, so that leaving it later runs totalize over the changed text.
        setFocus("txtMonto", indiceTexto_);
    }

    void firstBox() {
        if (rows() > 0) setFocus("txtMonto", 1);
    }

    void accept() {
        // Only a shortage stops the payment; receiving too much is accepted and recorded as
        // change.
        if (totals_.faltante > Decimal()) {
            rt().message("Montos incorrectos!", "Ludramek", MsgIcon::Exclamation);
            return firstBox();
        }
        // Any answer but yes returns to the first box with the typed amounts still in place.
        if (!rt().ask("Desea cancelar el documento?", "Ludramek", true)) return firstBox();
        ReceivablePayment p;
        p.cliente = request().customer.str();
        p.referencia = referencia_;
        p.monto = aPagar_;
        // A cash box text that gives no code is recorded as box 0.
        p.caja = cashBoxCode(request().cashBox.view()).value_or(0);
        p.fecha = rt().session().fechaSistema.str();
        // Entries beyond the rows in use keep their defaults, which are recorded as empty entries.
        for (int j = 0; j < rows(); ++j) p.pagos[size_t(j)] = forms_[size_t(j)];
        p.totalRecibido = totals_.recibido;
        p.vuelto = totals_.vuelto;
        const PaymentRecorded recorded = recordPayment(rt().store(), rt().clock(), p);
        switch (recorded.outcome) {
        case PaymentOutcome::Written: break;
        case PaymentOutcome::BalanceChanged:
            rt().message("Saldo de la deuda cambió!", "Ludramek", MsgIcon::Stop);
            break;
        case PaymentOutcome::Failed:
            rt().message(recorded.failure, "Ludramek", MsgIcon::Stop);
            break;
        }
        // The screen closes after a failure or a changed balance too. aPagar_ was taken at
        // opening, so after a changed balance a second try from here would be turned away again;
        // the debt has to be chosen anew.
        close();
    }

    std::vector<PaymentEntry> forms_;   // the rows: kind, code, amount
    ReceivedTotals totals_;
    Decimal aPagar_{0, 2};
    long long referencia_ = 0;
    Shared<int> indiceTexto_ = 1;
    Shared<Decimal> change_{0, 2};   // MONTO-VUELTO-LEC

};

} // namespace

std::unique_ptr<Form> makeReceivablePaymentForm() { return std::make_unique<ReceivablePaymentForm>(); }

} // namespace ludramek
