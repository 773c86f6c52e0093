#include "forms/tables/seat_choice.h"
#include "app/runtime.h"
#include "app/calls/tables.h"
#include "app/session.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/screen_units.h"
#include "sales/unpaid_document.h"

namespace ludramek {

std::string seatCode(std::string_view tableCode, int seat) {
    std::string code = padRight(tableCode, 20);
    code[4] = 'S';
    code[5] = static_cast<char>('0' + seat);
    return code;
}

namespace {

namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

constexpr int kTableButton = 5;   // btnSilla element of the table itself

FormDef seatChoiceDef() {
    FormDef d;
    d.name = "frmEscogerSilla";
    d.title = "Escoger Silla";
    d.width = px(246);
    d.height = px(396);
    d.controls.push_back({.name = "CmImage1", .kind = ControlKind::Picture,
                          .left = 0, .top = 0, .width = px(241), .height = px(392)});
    d.controls.push_back({.name = "CmStatic5", .kind = ControlKind::Static,
                          .left = px(19), .top = px(6), .width = px(205), .height = px(46),
                          .caption = "Seleccione la silla para el pedido", .fontSize = 12, .bold = true});
    const int lefts[] = {0, 121, 0, 121, 0}, tops[] = {60, 60, 170, 170, 281};
    for (int n = 1; n <= kTableButton; ++n) {
        d.controls.push_back({.name = "btnSilla", .index = n, .kind = ControlKind::Button,
                              .left = px(lefts[n - 1]), .top = px(tops[n - 1]),
                              .width = px(120), .height = px(110),
                              .caption = n < kTableButton ? std::to_string(n) : "Mesa\nOriginal",
                              .fontSize = n < kTableButton ? 28 : 14, .bold = true, .tabIndex = n});
    }
    d.controls.push_back({.name = "btnSalir", .kind = ControlKind::Button,
                          .left = px(121), .top = px(281), .width = px(120), .height = px(110),
                          .caption = "Salir", .tooltip = "Presione para salir", .fontSize = 16,
                          .bold = true, .tabIndex = 6});
    return d;
}

class SeatChoiceForm : public Called<SeatChoiceCall> {
public:
    SeatChoiceForm() : Called(seatChoiceDef()) {
        onForm(Event::Opened, [this] { showSeats(); });
        on("btnSilla", Event::Click, [this](EventArgs& a) { choose(a.index); });
        on("btnSilla", Event::KeyPress, [this](EventArgs& a) { escapeLeaves(a); });
        on("btnSalir", Event::Click, [this](EventArgs&) { leave(); });
        on("btnSalir", Event::KeyPress, [this](EventArgs& a) { escapeLeaves(a); });
    }

private:
    // The element that stands for `code` among the table's own records: 5 for
    // the table itself, the seat digit for one of its seat sub-tables, 0 for
    // any other record (a longer code sharing the first four characters).
    static int elementOf(std::string_view code, std::string_view table) {
        if (code == table) return kTableButton;
        for (int s = 1; s <= 4; ++s)
            if (code == seatCode(table, s)) return s;
        return 0;
    }

    // Shows a button for the table and for each of its seats that has an
    // order with an amount (yellow) or an unpaid document (red, and disabled
    // for a user who may not take payment for tables).
    void showSeats() {
        for (int n = 1; n <= kTableButton; ++n) c("btnSilla", n).visible = false;
        Session& s = rt().session();
        Store& store = rt().store();
        const std::string table = request().table.str();
        answer().table = table;   // left, the table stays the one given
        // Seat codes keep the table's first four characters and need the rest
        // blank: a longer code has no seats.
        if (!trimRight(table.substr(4)).empty()) return;
        const bool mayNotCollect = s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1;

        Record from(M::def);
        from.setText(M::CODIGO, table);
        FirstFailure failure;
        const ReadResult walk = forEach(store, from, 0, StartCond::NotLess, [&](const Record& mesa) {
            const std::string code(mesa.text(M::CODIGO));
            if (code.compare(0, 4, table, 0, 4) != 0) return false;   // past the table's records
            const int n = elementOf(code, table);
            if (n == 0 || mesa.sw(M::ESTADO) == 1) return true;
            Control& b = c("btnSilla", n);
            Record order(PT::def);
            order.setText(PT::MESA, code);
            const ReadResult orderRead = readRecord(store, order).missingAsEmpty();
            std::optional<std::string> unpaid;
            const ReadResult unpaidRead = unpaidDocument(store, code, unpaid);
            if (!failure.keep(orderRead) || !failure.keep(unpaidRead)) return false;
            if (orderRead.found() && !order.num(PT::TOTAL).isZero()) {
                b.visible = true;
                b.enabled = true;
                b.back = colors::Yellow;
            }
            if (unpaid) {
                b.visible = true;
                b.enabled = !mayNotCollect;
                b.back = colors::Red;
            }
            return true;
        }).missingAsEmpty();
        failure.keep(walk);
        if (readFailed(rt(), failure.result))
            for (int n = 1; n <= kTableButton; ++n) c("btnSilla", n).visible = false;
    }

    void choose(int n) {
        if (n < 1 || n > kTableButton) return;
        const std::string table = request().table.str();
        answer().table = n < kTableButton ? seatCode(table, n) : table;
        if (n < kTableButton) answer().seat = n;
        close();
    }

    void leave() {
        answer().left = true;
        close();
    }

    void escapeLeaves(EventArgs& a) {
        if (a.keyCode == keys::Escape) leave();
    }
};

} // namespace

std::unique_ptr<Form> makeSeatChoiceForm() { return std::make_unique<SeatChoiceForm>(); }

} // namespace ludramek
