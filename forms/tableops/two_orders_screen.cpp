/*
 * Builds two side-by-side order screens and moves lines between the two orders as rows are
 * touched. Opening takes the origin and the waiter from the call, lets the derived screen set the
 * destination, and then lists both orders. A touched row goes through moveUnit and a fresh listing
 * through recomputeBoth; both fill views_, from which the lists and labels are drawn. The derived
 * screens differ in where the destination comes from: fixed by the call, or chosen among up to
 * four seats. orders_ must be complete before either function is called, as both work on it.
 */
#include "forms/tableops/two_orders_screen.h"
#include "app/calls/tableops.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/picture.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/kitchen_step.h"
#include "forms/tableops/seat_tables.h"
#include "forms/tableops/two_orders.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace C = layout::CAJAS;
namespace M = layout::MESAS;
namespace T = layout::PEDIDOS_T;

namespace {

constexpr Color kNavy{0, 0, 128};
// Decimal comma with leading zeros suppressed: 1.50 comes out as 1,50 behind blanks, which is why
// fill() trims the result.
const char* const kAmount = "Z.ZZZ.ZZ9,99";

void addStatic(FormDef& d, const std::string& name, int left, int top, int width, int height,
               const std::string& caption, int size = 10) {
    d.controls.push_back({.name = name, .kind = ControlKind::Static, .left = px(left), .top = px(top),
                          .width = px(width), .height = px(height), .caption = caption, .fontSize = size,
                          .bold = true, .back = kNavy, .fore = colors::White});
}

// One half of the screen: its list and its four amounts, from `left`.
// `statics`: the names' numbers of its three amount captions, then of "Total Bs:".
void addHalf(FormDef& d, const std::string& side, int left, int listTop, const int (&statics)[4]) {
    const std::string tip = "Escoja los productos a mudar con un click en la primera columna (Rg)";
    // Both lists end at 371 whatever their top, so the amounts below them line up: the origin's
    // from 35 is 336 high, the destination's from 50 is 321.
    d.controls.push_back({.name = "ListViewPedido" + side, .kind = ControlKind::ListView, .left = px(left),
                          .top = px(listTop), .width = px(379), .height = px(371 - listTop), .tooltip = tip,
                          .fontSize = 20, .back = colors::White, .tabIndex = side == "Origen" ? 1 : 2,
                          .columns = {{"Rg", px(30), Align::Left, "999"}, {"Cant.", px(50), Align::Center},
                                      {"Descripción", px(200)}, {"Subtotal", px(95), Align::Center, kAmount}}});
    const char* const captions[] = {"Subtotal Bs:", "Iva Bs:", "Porc. Bs:"};
    const char* const amounts[] = {"lblSubtotal", "lblIva", "lblPorcentaje"};
    // Caption and amount share a row, at 373, 394 and 415. The amount's name is the base name plus
    // the side, such as lblIvaOrigen, and fill() finds it by that same name.
    for (int i = 0; i < 3; ++i) {
        addStatic(d, "CmStatic" + std::to_string(statics[i]), left + 2, 373 + 21 * i, 82, 21, captions[i]);
        addStatic(d, amounts[i] + side, left + 84, 373 + 21 * i, 85, 21, "");
    }
    addStatic(d, "CmStatic" + std::to_string(statics[3]), left + 169, 373, 211, 26, "Total Bs:", 12);
    addStatic(d, "lblTotal" + side, left + 169, 399, 211, 37, "", 16);
}

// The seats switch decides which destination controls exist: four seat buttons, or the table
// label. A screen may look up only the ones its own value created.
FormDef twoOrdersDef(const std::string& name, const std::string& title, bool seats) {
    FormDef d;
    d.name = name;
    d.title = title;
    d.width = px(790);
    d.height = px(535);
    d.back = colors::White;
    d.controls.push_back({.name = "CmImage1", .kind = ControlKind::Picture, .left = 0, .top = px(36),
                          .width = px(790), .height = px(486)});
    addStatic(d, "CmStatic7", 0, 0, 99, 35, "Mesa Origen:");
    addStatic(d, "lblMesaOrigen", 99, 0, 120, 35, "");
    if (seats) {
        // All four buttons are made, at 409, 494, 579 and 664; the split screen hides those beyond
        // its seat count.
        for (int n = 1; n <= 4; ++n)
            d.controls.push_back({.name = "btnSilla" + std::to_string(n), .kind = ControlKind::Button,
                                  .left = px(409 + 85 * (n - 1)), .top = 0, .width = px(85), .height = px(50),
                                  .caption = "SILLA " + std::to_string(n),
                                  .tooltip = "Presiones para seleccionar silla " + std::to_string(n),
                                  .bold = true, .tabIndex = 2 + n});
    } else {
        addStatic(d, "CmStatic2", 409, 0, 110, 35, "Mesa Destino:");
        addStatic(d, "lblMesaDestino", 519, 0, 120, 35, "");
    }
    addHalf(d, "Origen", 0, 35, {9, 10, 11, 8});
    addHalf(d, "Destino", 409, 50, {4, 5, 6, 3});
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button, .left = px(705), .top = px(485),
                          .width = px(85), .height = px(50), .caption = "SALIR\n(ESC)",
                          .tooltip = "Presiones para salir de pedidos y facturación", .bold = true,
                          .back = colors::Cyan, .tabIndex = 8});
    return d;
}

