#include "forms/payment/payment_screen.h"

#include "app/item_builders.h"
#include "app/calls/customers.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/payment.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/formaspago.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/money.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/printer_lookup.h"
#include "forms/common/read_problem.h"
#include "forms/common/station_devices.h"
#include "forms/common/table_lock_step.h"
#include "forms/common/amount_text.h"
#include "forms/payment/credit_sale.h"
#include "forms/payment/document_number.h"
#include "forms/payment/header_rewrite.h"
#include "forms/payment/payment_boxes.h"
#include "sales/igtf.h"

#include <optional>

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace FP = layout::FORMASPAGO;
namespace FT = layout::FACTURAS_T;
namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

namespace {

constexpr int kSlots = 9;
constexpr int kBoxChars = 12;   // what the keypad and the correction key work on
const Decimal kZero(0, 2);

// Amounts as the labels show them: "ZZ.ZZZ.ZZZ.ZZ9,99" without its leading blanks.
std::string money(const Decimal& v) { return editAmount(v); }

enum class Road { Invoice, Order };

class PaymentScreen : public Called<PaymentCall> {
public:
    PaymentScreen() : Called(paymentScreenDefinition()), invoice_(FT::def), order_(PT::def) {
        onForm(Event::Opened, [this] { opening(); });
        onForm(Event::Closed, [this] { closed(); });
        on("btnNumero", Event::Click, [this](EventArgs& a) { keypad(a.index); });
        on("btnBorrar", Event::Click, [this](EventArgs&) { correct(); });
        on("btnBorrarTodo", Event::Click, [this](EventArgs&) { limpiarTodo(); });
        on("btnEnter", Event::Click, [this](EventArgs&) { enterButton(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
        on("btnAceptar", Event::Click, step([this] { accept(); }));
        on("btnCuentasPorCobrar", Event::Click, step([this] { credit(); }));
        on("btnDatosCliente", Event::Click, step([this] { customerData(); }));
        on("btnFormaPago", Event::Click, [this](EventArgs& a) { paymentFormButton(a.index); });
        on("txtMonto", Event::KeyPress, [this](EventArgs& a) { boxKey(a); });
        on("txtMonto", Event::GotFocus, [this](EventArgs& a) { active_ = a.index; });
        on("txtMonto", Event::LostFocus, [this](EventArgs& a) {
            if (kind(a.index) != 7) totalizar();
        });
    }

    KeptItems keptItems() override {
        using S = PaymentScreen;
        static const std::vector<ItemBinding> items = {
            count("INDICE-TEXTO", &S::active_),
            count("INDICE-DIVISA1", member(&S::currency_, &Currency::divisa1)),
            count("INDICE-DIVISA2", member(&S::currency_, &Currency::divisa2)),
            flag("DIVISAS1-MANUAL", member(&S::currency_, &Currency::manual1), "SI", "NO"),
            flag("DIVISAS2-MANUAL", member(&S::currency_, &Currency::manual2), "SI", "NO"),
            count("NUMERO-FORMAS-PAGO", &S::formasPago_),
            flag("ENTER-TOTALIZADO", &S::enterTotalizado_, "SI", "NO"),
            carried(flag("TECLADO-PANTALLA", &S::tecladoPantalla_, "SI", "NO")),
        };
        return keep(*this, items);
    }

private:
    Session& session() { return rt().session(); }
    Record& header() { return road_ == Road::Invoice ? invoice_ : order_; }
    const PaymentDocument& doc() const { return road_ == Road::Invoice ? invoiceDocument() : orderDocument(); }
    const layout::PaymentEntries& entries() const { return *doc().entries; }
    int kind(int slot) { return slot >= 1 && slot <= layout::kPaymentEntries ? header().sw(entries().TIPO[size_t(slot - 1)]) : 0; }
    Control& box(int slot) { return c("txtMonto", slot); }
    void focusBox(int slot) {
        const int i = slot >= 1 && slot <= kSlots ? slot : 1;
        if (box(i).visible) setFocus("txtMonto", i);
    }

    // --- Opening and closing -------------------------------------------------

    bool fromTableChoice() const { return request().origin == PaymentCall::Origin::ChooseTable; }
    const Record& table() const { return request().table.table; }

    void opening() {
        Session& s = session();
        answer().paid = request().paid;   // kept unless the payment is accepted
        answer().change = kZero;          // until the totals give one
        c("CmRif").caption = cp1252ToUtf8(trimRight(s.regEmpPar.text(E::ETIQUETA_RIF)));
        if (fromTableChoice() && !request().hold) {
            std::string status;
            ownsLock_ = true;
            if (takeTableLock(rt(), request().table.code.view(), own_, status) != LockOutcome::Held) {
                close();
                return;
            }
        } else if (!tableStillOurs()) {
            return;   // the caller's hold lapsed in a wait before
        }
        currency_ = {};
        enterTotalizado_ = false;
        // An unpaid invoice chosen from the table map is paid as an invoice
        // at every cash box; otherwise the switches name the document.
        const bool orderFirst = s.reg07Par.sw(C::CAJA_RAPIDA) != 0 || table().sw(M::PARA_LLEVAR) != 0;
        road_ = fromTableChoice() || !orderFirst ? Road::Invoice : Road::Order;
        load();
        limpiarTodo();
    }

    void closed() {
        if (ownsLock_) releaseTableLock(own_);
        ownsLock_ = false;
    }

    // The hold on the table the payment works under: its own (opened by
    // name on a table chosen), or its caller's; nullptr when none.
    TableHold* hold() { return ownsLock_ ? &own_ : request().hold; }

    // A step that reads or writes the document goes on only while that hold
    // stands. One that lapsed (a server that restarted, or ended the hold's
    // session) and could not be taken back, because another workstation
    // took the table meanwhile, is told; the step writes nothing and the
    // screen closes, as after a refusal at its opening, answering that the
    // table was taken.
    bool tableStillOurs() {
        if (answer().tableTaken) return false;
        TableHold* held = hold();
        if (!held || tableStillHeld(rt(), request().table.code.view(), held->lock.get())) return true;
        answer().tableTaken = true;
        close();
        return false;
    }
    // A step whose change found the table another workstation's (its hold
    // lapsed in a wait of the step) told it and wrote nothing: the screen
    // closes as after a refusal, answering that the table was taken.
    Procedure step(std::function<void()> body) {
        return [this, body = std::move(body)](EventArgs&) {
            body();
            TableHold* held = hold();
            if (answer().tableTaken || !held || !held->lost()) return;
            answer().tableTaken = true;
            close();
        };
    }

    // --- ACTUALIZADATOSCANCELACION -------------------------------------------

    void showLoaded(bool ok) {
        loaded_ = ok;
        for (const char* b : {"btnAceptar", "btnCuentasPorCobrar", "btnEnter"}) c(b).enabled = ok;
        // The order paid first took its customer on the order screen, which
        // recomputes the decree VAT after the dialog; here only an invoice.
        c("btnDatosCliente").enabled = ok && road_ == Road::Invoice;
    }

    void load() {
        Session& s = session();
        answer().change = kZero;
        showLoaded(false);
        for (int i = 1; i <= kSlots; ++i) {
            c("btnFormaPago", i).visible = false;
            box(i).visible = false;
        }
        formasPago_ = 0;
        Record& h = header();
        h.clear();
        const bool invoice = road_ == Road::Invoice;
        if (invoice) h.setText(FT::DOCUMENTO, request().document.view());
        else h.setText(PT::MESA, request().table.code.view());
        const ReadResult read = readRecord(rt().store(), h);
        if (readFailed(rt(), read)) return;
        if (!read.found() || h.text(invoice ? FT::ESTADO : PT::ESTADO) == "*") {
            rt().message(invoice ? "Factura título no existe!" : "Pedido título no existe!");
            return;
        }
        if (invoice && h.text(FT::ESTADO) != " ") {
            rt().message("Documento ya no está pendiente de pago!");
            return;
        }
        loadedBytes_ = std::string(h.bytes());
        if (invoice) {
            const std::string_view number = h.text(FT::DOCUMENTO);
            c("lblCaja").caption = std::to_string(digitsValue(number.substr(0, 2)));
            c("lblConsecutivo").caption = std::to_string(digitsValue(number.substr(2, 8)));
        } else {
            c("lblCaja").caption = "0";
            c("lblConsecutivo").caption = "0";
        }
        const std::string_view rif = h.text(*doc().rifCliente);
        c("lblRif").caption = cp1252ToUtf8(trimRight(rif));
        Record cliente(layout::CLIENTES::def);
        cliente.setText(layout::CLIENTES::RIF, rif);
        const ReadResult customer = readRecord(rt().store(), cliente);
        if (customer.failed() && customer.outcome != ReadOutcome::FileMissing && readFailed(rt(), customer)) return;
        if (!customer.found()) {
            cliente.setText(layout::CLIENTES::NOMBRE, "");
            cliente.setText(layout::CLIENTES::DIRECCION, "");
        }
        c("lblCliente").caption = cp1252ToUtf8(trimRight(cliente.text(layout::CLIENTES::NOMBRE)));
        c("lblDireccion").caption = cp1252ToUtf8(trimRight(cliente.text(layout::CLIENTES::DIRECCION)));
        c("lblMesa").caption = cp1252ToUtf8(trimRight(h.text(*doc().mesa)));
        c("lblTotalFactura").caption = money(h.num(*doc().total));
        c("lblPorcentaje").caption = money(h.num(*doc().montoPorcentaje));

        if (!loadSlots(h)) return;
        if (table().sw(M::MONTO_AUTOMATICO) == 1) box(1).text = amountBoxText(h.num(*doc().total));
        showLoaded(true);
        active_ = 1;
        focusBox(1);
        totalizar();
        if (poleDisplayInUse(s)) {
            if (const auto problem = poleDisplayTotal(poleDisplayOf(rt()), h.num(*doc().total))) rt().message(*problem);
        }
        c("btnCuentasPorCobrar").visible = s.regUsrPar.sw(U::NO_CREDITO) != 1;
    }

    static long long digitsValue(std::string_view digits) {
        long long v = 0;
        for (char ch : digits) v = v * 10 + (ch >= '0' && ch <= '9' ? ch - '0' : 0);
        return v;
    }

    // The payment forms in code order, one per slot (a tenth and later
    // forms have no slot and are not offered).
    bool loadSlots(Record& h) {
        const layout::PaymentEntries& pe = entries();
        currency_.divisa1 = currency_.divisa2 = 0;
        int n = 0;
        Record from(FP::def);
        from.setText(FP::CODIGO, "000");
        const ReadResult walk = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& fp) {
            ++n;
            const size_t e = size_t(n - 1);
            h.setNum(pe.FORMA[e], fp.num(FP::CODIGO));
            h.setNum(pe.TIPO[e], fp.num(FP::TIPO_PAGO));
            h.setNum(pe.APLICA_IGTF[e], fp.num(FP::APLICA_IGTF));
            h.setNum(pe.PORCENTAJE_IGTF[e], fp.num(FP::PORCENTAJE_IGTF));
            h.setText(pe.CODIGO_FISCAL[e], fp.text(FP::CODIGO_FISCAL));
            if (fp.sw(FP::TIPO_PAGO) == 7) currency_.divisa1 = n;
            if (fp.sw(FP::TIPO_PAGO) == 8) currency_.divisa2 = n;
            Control& button = c("btnFormaPago", n);
            button.caption = cp1252ToUtf8(trimRight(fp.text(FP::NOMBRE)));
            button.visible = true;
            box(n).visible = true;
            return n < kSlots;
        });
        if (readFailed(rt(), walk.missingAsEmpty())) return false;
        formasPago_ = n;
        return true;
    }

    // --- Totals --------------------------------------------------------------

    void totalizar() {
        Session& s = session();
        std::vector<std::string> boxes;
        for (int i = 1; i <= formasPago_; ++i) boxes.push_back(box(i).text);
        CurrencySlots currency = currency_.slots();
        const PaymentFigures f =
            totalizeBoxes(header(), doc(), boxes, currency, PaymentRates::of(s.regEmpPar, s.reg07Par));
        currency_.take(currency);
        for (int i = 1; i <= formasPago_; ++i) box(i).text = boxes[size_t(i - 1)];
        answer().change = f.montoVuelto.fitted(11, 2);
        faltante_ = f.faltante;
        c("lblTotalRecibido").caption = money(f.recibido);
        c("lblVuelto").caption = money(f.vuelto);
        c("lblPropina").caption = money(f.propina);
        c("lblVueltoMasPropina").caption = money(f.vueltoMasPropina);
        c("lblVueltoPropinaPorcentaje").caption = money(f.vueltoPropinaPorcentaje);
        c("lblIgtf").caption = money(f.igtf);
        c("lblTotalPagar").caption = money(f.totalPagar);
        c("lblFaltante").caption = money(f.faltante);
        if (f.vr) c("lblVR").caption = std::string(trim(editNumber(*f.vr, "ZZZ.ZZ9,99")));
        if (!f.divisasShown)
            for (const char* n : {"EtiDivisas1", "lblDivisas1", "EtiDivisas2", "lblDivisas2"}) c(n).visible = false;
        if (f.divisas1) c("lblDivisas1").caption = std::string(trim(editNumber(*f.divisas1, "-ZZ.ZZZ.ZZZ.ZZ9,99")));
        if (f.divisas2) c("lblDivisas2").caption = std::string(trim(editNumber(*f.divisas2, "-ZZ.ZZZ.ZZZ.ZZ9,99")));
        if (f.refusedSlot != 0) {
            rt().message(kAmountTooLarge);
            active_ = f.refusedSlot;
            focusBox(f.refusedSlot);
        }
    }

    void limpiarTodo() {
        for (Record* area : {&invoice_, &order_}) {
            const layout::PaymentEntries& pe = area == &invoice_ ? FT::PAGO : PT::PAGO;
            for (const Field& f : pe.MONTO_IGTF) area->setNum(f, kZero);
        }
        for (int i = 1; i <= kSlots; ++i) box(i).text.clear();
        focusBox(active_);
        if (loaded_) totalizar();
        enterTotalizado_ = false;
    }

    // --- Amount boxes, keypad, Enter ------------------------------------------

    // The amount the user confirms in slot s was typed in its currency.
    void currencyMark(int slot) {
        if (kind(slot) == 7) {
            currency_.divisa1 = slot;
            currency_.manual1 = true;
        }
        if (currency_.divisa2 == slot) currency_.manual2 = true;
    }

    void enterButton() {
        if (!loaded_) return;
        currencyMark(active_);
        if (!enterTotalizado_) {
            enterTotalizado_ = true;
            totalizar();
        }
    }

    void boxKey(EventArgs& a) {
        const int i = a.index;
        if (a.keyCode >= 44 && a.keyCode <= 57) tecladoPantalla_ = false;
        if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            if (formasPago_ > i) focusBox(i + 1);
            else setFocus("btnAceptar");
            if (!loaded_) return;
            currencyMark(i);
            totalizar();
        } else if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            close();
        }
    }

