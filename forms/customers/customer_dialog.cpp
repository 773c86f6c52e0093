/*
 * Runs the customer form as a set of event handlers around five text boxes. opening() fills them
 * from the document's customer, lookUp() refills them when box 1 loses the focus, and accept()
 * runs check(), then store(), then closes. What gets stored is the text of the boxes; cliente_ is
 * just the record they were last filled from. The payment form has no field of its own: it lives
 * in answer() from the opening on. The on-screen keys work on the box and length that measure()
 * noted, so a box has to be measured before a key is applied to it.
 */
#include "forms/customers/customer_dialog.h"

#include "app/calls/customers.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/historico_t.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "sales/customer_store.h"
#include "forms/customers/national_register.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace FT = layout::FACTURAS_T;
namespace PT = layout::PEDIDOS_T;
namespace T = layout::TASASIVA;

namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
constexpr int kIdWidth = 12;
// The most each box takes: what its record keeps (the address 80 of the 120
// characters CLIENTES has room for).
constexpr int kBoxWidths[5] = {kIdWidth, CL::NOMBRE.length, 80, CL::EMAIL.length, CL::TELEFONO.length};
// Boxes are numbered from 1 as on the form, the table from 0.
constexpr int boxWidth(int box) { return kBoxWidths[box - 1]; }
constexpr int kMinimumLegalIdLength = 10;   // J or G and nine digits
const Color kBack{0, 64, 128};

// The keyboard: three rows of letters and marks, the digits, "@" and the space.
const char* const kKeys[42] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "A", "S", "D", "F",
                               "G", "H", "J", "K", "L", "Ñ", "Z", "X", "C", "V", "B", "N", "M", ",",
                               ".", "-", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "@", "ESPACIO"};