class TwoOrdersScreen : public Form {
public:
    TwoOrdersScreen(const std::string& name, const std::string& title, bool seats)
        : Form(twoOrdersDef(name, title, seats)) {
        // Runs on opening and not in the constructor, where the virtual functions would not yet
        // reach the derived class.
        onForm(Event::Opened, [this] {
            orders_.origin = origin().code.str();
            orders_.originTable = origin().table;
            orders_.waiter = waiter();
            c("lblMesaOrigen").caption = cp1252ToUtf8(orders_.origin);
            // A false return means the derived screen has already closed itself, so nothing is
            // listed or focused.
            if (!opening()) return;
            // Orders already listed by opening() are only drawn; recomputing them would repeat the
            // writes.
            if (listed_) show();
            else showBoth();
            setFocus("ListViewPedidoOrigen");
        });
        on("ListViewPedidoOrigen", Event::RowClick, [this](EventArgs& a) { pick(MoveFrom::Origin, a.row); });
        on("ListViewPedidoDestino", Event::RowClick, [this](EventArgs& a) { pick(MoveFrom::Destination, a.row); });
        on("ListViewPedidoOrigen", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Escape) close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { leave(); });
    }

protected:
    // The table whose order the lines come from, as the caller gave it.
    virtual const TableInUse& origin() const = 0;
    // The order's waiter, as the caller gave it.
    virtual Item<3> waiter() const = 0;
    // Sets the destination; false closes the screen. It may list both
    // orders itself (listed_).
    virtual bool opening() = 0;

    // Lists both orders as they are now, recomputed.
    void showBoth() {
        const std::string problem = recomputeBoth(rt(), orders_, views_);
        if (!problem.empty()) rt().message(problem, "Ludramek", MsgIcon::Stop);
        show();
    }

    // opening() and setSeat() change only the destination; the origin, its table and the waiter
    // stay as set on opening.
    TwoOrders orders_;
    TwoViews views_;
    bool listed_ = false;   // the opening listed both orders

private:
    void pick(MoveFrom from, int row) {
        const Control& list = c(from == MoveFrom::Origin ? "ListViewPedidoOrigen" : "ListViewPedidoDestino");
        if (row < 1 || row > list.rowCount()) return;
        // The line is named by the number in its first cell, written there by fill(), and not by
        // its row position. An empty cell gives 0.
        const std::string rg = list.cell(row, 1);
        const int picked = rg.empty() ? 0 : std::atoi(rg.c_str());
        const std::string problem = moveUnit(rt(), orders_, from, picked, views_);
        if (problem.empty()) {
            show();
            return;
        }
        // A refusal can mean that the listing is out of date, for instance when the line is gone,
        // so both orders are listed afresh after the message.
        rt().message(problem, "Ludramek", MsgIcon::None);
        showBoth();
    }

    void show() {
        fill("Origen", views_.origin);
        fill("Destino", views_.destination);
        rt().host().changed(*this);
    }

    void fill(const std::string& side, const OrderView& view) {
        Control& list = c("ListViewPedido" + side);
        list.clearRows();
        for (const OrderRow& r : view.rows)
            list.addRow({std::to_string(r.renglon), std::string(trim(editNumber(r.cantidad, "ZZZZ9,999"))),
                         cp1252ToUtf8(trimRight(r.descripcion)), std::string(trim(editNumber(r.subtotal, kAmount)))});
        // The amounts are taken from the view's header and not added up from the rows, so they
        // match what the listing computed, service and VAT included.
        const std::pair<const char*, const Field*> labels[] = {{"lblSubtotal", &T::SUBTOTAL},
                                                               {"lblIva", &T::MONTO_IVA},
                                                               {"lblPorcentaje", &T::MONTO_PORCENTAJE},
                                                               {"lblTotal", &T::TOTAL}};
        for (const auto& [name, field] : labels)
            c(name + side).caption = std::string(trim(editNumber(view.header.num(*field), kAmount)));
    }

    // The kitchen tickets of the table's unsent lines, never for a take-away table.
    void leave() {
        // Sends before closing, as origin() reads the table from the call's request.
        if (origin().table->sw(M::PARA_LLEVAR) == 0)
            sendKitchenTickets(rt(), origin(), rt().session().reg07Par.text(C::CAJA));
        close();
    }
};

