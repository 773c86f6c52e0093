#include "forms/common/table_map.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/ambientes.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/common/button_caption.h"
#include "forms/common/screen_units.h"
#include "sales/unpaid_document.h"
#include <functional>
#include <set>
#include <vector>

namespace ludramek {

namespace A = layout::AMBIENTES;
namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace U = layout::USUARIOS;

TableMap::TableMap() { mesaBoton.fill(std::string(20, ' ')); }

void addTableMapControls(FormDef& def, int left, int top, int areasLeft) {
    constexpr int kWidth = 118, kHeight = 76, kGap = 3;
    for (int i = 1; i <= TableMap::kTables; ++i) {
        const int col = (i - 1) % 6, row = (i - 1) / 6;
        def.controls.push_back({.name = "mesa", .index = i, .kind = ControlKind::Button,
                                .left = px(left + col * (kWidth + kGap)),
                                .top = px(top + row * (kHeight + kGap)),
                                .width = px(kWidth), .height = px(kHeight), .fontSize = 9,
                                .bold = true, .visible = false});
    }
    for (int j = 1; j <= TableMap::kAreas; ++j) {
        def.controls.push_back({.name = "Ambiente", .index = j, .kind = ControlKind::Button,
                                .left = px(areasLeft), .top = px(top + (j - 1) * (kHeight + kGap)),
                                .width = px(150), .height = px(kHeight), .fontSize = 11,
                                .bold = true, .visible = false});
    }
}

void loadAreaButtons(Runtime& rt, Form& screen, TableMap& map) {
    Record from(A::def);
    from.setText(A::CODIGO, "0");
    const std::string_view restricted = rt.session().regUsrPar.text(U::AMBIENTES_RESTRINGIDOS);
    int n = 1;
    readFailed(rt, forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& area) {
        const char code = area.text(A::CODIGO)[0];
        if (area.sw(A::ESTADO) == 1 || restricted.find(code) != std::string_view::npos) return true;
        map.ambienteBoton[size_t(n - 1)] = std::string(1, code);
        Control& b = screen.c("Ambiente", n);
        b.caption = cp1252ToUtf8(trimRight(area.text(A::NOMBRE)));
        b.visible = true;
        return ++n <= TableMap::kAreas;
    }).missingAsEmpty());
}

namespace {

// What the maps show of a table besides its record: whether it has an
// order, and whether an unpaid document.
struct TableState {
    bool order = false, unpaid = false;
};
// The walk both maps share: clears the buttons, colours the area buttons and
// gives each of the area's first 42 tables the next button; `place` then
// draws that button for the table read, with what was read of it. The
// tables are read in one walk over the area's tables, and their orders
// (when `withOrders`) and unpaid documents each in one walk over their
// codes, all in one read snapshot. A file that cannot be read is reported
// and leaves no table on the map.
using PlaceTable = std::function<void(Control&, const Record&, const TableState&)>;

void clearTables(Form& screen, TableMap& map) {
    for (int i = 1; i <= TableMap::kTables; ++i) {
        map.mesaBoton[i - 1] = std::string(20, ' ');
        screen.c("mesa", i).visible = false;
    }
}

// The area's first 42 tables, seat sub-tables and deactivated tables left
// out, in code order.
ReadResult areaTables(Store& store, const std::string& area, std::vector<Record>& tables) {
    if (area.size() != 1) return {};
    Record from(M::def), to(M::def);
    from.setText(M::CODIGO, std::string(20, '0'));
    to.put(M::CODIGO.offset, std::string(size_t(M::CODIGO.length), '\xFF'));
    return forEachWithin(store, from, to, 0, Having::field(M::AMBIENTE, area), [&](const Record& mesa) {
               if (mesa.text(M::AMBIENTE) != area) return true;
               if (mesa.text(M::CODIGO)[4] == 'S' || mesa.sw(M::ESTADO) == 1) return true;
               tables.push_back(mesa);
               return tables.size() < size_t(TableMap::kTables);
           })
        .missingAsEmpty();
}

// The codes of the tables from `first` to `last` that have an order.
ReadResult tablesWithOrders(Store& store, std::string_view first, std::string_view last,
                            std::set<std::string>& tables) {
    return forEachWithin(store, keysOfCode(PT::def, 0, PT::MESA, first).first, keysOfCode(PT::def, 0, PT::MESA, last).last, 0,
                         [&](const Record& order) {
                             tables.emplace(order.text(PT::MESA));
                             return true;
                         })
        .missingAsEmpty();
}

void walkArea(Runtime& rt, Form& screen, TableMap& map, int n, bool withOrders, const PlaceTable& place) {
    if (n < 1 || n > TableMap::kAreas) return;
    clearTables(screen, map);
    for (int j = 1; j <= TableMap::kAreas; ++j) screen.c("Ambiente", j).back = colors::LightGrey;
    screen.c("Ambiente", n).back = colors::Cyan;

    Store& store = rt.store();
    const auto snapshot = store.readSnapshot();
    std::vector<Record> tables;
    FirstFailure failure;
    failure.keep(areaTables(store, map.ambienteBoton[n - 1], tables));
    std::set<std::string> orders, unpaid;
    if (!tables.empty() && !failure.failed()) {
        const std::string first(tables.front().text(M::CODIGO)), last(tables.back().text(M::CODIGO));
        if (withOrders) failure.keep(tablesWithOrders(store, first, last, orders));
        failure.keep(tablesWithUnpaidDocuments(store, first, last, unpaid));
    }
    if (readFailed(rt, failure.result)) return clearTables(screen, map);
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::string code(tables[i].text(M::CODIGO));
        map.mesaBoton[i] = code;
        place(screen.c("mesa", int(i) + 1), tables[i], {orders.count(code) > 0, unpaid.count(code) > 0});
    }
}

} // namespace

void showDestinationArea(Runtime& rt, Form& screen, TableMap& map, int n) {
    const bool mayNotCollect = rt.session().regUsrPar.sw(U::NO_COBRA_MESAS) == 1;
    walkArea(rt, screen, map, n, true, [&](Control& b, const Record& mesa, const TableState& state) {
        b.caption = wordCaption(mesa.text(M::DESCRIPCION));
        b.visible = true;
        b.enabled = true;
        b.back = state.order ? colors::Yellow : colors::LightGrey;
        if (state.unpaid) {
            b.back = colors::Red;
            if (mayNotCollect) b.enabled = false;
        }
    });
}

void showReopenArea(Runtime& rt, Form& screen, TableMap& map, int n) {
    walkArea(rt, screen, map, n, false, [&](Control& b, const Record& mesa, const TableState& state) {
        b.caption = cp1252ToUtf8(mesa.text(M::DESCRIPCION));
        b.visible = false;
        b.enabled = true;
        if (state.unpaid) {
            b.back = colors::Red;
            b.visible = true;
        }
    });
}

} // namespace ludramek