FormDef dialogDef() {
    FormDef d;
    d.name = "frmDatosCliente";
    d.title = "Datos del Cliente";
    d.width = px(760);
    d.height = px(560);
    d.back = kBack;
    d.controls.push_back({.name = "CmStatic5", .kind = ControlKind::Static, .left = px(10), .top = px(6),
                          .width = px(740), .height = px(28), .caption = "DATOS DEL CLIENTE", .fontSize = 14,
                          .bold = true, .back = kBack, .fore = colors::White});
    const char* captions[5] = {"RIF", "Nombre:", "Dirección:", "Email:", "Teléfono:"};
    const char* tips[5] = {"Escriba el rif o cédula del cliente", "Escriba nombre del cliente",
                           "Escriba la dirección del cliente", "Escriba el email del cliente",
                           "Escriba el email del cliente"};
    for (int i = 1; i <= 5; ++i) {
        // Rows are 36 pixels apart: box 1 starts at 40 and box 5 at 184, ending at 214, just above
        // the keyboard at 230.
        const int top = 40 + (i - 1) * 36;
        // Labels 1 to 4 share a name and index, so a click on one puts the focus in its box. The
        // fifth is a plain static text outside that group.
        ControlDef label{.name = i == 5 ? "CmStatic6" : "lblDatosCliente", .index = i == 5 ? 0 : i,
                         .kind = i == 5 ? ControlKind::Static : ControlKind::Label, .left = px(10), .top = px(top),
                         .width = px(100), .height = px(30), .caption = captions[i - 1],
                         .tooltip = i == 1 ? "Presione para modificar este dato del cliente" : "", .fontSize = 10,
                         .bold = true, .back = kBack, .fore = colors::White};
        d.controls.push_back(label);
        // Box 1 is narrower to leave room on its row for the look-up button and the payment
        // controls. Email and telephone keep the case they are typed in.
        d.controls.push_back({.name = "txtDatosCliente", .index = i, .kind = ControlKind::TextBox,
                              .left = px(112), .top = px(top), .width = px(i == 1 ? 180 : 560), .height = px(30),
                              .tooltip = tips[i - 1], .fontSize = 11, .bold = true, .back = colors::White,
                              .tabIndex = i, .maxLength = boxWidth(i), .upperCase = i <= 3});
    }
    d.controls.push_back({.name = "btnConsultar", .left = px(300), .top = px(38), .width = px(40), .height = px(34),
                          .tooltip = "Presione para consultar (F1)", .tabIndex = 6});
    for (int k = 1; k <= 42; ++k) {
        // Ten keys to a row. Key 31, "0", gives row 3 and column 0; key 42, the space, gives row 4
        // and column 1, so it starts at 72 pixels across and 438 down.
        const int row = (k - 1) / 10, col = (k - 1) % 10;
        const bool space = k == 42;
        d.controls.push_back({.name = "BtnCliente", .index = k, .left = px(10 + col * 62),
                              .top = px(230 + row * 52), .width = px(space ? 120 : 58), .height = px(48),
                              .caption = kKeys[k - 1], .fontSize = space ? 10 : 14, .bold = true});
    }
    // The payment label and button start hidden; opening() shows both or neither.
    d.controls.push_back({.name = "CMFormaPago", .kind = ControlKind::Static, .left = px(400), .top = px(38),
                          .width = px(80), .height = px(30), .caption = "F. de Pago:", .fontSize = 10, .bold = true,
                          .back = kBack, .fore = colors::White, .visible = false});
    d.controls.push_back({.name = "btnFormaPago", .left = px(482), .top = px(36), .width = px(200),
                          .height = px(34), .caption = "Forma de Pago",
                          .tooltip = "Presione para Seleccionar Forma de Pago Decreto 2602", .fontSize = 10,
                          .bold = true, .tabIndex = 7, .visible = false});
    d.controls.push_back({.name = "btnCorregir", .left = px(640), .top = px(230), .width = px(110),
                          .height = px(48), .caption = "Corregir",
                          .tooltip = "Presione para borrar un caracter de la clave", .fontSize = 10, .bold = true});
    d.controls.push_back({.name = "btnBorrarTodo", .left = px(640), .top = px(282), .width = px(110),
                          .height = px(48), .caption = "Borrar\nTodo", .tooltip = "Presione para borrar toda la clave",
                          .fontSize = 10, .bold = true});
    d.controls.push_back({.name = "btnAceptar", .left = px(440), .top = px(480), .width = px(150), .height = px(60),
                          .caption = "Aceptar\nF10", .tooltip = "Presione para entrar al sistema", .fontSize = 12,
                          .bold = true, .back = colors::Green, .tabIndex = 8});
    d.controls.push_back({.name = "btnSalir", .left = px(600), .top = px(480), .width = px(150), .height = px(60),
                          .caption = "Salir", .tooltip = "Presione para salir", .fontSize = 12, .bold = true,
                          .back = colors::Cyan, .tabIndex = 9});
    return d;
}

bool blank(std::string_view s) { return trimRight(s).empty(); }


