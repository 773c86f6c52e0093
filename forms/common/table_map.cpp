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

// The walk both maps share: clears the buttons, colours the area buttons and
// gives each of the area's first 42 tables the next button; `place` then
// draws that button for the table read, with what it read for it. A file
// that cannot be read is reported and leaves no table on the map.
using PlaceTable = std::function<ReadResult(Control&, const Record&)>;

void clearTables(Form& screen, TableMap& map) {
    for (int i = 1; i <= TableMap::kTables; ++i) {
        map.mesaBoton[i - 1] = std::string(20, ' ');
        screen.c("mesa", i).visible = false;
    }
}

void walkArea(Runtime& rt, Form& screen, TableMap& map, int n, const PlaceTable& place) {
    if (n < 1 || n > TableMap::kAreas) return;
    clearTables(screen, map);
    for (int j = 1; j <= TableMap::kAreas; ++j) screen.c("Ambiente", j).back = colors::LightGrey;
    screen.c("Ambiente", n).back = colors::Cyan;

    const std::string& area = map.ambienteBoton[n - 1];
    Record from(M::def);
    from.setText(M::CODIGO, std::string(20, '0'));
    FirstFailure failure;
    int i = 1;
    failure.keep(forEach(rt.store(), from, 0, StartCond::NotLess, [&](const Record& mesa) {
        if (area.size() != 1 || mesa.text(M::AMBIENTE) != area) return true;
        if (mesa.text(M::CODIGO)[4] == 'S' || mesa.sw(M::ESTADO) == 1) return true;
        map.mesaBoton[i - 1] = std::string(mesa.text(M::CODIGO));
        if (!failure.keep(place(screen.c("mesa", i), mesa))) return false;
        return ++i <= TableMap::kTables;
    }).missingAsEmpty());
    if (readFailed(rt, failure.result)) clearTables(screen, map);
}

} // namespace

void showDestinationArea(Runtime& rt, Form& screen, TableMap& map, int n) {
    Session& s = rt.session();
    const bool mayNotCollect = s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1;
    auto pedidos = rt.store().connect(PT::def);
    pedidos->open(OpenMode::Input);
    const ReadResult opened = readResultOf(*pedidos).missingAsEmpty();
    walkArea(rt, screen, map, n, [&](Control& b, const Record& mesa) {
        if (opened.failed()) return opened;
        const std::string code(mesa.text(M::CODIGO));
        b.caption = wordCaption(mesa.text(M::DESCRIPCION));
        b.visible = true;
        b.enabled = true;
        Record order(PT::def);
        order.setText(PT::MESA, code);
        const ReadResult orderRead = pedidos->isOpen() ? readRecord(*pedidos, order) : ReadResult{};
        b.back = orderRead.found() ? colors::Yellow : colors::LightGrey;
        std::optional<std::string> unpaid;
        const ReadResult unpaidRead = unpaidDocument(rt.store(), code, unpaid);
        if (unpaid) {
            b.back = colors::Red;
            if (mayNotCollect) b.enabled = false;
        }
        return orderRead.failed() ? orderRead : unpaidRead;
    });
    pedidos->close();
}

void showReopenArea(Runtime& rt, Form& screen, TableMap& map, int n) {
    walkArea(rt, screen, map, n, [&](Control& b, const Record& mesa) {
        b.caption = cp1252ToUtf8(mesa.text(M::DESCRIPCION));
        b.visible = false;
        b.enabled = true;
        std::optional<std::string> unpaid;
        const ReadResult read = unpaidDocument(rt.store(), std::string(mesa.text(M::CODIGO)), unpaid);
        if (unpaid) {
            b.back = colors::Red;
            b.visible = true;
        }
        return read;
    });
}

} // namespace ludramek
