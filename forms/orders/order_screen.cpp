#include "forms/orders/order_screen.h"
#include "app/calls/call_items.h"
#include "app/calls/common.h"
#include "app/calls/customers.h"
#include "app/calls/lines.h"
#include "app/calls/options.h"
#include "app/calls/orders.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/read_problem.h"
#include "forms/orders/line_grouping.h"
#include "forms/orders/next_number.h"
#include "forms/orders/decree2602.h"
#include "forms/orders/kitchen_send.h"
#include "forms/orders/invoice_button.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_procedures.h"
#include "forms/orders/product_box.h"
#include "forms/orders/order_screen_def.h"
#include "forms/orders/order_state.h"
#include "forms/orders/repeat_lines.h"
#include "forms/orders/screen_rules.h"
#include "forms/common/station_devices.h"
#include "forms/common/table_lock_step.h"
#include "forms/orders/table_reload.h"
#include "forms/orders/touch_panel.h"
#include "data/layouts/pedidos_r.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace T = layout::TASASIVA;
namespace U = layout::USUARIOS;

namespace {

constexpr int kDefaultIdleMs = 60000;

// How a guarded button lets its user through.
enum class Grant {
    Always,        // no right tested
    NotZero,       // the user's flag not 0, else a supervisor's authorization
    One,           // the user's flag 1, else a supervisor's authorization
    OneOrCashBox,  // the flag 1, or 0 at a cash box with CAJAS.AUTORIZA-ELIMINAR 1
};
// What follows the screen a guarded button opened.
enum class After {
    Nothing,
    Redisplay,     // the order again, on every road (a refusal too)
    CloseScreen,   // the screen closes once the opened one returns
};

std::string cashBoxCode(const Session& s) { return std::string(s.reg07Par.text(C::CAJA)); }

// Opens a guarded button's screen with what it needs from the order and the
// screen; false when no screen opened.
using Opener = bool (*)(Runtime& rt, OrderScreenState& st);

bool reduceLine(Runtime& rt, OrderScreenState& st) {
    return rt.call<ReduceLineCall>({.table = st.table.code}).has_value();
}

bool deleteLines(Runtime& rt, OrderScreenState& st) {
    return rt.call<DeleteLineCall>({.table = st.table, .cashBox = st.asked.ticketsBox}).has_value();
}

bool splitBySeat(Runtime& rt, OrderScreenState& st) {
    return rt.call<SeatCountCall>({.table = st.table, .waiter = st.waiter}).has_value();
}

// The table operations that show a floor map: the dining area they leave
// shown is what the screen answers.
template <class C>
bool onFloorMap(Runtime& rt, OrderScreenState& st) {
    const auto a = rt.call<C>({.table = st.table, .waiter = st.waiter, .area = st.area});
    if (a && a->area) st.areaShown = a->area;
    return a.has_value();
}

bool choosePriceLevel(Runtime& rt, OrderScreenState& st) {
    const auto a = rt.call<PriceLevelCall>({.level = st.entry.priceLevel});
    if (a) st.entry.priceLevel = a->level;
    return a.has_value();
}

bool totalDiscount(Runtime& rt, OrderScreenState& st) {
    return rt.call<TotalDiscountCall>({.table = st.table.code}).has_value();
}

// The buttons that open one screen behind a right, and what follows.
struct GuardedButton {
    const char* control;
    const Field* right;
    Grant grant;
    const char* operation;   // the authorization asked for when the right is missing
    Opener open;
    After after;
    bool presetAuthorizer;   // USUARIO-QUE-AUTORIZA cleared and CAJA-LECTURA set first
};

const GuardedButton kGuardedButtons[] = {
    {"btnPrecios", nullptr, Grant::Always, "", [](Runtime& rt, OrderScreenState&) { return rt.openForm("FRMCONSULTAPRECIOS"); },
     After::Nothing, false},
    {"btnReducirRenglon", &U::ELIMINAR_RENGLON, Grant::One, "ELIMINAR RENGLON", reduceLine, After::Redisplay, false},
    {"btnAbrirGaveta", &U::DIVIDIR_MESA, Grant::NotZero, "DIVIDIR MESA", splitBySeat, After::CloseScreen, false},
    {"btnMudarProducto", &U::MUDAR_PRODUCTO, Grant::NotZero, "MUDAR PRODUCTO", onFloorMap<MoveProductsChoiceCall>,
     After::CloseScreen, false},
    {"BtnMudarMesa", &U::MUDAR_MESA, Grant::NotZero, "MUDAR MESA", onFloorMap<MoveOrderCall>, After::CloseScreen,
     false},
    {"btnEliminarRenglon", &U::ELIMINAR_RENGLON, Grant::OneOrCashBox, "ELIMINAR RENGLON", deleteLines,
     After::Redisplay, true},
    {"btnNroPrecio", &U::ESCOGER_PRECIO, Grant::One, "ESCOGER PRECIO", choosePriceLevel, After::Redisplay, true},
    {"btnVr", &U::OPCIONES, Grant::NotZero, "OPCIONES", [](Runtime& rt, OrderScreenState&) { return rt.openForm("FRMVR"); },
     After::Redisplay, false},
    {"btnDescuento", nullptr, Grant::Always, "", totalDiscount, After::Redisplay, false},
};

bool granted(Runtime& rt, const GuardedButton& b) {
    const Session& s = rt.session();
    switch (b.grant) {
    case Grant::Always: return true;
    case Grant::NotZero: return rightOrAuthorization(rt, *b.right, b.operation);
    case Grant::One: return s.regUsrPar.sw(*b.right) == 1 || askAuthorization(rt, b.operation);
    case Grant::OneOrCashBox: {
        const int flag = s.regUsrPar.sw(*b.right);
        if (flag == 1 || (flag == 0 && s.reg07Par.sw(C::AUTORIZA_ELIMINAR) == 1)) return true;
        return askAuthorization(rt, b.operation);
    }
    }
    return false;
}

bool quickSale(const Session& s) { return s.reg07Par.sw(C::CAJA_RAPIDA) == 1; }

class OrderScreen : public Called<OrderCall> {
public:
    OrderScreen() : Called(orderScreenDef()) {
        onForm(Event::Opened, [this] { opened(); });
        on("", Event::CloseRequest, [this](EventArgs&) { closeRequest(); });
        onForm(Event::Closed, [this] { closedEvent(); });

        on("txtProducto", Event::Click, step([this] { productBoxKeypad(rt(), *this, st_); }));
        on("txtProducto", Event::GotFocus, [this](EventArgs&) { productBoxFocused(); });
        on("txtProducto", Event::LostFocus, [this](EventArgs&) { c("Timer").enabled = false; });
        on("txtProducto", Event::KeyPress, [this](EventArgs& a) { productBoxKey(a); });
        on("btnConsultar", Event::Click, [this](EventArgs&) { lookUpProduct(); });
        for (const GuardedButton& b : kGuardedButtons)
            on(b.control, Event::Click, step([this, &b] { guarded(b); }));
        on("btnRepetirRenglon", Event::Click, step([this] { repeat([this] { repeatLineByNumber(rt(), *this, st_); }); }));
        on("BtnRepetirProducto", Event::Click, step([this] { repeat([this] { repeatLastLines(rt(), *this, st_); }); }));
        on("btnOpciones", Event::Click, step([this] { options(); }));
        on("btnSalir", Event::Click, step([this] { leave(true); }));
        on("BtnMesas", Event::Click, step([this] { leave(false); }));
        on("BtnGrupos", Event::Click, [this](EventArgs&) { showGroups(rt(), *this, st_); focusBox(); });
        on("btnAgruparPedido", Event::Click, step([this] { groupButton(); }));
        on("btnCantidad", Event::Click, [this](EventArgs&) { askQuantity(rt(), st_.entry); focusBox(); });
        on("btnFacturar", Event::Click, step([this] { invoice(); }));
        on("btnEnviarComandas", Event::Click, step([this] { btnEnviarComandasClick(rt(), *this, st_); focusBox(); }));
        on("BtnPrecuenta", Event::Click, step([this] { btnPrecuentaClick(rt(), *this, st_); focusBox(); }));
        on("btnIva", Event::Click, step([this] { btnIvaClick(rt(), *this, st_); }));
        on("BtnDatosCliente", Event::Click, step([this] { customerData(); }));
        on("ListViewPedido", Event::Click, [this](EventArgs&) { focusBox(); });
        on("ListViewPedido", Event::RowClick, [this](EventArgs&) { focusBox(); });
        on("Pedido", Event::Click, [this](EventArgs& a) {
            if (tableStillOurs()) pressPanelButton(rt(), *this, st_, a.index);
            closeWhenTableLost();
        });
        on("btnPantallaProducto", Event::Click, [this](EventArgs& a) { pressPageButton(rt(), *this, st_, a.index); });
        on("Timer", Event::Timer, [this](EventArgs&) { idleTimeUp(); });
        wireHooks();
    }