// Nothing typed in a box is written back to cliente_, so a change to what is stored belongs in the
// boxes or in store(), not in that record.
class CustomerDialog : public Called<CustomerDialogCall> {
public:
    CustomerDialog() : Called(dialogDef()) {
        onForm(Event::Opened, [this] { opening(); });
        on("txtDatosCliente", Event::GotFocus, [this](EventArgs& a) { measure(a.index); });
        // Box 1 is the id, and leaving it replaces boxes 2 to 5 with what the look-up finds,
        // including text typed there before.
        on("txtDatosCliente", Event::LostFocus, [this](EventArgs& a) {
            if (a.index == 1) lookUp();
        });
        on("txtDatosCliente", Event::KeyPress, [this](EventArgs& a) { boxKey(a); });
        on("lblDatosCliente", Event::Click, [this](EventArgs& a) { setFocus("txtDatosCliente", a.index); });
        on("btnConsultar", Event::Click, [this](EventArgs&) { customerList(); });
        on("BtnCliente", Event::Click, [this](EventArgs& a) { typeKey(a.index); });
        on("btnFormaPago", Event::Click, [this](EventArgs&) { cambiarFormaPago(); });
        on("btnFormaPago", Event::KeyPress, [this](EventArgs& a) { formaPagoKey(a); });
        on("btnAceptar", Event::Click, [this](EventArgs&) { accept(); });
        on("btnBorrarTodo", Event::Click, [this](EventArgs&) {
            for (int i = 1; i <= 5; ++i) text(i).clear();
            setFocus("txtDatosCliente", 1);
        });
        on("btnCorregir", Event::Click, [this](EventArgs&) { correct(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { leave(); });
    }

private:
    Session& session() { return rt().session(); }
    std::string& text(int i) { return c("txtDatosCliente", i).text; }
    // A box's text as stored (Windows-1252), padded or cut to `width`.
    std::string boxBytes(int i, int width) { return padRight(utf8ToCp1252(text(i)), size_t(width)).substr(0, size_t(width)); }
    // The reverse of boxBytes(): trailing padding is dropped, leading blanks stay.
    void show(int i, std::string_view bytes) { text(i) = cp1252ToUtf8(trimRight(bytes)); }
    using Update = CustomerDialogCall::Update;
    bool historyMode() const { return request().mode == Update::HistoryInvoice; }
    // True for history invoices too, so code that treats the two apart has to ask historyMode() as
    // well.
    bool invoiceMode() const { return request().mode == Update::Invoice || historyMode(); }
    bool orderMode() const { return request().mode == Update::Order; }
    // The decree payment form on the screen is the dialog's answer
    // FORMA-PAGO-2602 (any digit an order header holds).
    int formaPago() { return int(answer().decreePayment.get()); }
    void takeFormaPago(int v) { answer().decreePayment = CustomerDialogCall::DecreePayment(v); }

    // --- Opening ---------------------------------------------------------------

    void opening() {
        Session& s = session();
        // Has to come before documentCustomer(), which replaces the caller's value with the one in
        // the order's header when the order is found.
        takeFormaPago(int(request().decreePayment.get()));
        c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");
        c("lblDatosCliente", 1).caption = cp1252ToUtf8(trimRight(s.regEmpPar.text(E::ETIQUETA_RIF)));
        Record& cliente = cliente_;
        cliente.setText(CL::RIF, documentCustomer());
        const bool onFile = readCustomer(cliente);
        // The id stays in the record, so a document naming a customer not on file still shows that
        // id in box 1.
        if (!onFile) {
            for (const Field* f : {&CL::NOMBRE, &CL::DIRECCION, &CL::EMAIL}) cliente.setText(*f, "");
        }
        show(1, cliente.text(CL::RIF));
        show(2, cliente.text(CL::NOMBRE));
        show(3, cliente.text(CL::DIRECCION));
        show(4, cliente.text(CL::EMAIL));
        const bool offered = s.regEmpPar.sw(E::DECRETO_2602) == 1 && !invoiceMode();
        c("CMFormaPago").visible = offered;
        c("btnFormaPago").visible = offered;
        if (offered) {
            // A customer on file keeps the form that came from the order or the request; for a new
            // one it is worked out from the rate.
            if (!onFile) deriveFormaPago();
            mostrarFormaPago();
        } else {
            // check() refuses form 0 whenever the company's switch is 1, even in invoice mode.
            // Setting cash here keeps it from refusing an invoice and sending the focus to a
            // hidden button.
            takeFormaPago(kCash);
        }
        setFocus("txtDatosCliente", 1);
    }

    // The customer id of the document (blank when it is missing), and for an
    // order its decree payment form.
    std::string documentCustomer() {
        if (invoiceMode()) {
            // The FACTURAS_T fields are used on both kinds of record, so the two layouts have to
            // agree on DOCUMENTO and RIF_CLIENTE.
            Record h(historyMode() ? layout::HISTORICO_T::def : FT::def);
            h.setText(FT::DOCUMENTO, request().invoice.view());
            const ReadResult r = readRecord(rt().store(), h);
            // The result isn't used: a failed read continues like a missing invoice and gives a
            // blank id.
            readFailed(rt(), r.missingAsEmpty());
            return r.found() ? std::string(h.text(FT::RIF_CLIENTE)) : std::string();
        }
        Record h(PT::def);
        h.setText(PT::MESA, request().table.view());
        const ReadResult r = readRecord(rt().store(), h);
        readFailed(rt(), r.missingAsEmpty());
        if (!r.found()) return "";
        // A header without a digit here, such as a blank, counts as 0, not chosen; '2' gives 2. If
        // the order isn't found, the request's value stays.
        const char digit = h.text(PT::FORMA_PAGO_2602)[0];
        takeFormaPago(digit >= '0' && digit <= '9' ? digit - '0' : 0);
        return std::string(h.text(PT::RIF_CLIENTE));
    }

    // True when the customer of the area's id is on file (read into the area).
    bool readCustomer(Record& cliente) {
        // Reads into a copy, so when nothing is found the caller's record keeps the id it asked
        // for and the callers decide which other fields to blank.
        Record found = cliente;
        const ReadResult r = readRecord(rt().store(), found);
        readFailed(rt(), r.missingAsEmpty());
        if (r.found()) cliente = found;
        return r.found();
    }

    // The decree payment form of a new customer from the rate the order
    // applies: the cash rates first, the electronic one last.
    void deriveFormaPago() {
        Session& s = session();
        const Record& iva = s.regIvaPar;
        // Each match overwrites the one before: if TASA_1 and TASA_2 both equal the order's rate,
        // the result is electronic. With no match the form already held stays.
        if (iva.num(T::TASA_3) == s.ivaDecreto2602) takeFormaPago(kCash);
        if (iva.num(T::TASA_1) == s.ivaDecreto2602) takeFormaPago(kCash);
        if (iva.num(T::TASA_2) == s.ivaDecreto2602) takeFormaPago(kElectronic);
    }

    // A digit from an order header that is none of the three known forms leaves the caption as it
    // was.
    void mostrarFormaPago() {
        Control& b = c("btnFormaPago");
        if (formaPago() == 0) b.caption = "FORMA PAGO";
        else if (formaPago() == kElectronic) b.caption = "1 - MEDIO ELECTRONICO";
        else if (formaPago() == kCash) b.caption = "2 - EFECTIVO";
    }

    void setFormaPago(int v) {
        takeFormaPago(v);
        mostrarFormaPago();
    }

    // The first click on an unchosen form gives electronic; later clicks switch between electronic
    // and cash.
    void cambiarFormaPago() {
        if (formaPago() == 0 || formaPago() == kCash) setFormaPago(kElectronic);
        else if (formaPago() == kElectronic) setFormaPago(kCash);
    }

    void formaPagoKey(EventArgs& a) {
        // The keys are the numbers shown in the button's captions, so '1' and '2' pick a form
        // directly where a click would step to the next.
        if (a.keyCode == '1') setFormaPago(1);
        else if (a.keyCode == '2') setFormaPago(2);
        else if (a.keyCode == keys::Enter) setFocus("btnAceptar");
        else if (a.keyCode == keys::Escape) close();
        else return;
        // Marks the key as used. Keys not handled above have returned already and go on unchanged.
        a.keyCode = 0;
    }

    // --- Look-up of the typed id ---------------------------------------------------

    void lookUp() {
        Session& s = session();
        std::string id = boxBytes(1, kIdWidth);
        // Where the company's id label is NIT, a lone "2" is short for nine twos. Both sides are
        // padded because the box bytes and the stored label have a fixed width.
        if (id == padRight("2", kIdWidth) && s.regEmpPar.text(E::ETIQUETA_RIF) == padRight("NIT", 10))
            id = padRight("222222222", kIdWidth);
        // The id is shown again after the change, so the box holds the same id that is searched
        // for and later stored.
        id = underscoresAsBlanks(id);
        show(1, id);
        Record& cliente = cliente_;
        cliente.setText(CL::RIF, id);
        if (!readCustomer(cliente)) {
            // Clears what the previous customer left in the record before the register's name and
            // the default address go in; the other order would wipe them.
            for (const Field* f : {&CL::NOMBRE, &CL::DIRECCION, &CL::EMAIL, &CL::TELEFONO}) cliente.setText(*f, "");
            if (s.reg07Par.sw(C::CONSULTA_CEDULA) == 1)
                if (std::optional<std::string> name = registerName(rt().paths(), id))
                    cliente.setText(CL::NOMBRE, *name);
            cliente.setText(CL::DIRECCION, s.reg07Par.text(C::DIRECCION_CLIENTE));
        }
        show(2, cliente.text(CL::NOMBRE));
        show(3, cliente.text(CL::DIRECCION));
        show(4, cliente.text(CL::EMAIL));
        show(5, cliente.text(CL::TELEFONO));
    }

    void customerList() {
        // Fills in just the id. The rest of the data arrives through lookUp() once the focus
        // leaves box 1.
        if (const auto chosen = rt().call<CustomerLookupCall>()) show(1, chosen->id.view());
        setFocus("txtDatosCliente", 1);
    }

    // --- Keys and the on-screen keyboard ------------------------------------------

    void boxKey(EventArgs& a) {
        if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            // Enter goes through the boxes in order, then to the payment button if it is shown,
            // else to Aceptar. Leaving box 1 this way also triggers the look-up.
            if (a.index < 5) setFocus("txtDatosCliente", a.index + 1);
            else setFocus(c("btnFormaPago").visible ? "btnFormaPago" : "btnAceptar");
        } else if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            close();
        }
    }

