// Order lines and a table's order for the tests of the line dialogs.
#pragma once
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "forms/testing/fixture.h"
#include <algorithm>
#include <string>
#include <vector>

namespace ludramek::linestest {

namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

// Describes one order line for a test, which orderLine turns into a PEDIDOS-R record. Everything
// but the number has a default, so a test names only the fields it cares about.
struct LineSpec {
    int number;
    const char* quantity = "1.000";
    const char* price = "10.00";
    int sent = 0;             // COMANDA-1-IMPRESA
    int dependent = 0;        // MARCA-GRUPO
    long long group = 0;      // HORA-PRINCIPAL
    std::string product = "";
};

inline Record orderLine(const std::string& table, const LineSpec& l) {
    Record r(PR::def);
    r.setText(PR::MESA, table);
    r.setNum(PR::HORA_RENGLON, 12000000 + l.number);
    r.setText(PR::MESA_RENGLON, table);
    r.setNum(PR::RENGLON, l.number);
    // An empty product becomes "P" plus the number, such as "P3".
    r.setText(PR::PRODUCTO, l.product.empty() ? "P" + std::to_string(l.number) : l.product);
    r.setText(PR::DESCRIPCION, "PRODUCTO " + std::to_string(l.number));
    // Both texts must parse as decimals, because the results are dereferenced directly.
    const Decimal q = *Decimal::parse(l.quantity), p = *Decimal::parse(l.price);
    r.setNum(PR::CANTIDAD, q);
    r.setNum(PR::PRECIO, p);
    // Cut to two decimals, not rounded: 1.005 at 9.99 is 10.03995 and gives 10.03.
    r.setNum(PR::SUBTOTAL, (q * p).truncated(2));
    r.setNum(PR::PRECIO_IVA, p);
    r.setNum(PR::IMPRIME_COMANDA, 1);
    r.setNum(PR::COMANDA_1_IMPRESA, l.sent);
    r.setNum(PR::MARCA_GRUPO, l.dependent);
    r.setNum(PR::HORA_PRINCIPAL, l.group);
    return r;
}

// Writes the order of `table`: its header and lines.
inline void writeOrder(testing::Fixture& f, const std::string& table, const std::vector<LineSpec>& lines,
                       bool header = true) {
    // Created only when absent, so successive calls can add several tables to one store.
    if (!f.store->exists("PEDIDOS-R")) (void)f.store->create(PR::def);
    if (!f.store->exists("PEDIDOS-T")) (void)f.store->create(PT::def);
    for (const LineSpec& l : lines) f.write(orderLine(table, l));
    // Without the header the table has lines but no PEDIDOS-T record, though that file still
    // exists.
    if (header) {
        Record h(PT::def);
        h.setText(PT::MESA, table);
        f.write(h);
    }
}

// The lines of `table` in line-number order.
inline std::vector<Record> tableLines(testing::Fixture& f, const std::string& table) {
    std::vector<Record> out;
    for (const Record& r : f.all(PR::def))
        if (r.trimmed(PR::MESA) == table) out.push_back(r);
    // Lines sharing a number keep the order in which the fixture returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Record& a, const Record& b) { return a.num(PR::RENGLON) < b.num(PR::RENGLON); });
    return out;
}

// "product:number" of each line, in line-number order.
inline std::vector<std::string> numbered(testing::Fixture& f, const std::string& table) {
    // Default lines written as 2, 1 come back as "P1:1", "P2:2".
    std::vector<std::string> out;
    for (const Record& r : tableLines(f, table))
        out.push_back(std::string(r.trimmed(PR::PRODUCTO)) + ":" + std::to_string(r.num(PR::RENGLON).toInt()));
    return out;
}

} // namespace ludramek::linestest
