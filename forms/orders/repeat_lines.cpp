/*
 * Repeats lines of the current table's order by reading them back from the store and passing each
 * product code to seleccionarProducto. The two entry points only choose the starting line and
 * whether stored quantities are copied; repeatRun does the rest. Its choices travel in st.entry,
 * which must be filled before seleccionarProducto is called.
 */
#include "forms/orders/repeat_lines.h"
#include "app/calls/lines.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/layouts/pedidos_r.h"
#include "data/record_read.h"
#include "data/store.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_state.h"
#include <optional>

namespace ludramek {

namespace E = layout::EMPRESAS;
namespace PR = layout::PEDIDOS_R;

namespace {

// Line `number` of the table's order, read by its table and number.
std::optional<Record> readLine(Runtime& rt, std::string_view table, int number) {
    Record line(PR::def);
    line.setText(PR::MESA_RENGLON, table);
    line.setNum(PR::RENGLON, Decimal(number, 0));
    if (!readRecord(rt.store(), line, 1).found()) return std::nullopt;
    return line;
}

// The highest line number of the table's order.
int lastLineNumber(Runtime& rt, std::string_view table) {
    Record from(PR::def);
    from.setText(PR::MESA_RENGLON, table);
    from.setNum(PR::RENGLON, Decimal(0, 0));
    int last = 0;
    forEach(rt.store(), from, 1, StartCond::NotLess, [&](const Record& line) {
        if (line.text(PR::MESA_RENGLON) != table) return false;
        last = int(line.num(PR::RENGLON).toInt());
        return true;
    });
    return last;
}

struct Run {
    int first;               // the line the run starts at
    bool byNumber;           // the chosen line's quantity goes with it; class 1 is never chosen
};

void repeatRun(Runtime& rt, Form& screen, OrderScreenState& st, const Run& run) {
    Session& s = rt.session();
    const bool group = s.regEmpPar.sw(E::OPCION_RENGLON) == 1;
    // Taken before anything is added, so a group run cannot go on into lines it has added itself.
    const int last = lastLineNumber(rt, st.table.code.view());
    for (int number = run.first, added = 0;; ++number, ++added) {
        if (group && number > last) return;
        const auto line = readLine(rt, st.table.code.view(), number);
        if (group && !line) return;
        if (group && line) {
            const int cls = line->sw(PR::MARCA_GRUPO);
            if (added > 0 && cls == 0) return;
            if (added == 0 && run.byNumber && cls == 1) return;
        }
        // Only a single-line repeat gets here without a line; a group run has already ended
        // without a message.
        if (!line) {
            rt.message("Renglón no existe!", "Ludramek", MsgIcon::None);
            return;
        }
        st.entry.setProductCode(line->text(PR::PRODUCTO));
        if (run.byNumber) st.entry.quantity = line->num(PR::CANTIDAD).abs();
        seleccionarProducto(rt, screen, st);
        if (!group) return;
    }
}

} // namespace

void repeatLineByNumber(Runtime& rt, Form& screen, OrderScreenState& st) {
    const auto a = rt.call<RepeatLineCall>();
    if (!a || a->line == 0) return;
    repeatRun(rt, screen, st, {a->line, true});
}

void repeatLastLines(Runtime& rt, Form& screen, OrderScreenState& st) {
    const bool group = rt.session().regEmpPar.sw(E::OPCION_RENGLON) == 1;
    repeatRun(rt, screen, st, {group ? st.entry.renglonRepetible : st.entry.ultimoRenglon, false});
}

} // namespace ludramek