    // Notes the box and its length in Windows-1252 bytes without trailing blanks, which is the
    // position where the next on-screen key goes. An empty box gives 0.
    void measure(int box) {
        current_ = box;
        const std::string bytes = boxBytes(box, boxWidth(box));
        length_ = int(trimRight(bytes).size());
    }

    void typeKey(int key) {
        // A full box ignores the key. This also keeps the write below inside the padded bytes,
        // whose size is exactly the box's width.
        if (length_ >= boxWidth(current_)) return;
        std::string bytes = boxBytes(current_, boxWidth(current_));
        // Converted first because "Ñ" is two bytes in UTF-8 and one in Windows-1252, so the first
        // byte is the whole character.
        const std::string caption = utf8ToCp1252(c("BtnCliente", key).caption);
        // With "V12" in the box the length is 3, so key "4" lands at position 3 and gives "V124".
        // The space key writes "_" because show() would trim a real blank at the end.
        bytes[size_t(length_)] = caption == "ESPACIO" ? '_' : caption[0];
        show(current_, bytes);
        setFocus("txtDatosCliente", current_);
        measure(current_);
    }

    void correct() {
        std::string bytes = boxBytes(current_, boxWidth(current_));
        // "V124" with length 4 gets a blank at position 3 and is shown as "V12". Blanks before the
        // erased character go too: "AB C" becomes "AB". At length 0 nothing changes.
        if (length_ > 0) bytes[size_t(length_ - 1)] = ' ';
        show(current_, bytes);
        setFocus("txtDatosCliente", current_);
        measure(current_);
    }

