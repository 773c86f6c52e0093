#include "forms/orders/decree2602.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/record_read.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/order_lines.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"
#include <functional>

namespace ludramek {

namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;
namespace E = layout::EMPRESAS;
namespace I = layout::TASASIVA;

const Field& decreeRateFor(const Session& s, const Decimal& subtotal) {
    return subtotal > s.regEmpPar.num(E::MONTO_2602) ? I::TASA_3 : I::TASA_2;
}

namespace {

// Visits the taxed lines of the table; `choose` names the new rate field (or
// nullptr to keep the line's rate). The rewrites are one unit of work: a
// walk that could not read every line, or a failed rewrite, changes nothing
// and says so.
void scanLines(Runtime& rt, std::string_view table, const std::function<const Field*(const Decimal&)>& choose) {
    Session& s = rt.session();
    auto file = rt.store().connect(R::def);
    file->open(OpenMode::InputOutput);
    // The open is the step's first contact with the store: a store fault it
    // meets ends the step, told as this file's.
    if (const ReadResult opened = readResultOf(*file); opened.storeFault()) {
        rt.message(failedReadMessage(opened), "Ludramek", MsgIcon::Stop);
        return;
    }
    auto [work, failure] = beginWork(rt.store());
    if (!work) {
        rt.message(failure, "Ludramek", MsgIcon::Stop);
        return;
    }
    const TableLines read = readTableLines(*file, table);
    if (read.read.failed()) {
        work->rollback();
        rt.message(failedReadMessage(read.read), "Ludramek", MsgIcon::Stop);
        return;
    }
    constexpr const char* kNotRewritten = "Problemas al actualizar pedidos renglones!";
    const Decimal rateBefore = s.ivaDecreto2602;
    std::string problem;
    for (Record line : read.lines) {
        const Decimal rate = line.num(R::TASA_IVA);
        if (rate.isZero()) continue;
        const Field* chosen = choose(rate);
        if (!chosen) continue;
        line.setNum(R::TASA_IVA, s.regIvaPar.num(*chosen));
        s.ivaDecreto2602 = s.regIvaPar.num(*chosen).dropHighDigits(2);
        file->rewrite(line);
        if (!file->ok()) {
            problem = failureMessage(*file, kNotRewritten);
            break;
        }
    }
    if (problem.empty() && !work->commit()) problem = failureMessage(*work, kNotRewritten);
    if (problem.empty()) return;
    work->rollback();
    s.ivaDecreto2602 = rateBefore;
    rt.message(problem, "Ludramek", MsgIcon::Stop);
}

} // namespace

void decreto2602(Runtime& rt, OrderScreenState& st) {
    const Session& s = rt.session();
    const Field& rate = st.decreeActive ? decreeRateFor(s, st.header.num(T::SUBTOTAL)) : I::TASA_1;
    scanLines(rt, st.table.code.view(), [&](const Decimal&) { return &rate; });
}

void decreto2602Mostrar(Runtime& rt, OrderScreenState& st) {
    const Session& s = rt.session();
    const Record& iva = s.regIvaPar;
    const Field& decree = decreeRateFor(s, st.header.num(T::SUBTOTAL));
    scanLines(rt, st.table.code.view(), [&](const Decimal& rate) -> const Field* {
        if (rate == iva.num(I::TASA_1)) return &decree;
        if (rate == iva.num(I::TASA_2) || rate == iva.num(I::TASA_3)) return &I::TASA_1;
        return nullptr;
    });
}

void btnIvaClick(Runtime& rt, Form& screen, OrderScreenState& st) {
    if (trimRight(st.header.text(T::RIF_CLIENTE)).empty()) {
        decreto2602Mostrar(rt, st);
        mostrarPedido(rt, screen, st);
    }
    if (screen.has("txtProducto")) screen.setFocus("txtProducto");
}

} // namespace ludramek