    // The screen's own items: the next line's quantity, price level and
    // mark without service, the order's waiter, decree and how its customer
    // pays for the decree, its table's record (read again for the next sale
    // at a quick-sale box), the change of the last payment (its listings
    // clear it), and what it sets as it asks for a dialog, the payment
    // screen and the options menu.
    KeptItems keptItems() override {
        using S = OrderScreen;
        auto entry = [](auto field) {
            return At<S, std::remove_reference_t<decltype(OrderEntry{}.*field)>>(
                [field](S& s) -> auto& { return s.st_.entry.*field; });
        };
        auto asked = [](auto field) {
            return At<S, std::remove_reference_t<decltype(OrderScreenState::Asked{}.*field)>>(
                [field](S& s) -> auto& { return s.st_.asked.*field; });
        };
        static const std::vector<ItemBinding> items = withItems(
            {
                number("CANTIDAD-DEFECTO", entry(&OrderEntry::quantity)),
                priceLevelItem(entry(&OrderEntry::priceLevel)),
                flag("QUITAR-PORCENTAJE", entry(&OrderEntry::withoutService), "1", "0"),
                text("MESONERO-LECTURA", member(&S::st_, &OrderScreenState::waiter)),
                flag("ACTIVA-2602", member(&S::st_, &OrderScreenState::decreeActive), "1", "0"),
                decreePaymentItem(member(&S::st_, &OrderScreenState::decreePayment)),
                area("REG-08-PAR", At<S, Shared<Record>>([](S& s) -> auto& { return s.st_.table.table; })),
            },
            carried(withItems(
                paymentAskedItems(member(&S::st_, &OrderScreenState::paymentAsked)),
                {
                    flag("DOCUMENTO-PAGADO", At<S, Shared<bool>>([](S& s) -> auto& { return s.st_.paymentAsked.paid; }), "SI",
                         "NO"),
                number("MONTO-VUELTO-LEC", member(&S::st_, &OrderScreenState::change)),
                    flag("AGREGAR-PRODUCTO", asked(&OrderScreenState::Asked::addProduct), "SI", "NO"),
                    number("PRECIO-LECTURA", asked(&OrderScreenState::Asked::price)),
                    text("PRODUCTO-CON-ENTER", asked(&OrderScreenState::Asked::typedCode)),
                    flag("VIENE-CON-ENTER", entry(&OrderEntry::cameWithEnter), "1", "0"),
                    text("CAJA-LECTURA", asked(&OrderScreenState::Asked::ticketsBox)),
                    optionsOriginItem(member(&S::optionsAsked_, &OptionsCall::Request::origin)),
                    flag("PEDIDO-ELIMINADO", member(&S::optionsAsked_, &OptionsCall::Request::orderCancelled), "1", "0"),
                    flag("MESONERO-CAMBIADO", member(&S::optionsAsked_, &OptionsCall::Request::waiterChanged), "SI",
                         "NO"),
                    flag("DESCUENTO-APLICADO", member(&S::optionsAsked_, &OptionsCall::Request::discountApplied), "SI",
                         "NO"),
                })));
        return keep(*this, items);
    }

private:
    Session& session() { return rt().session(); }
    const Record& company() { return session().regEmpPar; }
    void focusBox() { setFocus("txtProducto"); }