    // The first 12 characters of the active box, blank padded.
    std::string activeText() { return padRight(box(active_).text.substr(0, std::min<size_t>(box(active_).text.size(), kBoxChars)), kBoxChars); }
    static int nonBlank(const std::string& w) {
        return int(std::count_if(w.begin(), w.end(), [](char ch) { return ch != ' '; }));
    }
    void writeActive(std::string w) { box(active_).text = std::string(trimRight(w)); }

    // A key of the keypad: its character after the box's non-blank ones,
    // leaving the box's first position blank.
    void keypad(int key) {
        std::string w = activeText();
        const int p = nonBlank(w) + 2;
        if (p <= kBoxChars) w[size_t(p - 1)] = c("btnNumero", key).caption[0];
        writeActive(w);
        tecladoPantalla_ = true;
        focusBox(active_);
    }

    void correct() {
        std::string w = activeText();
        int n = nonBlank(w) + (tecladoPantalla_ ? 1 : 0);
        if (n >= 1 && n <= kBoxChars) w[size_t(n - 1)] = ' ';
        writeActive(w);
        if (loaded_) totalizar();
        enterTotalizado_ = false;
        focusBox(active_);
    }

    // A payment form's button: its box becomes the active one; with
    // EMPRESAS.COMPLETA-MONTO-PAGO a slot other than the first also takes
    // what is still owed, the other boxes but box 1 and the currency-1 ones
    // emptied.
    void paymentFormButton(int i) {
        Session& s = session();
        currency_.manual1 = currency_.manual2 = false;
        active_ = i;
        if (loaded_ && s.regEmpPar.sw(E::COMPLETA_MONTO_PAGO) == 1 && i >= 2) {
            for (int k = 2; k <= formasPago_; ++k)
                if (kind(k) != 7) box(k).text.clear();
            totalizar();
            const Decimal owed = restFor(i, faltante_);
            if (owed > kZero) box(i).text = amountBoxText(owed);
        }
        tecladoPantalla_ = false;
        if (loaded_) totalizar();
        focusBox(i);
    }