    void leave() {
        // In invoice mode Salir puts the focus back in box 1 while the id or the name is blank.
        // Orders can be left at any time.
        if (invoiceMode() && (blank(boxBytes(1, kIdWidth)) || blank(boxBytes(2, boxWidth(2))))) {
            setFocus("txtDatosCliente", 1);
            return;
        }
        close();
    }

    // --- Accepting ---------------------------------------------------------------

    bool check() {
        Session& s = session();
        const std::string id = boxBytes(1, kIdWidth);
        std::string problem;
        // Box 1 is where the focus goes unless a test below names another control.
        std::pair<const char*, int> focus{"txtDatosCliente", 1};
        // The tests run in order and the first that fails decides the message, so a missing
        // payment form is reported before a blank id.
        if (s.regEmpPar.sw(E::DECRETO_2602) == 1 && formaPago() == 0) {
            problem = "Forma de Pago Inválida!";
            focus = {"btnFormaPago", 0};
        } else if (blank(id)) {
            problem = "Código no puede ser vacio!";
        } else if (blank(boxBytes(2, boxWidth(2)))) {
            problem = "Nombre de cliente inválido!";
            focus.second = 2;
        } else {
            // Reached with an id that isn't blank; idProblem() itself lets a blank one pass.
            problem = idProblem(id);
        }
        if (problem.empty()) return true;
        rt().message(problem, "Ludramek", MsgIcon::Stop);
        setFocus(focus.first, focus.second);
        return false;
    }