    // ---- opening and closing -------------------------------------------

    // The table, waiter and dining area of the call are the screen's own
    // from here on.
    void opened() {
        st_.table = request().table;
        st_.waiter = request().waiter;
        st_.area = request().area;
        opening();
    }

    // APERTURAPEDIDO. After a refused lock nothing of the table's order is
    // read or written: the screen only closes.
    void opening() {
        Session& s = session();
        st_.quantityPicture = s.reg07Par.sw(C::CANTIDAD_CON_DECIMALES) == 1 ? "ZZZ9,999" : "ZZZ.ZZZ";
        const int seconds = int(company().num(E::SEGUNDOS_CIERRE_PEDIDO).toInt());
        Control& timer = c("Timer");
        timer.interval = seconds > 0 ? seconds * 1000 : kDefaultIdleMs;
        timer.enabled = false;

        if (takeTableLock(rt(), st_.table.code.view(), st_.hold, st_.lockStatus) != LockOutcome::Held) {
            st_.refused = true;
            close();
            return;
        }
        {
            // The screen's reads share one view of the records.
            const auto snapshot = rt().store().readSnapshot();
            header();
            applyOrderScreenRules(s, *this);
            showGroups(rt(), *this, st_);
            defaults();
        }
        mostrarPedido(rt(), *this, st_);
        focusBox();
        // The customer display's greeting once the screen is filled: the
        // screen shows while the display's programs run.
        if (poleDisplayInUse(s)) poleDisplayMessage(poleDisplayOf(rt()));
    }