    // What slot i must take so that it pays `missing`: a payment form that
    // carries IGTF also pays its own IGTF, which the amount due grows by.
    Decimal restFor(int i, const Decimal& missing) {
        if (missing <= kZero) return kZero;
        const size_t e = size_t(i - 1);
        if (!chargesIgtf(header(), entries(), e)) return missing;
        return amountPayingWithIgtf(missing, header().num(*doc().total), header().num(entries().PORCENTAJE_IGTF[e]));
    }

    // --- Accepting ------------------------------------------------------------

    void accept() {
        Session& s = session();
        if (!loaded_) return;
        if (faltante_ > kZero) {
            rt().message("Montos incorrectos!");
            focusBox(1);
            return;
        }
        // A table another workstation took meanwhile is told before the question.
        if (!tableStillOurs()) return;
        const bool ask = !(table().sw(M::MONTO_AUTOMATICO) == 1 || s.regEmpPar.sw(E::CANCELA_SIN_CONFIRMAR) == 1);
        if (ask && !rt().ask("Desea cancelar el documento?", "Ludramek", true)) {
            focusBox(1);
            return;
        }
        Record paid = header();
        const bool invoice = road_ == Road::Invoice;
        // The designer's printer for the payment document is read before
        // the payment is stored: one that cannot be read ends the step.
        std::optional<Record> designerPrinter;
        if (invoice && s.reg07Par.sw(C::IMPRESION_DISENADOR) == 1 && s.reg07Par.sw(C::IMPRIME_DOCUMENTO_PAGO) == 1) {
            const PrinterLookup printer = lookUpPrinter(rt().store(), s.reg07Par.text(C::IMPRESORA));
            if (readFailed(rt(), printer.read.missingAsEmpty())) {
                focusBox(1);
                return;
            }
            designerPrinter = printer.printer;
        }
        if (invoice) {
            paid.setText(FT::ESTADO, "C");
            paid.setText(FT::USUARIO, s.regUsrPar.text(U::CLAVE));
        }
        if (!tableStillOurs()) return;
        // A store fault says the payment was not taken, after what the
        // presses under way kept (the invoice that opened this screen).
        const std::string problem = rewriteLoadedHeader(
            rt().store(), loadedBytes_, paid,
            invoice ? "Problemas al actualizar facturas titulos!" : "Problemas al actualizar Pedidos Títulos!", {},
            nothingKept(kPaymentNotStored));
        if (!problem.empty()) {
            rt().message(problem);
            focusBox(1);
            return;
        }
        header() = paid;
        loadedBytes_ = std::string(paid.bytes());
        answer().paid = true;
        rt().keep(invoice ? "El pago del documento " + std::string(paid.text(FT::DOCUMENTO)) + " quedó grabado."
                          : std::string("El pago del pedido quedó grabado."));
        if (invoice) afterInvoicePaid(paid, designerPrinter);
        close();
    }