    std::string store() {
        CustomerEntry e{boxBytes(1, kIdWidth), boxBytes(2, boxWidth(2)), boxBytes(3, boxWidth(3)),
                        boxBytes(4, boxWidth(4)), boxBytes(5, boxWidth(5))};
        // In any other mode the target and key stay as CustomerEntry sets them by default.
        if (orderMode()) {
            e.target = StampTarget::Order;
            e.key = request().table.str();
        } else if (invoiceMode()) {
            e.target = historyMode() ? StampTarget::HistoryInvoice : StampTarget::Invoice;
            e.key = request().invoice.str();
        }
        e.formaPago = formaPago();
        Record stored(CL::def);
        const std::string problem = storeCustomer(rt().store(), e, stored);
        // The answer gets the customer once storing has worked, so a failed try leaves it
        // untouched. The text returned is empty on success.
        if (problem.empty()) answer().customer = stored;
        return problem;
    }

    void accept() {
        if (!check()) return;
        const std::string problem = store();
        // After a failure the form stays open with its boxes as typed and accepted not set, so the
        // user can change the data and try again, or leave.
        if (!problem.empty()) {
            rt().message(problem, "Ludramek", MsgIcon::Stop);
            return;
        }
        answer().accepted = true;
        // Cash gives false here, and so does every document for which the payment form wasn't
        // offered.
        answer().decreeActive = formaPago() == kElectronic;
        close();
    }

    // How the customer pays, for the decree: 0 not chosen, else as the
    // order header's FORMA-PAGO-2602.
    static constexpr int kElectronic = int(CustomerDialogCall::DecreePayment::Electronic);
    static constexpr int kCash = int(CustomerDialogCall::DecreePayment::Cash);
    Record cliente_{CL::def};   // the customer on the screen
    int current_ = 1;   // the box being edited
    int length_ = 0;    // its used length when it took the focus
};

} // namespace

int usedLength(std::string_view id12) {
    // The extra blank gives position 12 something to look at when p is 11, and makes a blank in
    // the last place count as padding.
    const std::string id = padRight(id12, kIdWidth).substr(0, kIdWidth) + " ";
    int length = 0;
    // A blank followed by another blank isn't counted, so a run of blanks inside the id counts
    // once: "J  1" gives 3, "J 1" also 3, and an all-blank id 0.
    for (size_t p = 0; p < size_t(kIdWidth); ++p)
        if (!(id[p] == ' ' && id[p + 1] == ' ')) ++length;
    return length;
}

std::string idProblem(std::string_view id12) {
    const char first = id12.empty() ? ' ' : id12[0];
    const bool legalEntity = first == 'J' || first == 'j' || first == 'G' || first == 'g';
    // "J123456789" has length 10 and passes; "J12345678" has 9 and is refused. Ids with another
    // first letter pass at any length, and so does an empty one.
    return legalEntity && usedLength(id12) < kMinimumLegalIdLength ? "Código de cliente inválido!" : "";
}

// The class is local to this file, so this is the way for other code to create the dialog.
std::unique_ptr<Form> makeCustomerDialog() { return std::make_unique<CustomerDialog>(); }

} // namespace ludramek