    // Pictures, captions and the header fields.
    void header() {
        Session& s = session();
        c("ImgFondo").picture = campoPicture(rt(), "FONDO.BMP");
        // The company's own background, unless its name leads out of the installation.
        const std::string_view own = company().text(E::IMAGEN_FONDO);
        if (!trimRight(own).empty())
            if (std::string picture = campoPicture(rt(), own.substr(0, 12)); !picture.empty())
                c("ImgFondo").picture = std::move(picture);
        c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");
        const std::string currency = cp1252ToUtf8(trimRight(company().text(E::MONEDA)));
        for (const char* name : {"cmMonedaSubtotal", "CmMonedaIva", "CmMonedaPorcentaje", "CmMonedaTotal"})
            c(name).caption = currency;
        c("CmImpuesto").caption = cp1252ToUtf8(trimRight(company().text(E::NOMBRE_IMPUESTO)));
        c("lblMesa").caption = cp1252ToUtf8(trimRight(st_.table.code.view()));
        showWaiter();
        c("lblFecha").caption = showDate(s.fechaSistema.view());
        showNextNumber(rt(), *this, st_);
    }

    void showWaiter() {
        const auto waiter = readZoned(st_.waiter.view(), 0, false);
        c("lblMesonero").caption = std::to_string(waiter.toInt());
    }

    // The items of the next line and of decree 2602 start afresh.
    void defaults() {
        Session& s = session();
        st_.entry.quantity = Decimal(1000, 3);
        st_.entry.priceLevel = 1;
        st_.entry.withoutService = false;
        st_.header.setText(PT::RIF_CLIENTE, "");
        st_.header.setNum(PT::FORMA_PAGO_2602, Decimal(0, 0));
        st_.decreePayment = CustomerDialogCall::DecreePayment::None;
        // The tens, units and two decimals of the rate of tax class 1.
        s.ivaDecreto2602 = s.regIvaPar.num(T::TASA_1).dropHighDigits(2);
        c("btnIva").caption = editNumber(s.ivaDecreto2602, "Z9,99");
        st_.decreeActive = false;
    }

    // The close request: the unsent kitchen tickets of an order with an
    // amount, unless the table belongs to another workstation.
    void closeRequest() {
        if (st_.refused || st_.invoicedAway || !tableStillOurs(false)) return;
        if (!reReadHeader(rt(), st_) || st_.header.num(PT::TOTAL).isZero()) return;
        sendOrderTickets(rt(), st_);
    }

    // The lock goes; the caller learns the dining area to show.
    void closedEvent() {
        releaseTableLock(st_.hold);
        answer().area = st_.areaShown;
        if (poleDisplayInUse(session())) poleDisplayMessage(poleDisplayOf(rt()));
    }

    // ---- the table's hold -------------------------------------------------