    // The fiscal invoice on the fiscal cash box, or the payment document,
    // then the drawer.
    void afterInvoicePaid(const Record& paid, const std::optional<Record>& designerPrinter) {
        Session& s = session();
        const std::string number(paid.text(FT::DOCUMENTO));
        bool forced = false;
        for (size_t e : {1u, 2u, 3u}) forced = forced || !paid.num(FT::PAGO.MONTO[e]).isZero();
        forced = forced && s.reg07Par.sw(C::GENERA_FISCAL_DIRECTO) == 1;
        if (s.reg07Par.num(C::SERIE) != s.reg07Par.num(C::CAJA) && isDocumentNumber(number)) {
            if (forced || rt().ask("Desea Continuar?")) {
                s.referencia07 = number;
                rt().call<GenerateInvoiceCall>({.document = number, .table = request().table});
            } else if (s.reg07Par.sw(C::IMPRIME_DOCUMENTO_PAGO) == 1) {
                s.referencia07 = number;
                printPaymentDocument(number, designerPrinter);
            }
        }
        openCashBoxDrawer(rt());
    }

    // The paid document in the station's format 9, on its plain printer or
    // through the designer; the designer gets this cash box's printer, read
    // before the payment was stored.
    void printPaymentDocument(const std::string& number, const std::optional<Record>& designerPrinter) {
        DocumentPrintCall::Request r{.document = number,
                                     .format = DocumentPrintCall::DocumentFormat::Format9,
                                     .table = table()};
        if (designerPrinter) r.printer = *designerPrinter;
        rt().call<DocumentPrintCall>(designerPrinter ? "frmImprimirDisenador" : "frmImprimirDocumento", r);
    }