class MoveProductsScreen : public TwoOrdersScreen {
public:
    MoveProductsScreen() : TwoOrdersScreen("frmMudarProducto", "Mudar Producto", false) {}
    const CallKind* callKind() const override { return &MoveProductsCall::kind(); }

private:
    const TableInUse& origin() const override { return request<MoveProductsCall>().table; }
    Item<3> waiter() const override { return request<MoveProductsCall>().waiter; }
    bool opening() override {
        orders_.destination = request<MoveProductsCall>().destination.str();
        c("lblMesaDestino").caption = cp1252ToUtf8(orders_.destination);
        Record mesa(M::def);
        mesa.setText(M::CODIGO, orders_.destination);
        // MESAS is read by the table code, to be sure the destination exists before a listing can
        // write a header for it.
        const ReadResult read = readRecord(rt().store(), mesa);
        if (readFailed(rt(), read.missingAsEmpty()) || !read.found()) {
            // A failed read closes the screen without this message, which is for a table that was
            // not found.
            if (!read.failed()) rt().message("Mesa no existe o está desactivada!");
            close();
            return false;
        }
        return true;
    }
};

class SplitScreen : public TwoOrdersScreen {
public:
    SplitScreen() : TwoOrdersScreen("frmDividirMesa", "Dividir Mesa", true) {
        // n is captured by value because each handler runs long after the loop has ended.
        for (int n = 1; n <= 4; ++n)
            on("btnSilla" + std::to_string(n), Event::Click, [this, n](EventArgs&) { chooseSeat(n); });
    }

    const CallKind* callKind() const override { return &SplitCall::kind(); }

private:
    const TableInUse& origin() const override { return request<SplitCall>().table; }
    Item<3> waiter() const override { return request<SplitCall>().waiter; }
    bool opening() override {
        const int seats = request<SplitCall>().seats;
        for (int n = 1; n <= 4; ++n) c("btnSilla" + std::to_string(n)).visible = n <= seats;
        // The seat tables and the first listing of both orders land
        // together: a failure leaves no seat table behind.
        auto [work, problem] = beginWork(rt().store());
        if (work) problem = writeSeatTables(rt().store(), orders_.origin, seats);
        if (problem.empty()) {
            // The destination has to be set before the listing, which works on orders_; seat 1 is
            // the first shown.
            setSeat(1);
            problem = recomputeBoth(rt(), orders_, views_);
        }
        // Commits only when every step before it gave an empty message. work is dereferenced here,
        // so beginWork must give a message whenever it gives no work.
        if (problem.empty() && !work->commit()) problem = failureMessage(*work, "Problemas al actualizar mesas!");
        if (!problem.empty()) {
            rt().message(problem);
            close();
            return false;
        }
        // Set only after the commit, so the opening handler draws these views and does not
        // recompute.
        listed_ = true;
        return true;
    }

    // Keeps the button colours, the destination and the call's answer in step, so the caller gets
    // the seat chosen last. Seat 2 of table 12 has the code "12  S2".
    void setSeat(int n) {
        for (int k = 1; k <= 4; ++k) c("btnSilla" + std::to_string(k)).back = k == n ? colors::Green : colors::LightGrey;
        orders_.destination = seatCode(orders_.origin, n);
        answer<SplitCall>().destination = orders_.destination;
    }

    void chooseSeat(int n) {
        setSeat(n);
        showBoth();
    }
};

} // namespace

std::unique_ptr<Form> makeMoveProductsScreen() { return std::make_unique<MoveProductsScreen>(); }
std::unique_ptr<Form> makeSplitScreen() { return std::make_unique<SplitScreen>(); }

} // namespace ludramek