    // A step that reads or writes the table's order goes on only while the
    // screen's hold on the table stands. One that lapsed (a server that
    // restarted, or ended the hold's session) and could not be taken back,
    // because another workstation took the table meanwhile, is told; the
    // step writes nothing and the screen closes (unless it closes already)
    // as after a refusal at its opening: its order is no longer its own.
    bool tableStillOurs(bool closeScreen = true) {
        if (st_.refused) return false;
        if (tableStillHeld(rt(), st_.table.code.view(), st_.hold.lock.get())) return true;
        st_.refused = true;
        if (closeScreen) close();
        return false;
    }
    // A change of the step found the table another workstation's (the hold
    // lapsed in a wait of the step, and another workstation took the table):
    // nothing of it landed and the step told it; the screen closes as after
    // a refusal at its opening.
    void closeWhenTableLost() {
        if (st_.refused || !st_.hold.lost()) return;
        st_.refused = true;
        close();
    }
    // The procedure of such a step.
    Procedure step(std::function<void()> body) {
        return [this, body = std::move(body)](EventArgs&) {
            if (tableStillOurs()) body();
            closeWhenTableLost();
        };
    }

    // ---- the product box -------------------------------------------------

    void productBoxFocused() {
        st_.entry.cameWithEnter = false;
        c("Timer").enabled = company().num(E::SEGUNDOS_CIERRE_PEDIDO).toInt() > 0 &&
                             company().sw(E::CIERRE_AUTOMATICO_PEDIDO) == 1;
    }

    void productBoxKey(EventArgs& a) {
        if (a.keyCode == keys::Escape) {
            a.keyCode = 0;
            if (quickSale(session())) salir(rt(), *this);
            else close();
        } else if (a.keyCode == keys::Enter) {
            a.keyCode = 0;
            if (tableStillOurs()) productBoxEnter(rt(), *this, st_);
            closeWhenTableLost();
        }
    }

    void lookUpProduct() {
        st_.entry.cameWithEnter = false;
        const auto a = rt().call<ProductLookupCall>({.typed = false, .text = st_.asked.typedCode});
        c("txtProducto").text = a ? cp1252ToUtf8(trimRight(a->code.view())) : "";
        focusBox();
    }

    // ---- buttons ---------------------------------------------------------

    void guarded(const GuardedButton& b) {
        Session& s = session();
        if (std::string_view(b.control) == "btnDescuento" && s.reg07Par.sw(C::DESCUENTO) != 1) return;
        if (b.presetAuthorizer) {
            s.usuarioQueAutoriza = "";
            st_.asked.ticketsBox = cashBoxCode(s);
        }
        const bool opened = granted(rt(), b) && b.open(rt(), st_);
        if (b.after == After::Redisplay) mostrarPedido(rt(), *this, st_);
        if (opened && b.after == After::CloseScreen) {
            close();
            return;
        }
        focusBox();
    }

    void repeat(const std::function<void()>& run) {
        run();
        mostrarPedido(rt(), *this, st_);
        focusBox();
    }

    void groupButton() {
        if (rightOrAuthorization(rt(), U::AGRUPAR, "AGRUPAR") &&
            rt().ask("Desea agrupar pedido?", "Ludramek", true)) {
            groupOrderLines(rt(), st_.table.code.view());
            mostrarPedido(rt(), *this, st_);
        }
        focusBox();
    }

    // The exit button and the tables button: equal lines grouped first where
    // the cash box asks for it, then away (through SALIR for the exit button
    // of a quick-sale cash box); the close request sends the tickets.
    void leave(bool exitButton) {
        Session& s = session();
        if (s.reg07Par.sw(C::OPCION_228) == 1) groupOrderLines(rt(), st_.table.code.view());
        if (exitButton && quickSale(s)) salir(rt(), *this);
        else close();
    }