    // --- Credit and customer -----------------------------------------------------

    void credit() {
        if (!loaded_) return;
        CreditSale sale{road_ == Road::Order, invoice_, loadedBytes_, request().table,
                        [this] { return tableStillOurs(); }};
        if (sendToReceivables(rt(), sale)) close();
    }

    void customerData() {
        if (!loaded_) return;
        if (road_ != Road::Invoice || !tableStillOurs()) return;
        rt().call<CustomerDialogCall>({.mode = CustomerDialogCall::Update::Invoice,
                                       .invoice = invoice_.text(FT::DOCUMENTO),
                                       .table = request().table.code});
        if (tableStillOurs()) load();
    }

    Record invoice_, order_;   // the record areas of the two roads
    Road road_ = Road::Invoice;
    std::string loadedBytes_;  // the header as read by the last load
    bool loaded_ = false;
    Shared<int> formasPago_ = 0;       // NUMERO-FORMAS-PAGO
    Shared<int> active_ = 1;           // INDICE-TEXTO
    // The foreign-currency slots (sales/payment_totals.h), the screen's own
    // items.
    struct Currency {
        Shared<int> divisa1 = 0, divisa2 = 0;
        Shared<bool> manual1 = false, manual2 = false;
        CurrencySlots slots() const { return {divisa1, divisa2, manual1, manual2}; }
        void take(const CurrencySlots& c) {
            divisa1 = c.divisa1;
            divisa2 = c.divisa2;
            manual1 = c.manual1;
            manual2 = c.manual2;
        }
    } currency_;
    Shared<bool> enterTotalizado_ = false;
    Shared<bool> tecladoPantalla_ = false;
    Decimal faltante_{0, 2};
    TableHold own_;
    bool ownsLock_ = false;
};

} // namespace

std::unique_ptr<Form> makePaymentScreen() { return std::make_unique<PaymentScreen>(); }

} // namespace ludramek