    // The menu over the order: where it is asked from and what only its
    // buttons answer are set before the right is tested.
    void options() {
        const Session& s = session();
        optionsAsked_ = {.origin = OptionsCall::Origin::Order};
        std::optional<OptionsCall::Answer> a;
        if (rightOrAuthorization(rt(), U::OPCIONES, "OPCIONES")) {
            OptionsCall::Request asked = optionsAsked_;
            asked.table = st_.table;
            asked.waiter = st_.waiter;
            asked.area = st_.area;
            asked.hold = &st_.hold;
            a = rt().call<OptionsCall>(std::move(asked));
        }
        if (a && a->tableTaken) {
            st_.refused = true;
            close();
            return;
        }
        if (!a) {
            focusBox();
            return;
        }
        if (a->orderCancelled) {
            if (!quickSale(s)) {
                close();
                return;
            }
            if (!nextSale()) return;
        }
        if (a->waiterChanged) {
            showWaiter();
            mostrarPedido(rt(), *this, st_);
        }
        if (a->discountApplied) mostrarPedido(rt(), *this, st_);
        focusBox();
    }

    void invoice() {
        const InvoiceOutcome after = invoiceOrder(rt(), *this, st_);
        switch (after.next) {
        case InvoiceOutcome::Next::Close:
            st_.invoicedAway = !after.written.empty();
            close();
            return;
        case InvoiceOutcome::Next::NextSale:
            if (!nextSale()) return;
            break;
        case InvoiceOutcome::Next::Stay: break;
        }
        focusBox();
    }

    // The quick-sale cash box starts its table afresh on the open screen,
    // under the same hold. False when the screen closes instead.
    bool nextSale() {
        if (reloadTable(rt(), st_) == ReloadOutcome::TableGone) {
            close();
            return false;
        }
        opening();
        return !st_.refused;
    }

    void customerData() {
        if (const auto decree = askOrderCustomer(rt(), st_.table.code, st_.decreePayment)) st_.decreeActive = *decree;
        focusBox();
        if (company().sw(E::DECRETO_2602) == 1) {
            decreto2602(rt(), st_);
            mostrarPedido(rt(), *this, st_);
        }
    }

    // The idle close: the screen closes; its close request sends the
    // unsent kitchen tickets, once.
    void idleTimeUp() { close(); }

    // The procedures of this screen that line entry performs.
    void wireHooks() {
        OrderHooks& h = st_.entry.hooks;
        h.poleDisplay = [this] { showLastLineOnPole(); };
        h.readScale = [this] { return weighNextLine(); };
        h.groupLines = [this] { groupOrderLines(rt(), st_.table.code.view()); };
    }

    // LEERBALANZA: the scale's weight becomes the next line's quantity.
    bool weighNextLine() {
        const std::optional<Decimal> weight = readScale(rt());
        if (weight) st_.entry.quantity = *weight;
        return weight.has_value();
    }

    // The line just added (the last one listed) on the customer display.
    void showLastLineOnPole() {
        namespace PR = layout::PEDIDOS_R;
        if (!poleDisplayInUse(session())) return;
        auto lines = rt().store().connect(PR::def);
        lines->open(OpenMode::Input);
        Record line(PR::def);
        line.setText(PR::MESA_RENGLON, st_.table.code.view());
        line.setNum(PR::RENGLON, Decimal(st_.entry.ultimoRenglon, 0));
        lines->read(line, 1);
        const bool found = lines->ok();
        lines->close();
        if (!found) return;
        if (const auto problem = poleDisplayLine(poleDisplayOf(rt()), line.text(PR::DESCRIPCION),
                                                 line.num(PR::PRECIO_IVA), line.num(PR::CANTIDAD),
                                                 st_.header.num(PT::TOTAL)))
            rt().message(*problem);
    }

    OrderScreenState st_;
    // Where the options menu is asked from and what it answers, as the
    // screen sets them before the right is tested.
    OptionsCall::Request optionsAsked_;
};

} // namespace

void salir(Runtime& rt, Form& screen) {
    Session& s = rt.session();
    if (s.regUsrPar.sw(U::SALIR_PEDIDO) == 0) {
        if (askAuthorization(rt, "SALIR PEDIDO")) {
            screen.close();
            return;
        }
    } else if (rt.ask("Desea Salir del Sistema?")) {
        screen.close();
        return;
    }
    screen.setFocus("txtProducto");
}

std::unique_ptr<Form> makeOrderScreen() { return std::make_unique<OrderScreen>(); }

} // namespace ludramek
