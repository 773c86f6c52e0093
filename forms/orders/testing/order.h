// A small order screen for the tests of line entry, the listing and the touch
// panel: the session records of a cash box and a user, the screen's table
// and waiter, the order files, a stand-in screen with the controls these procedures fill, and
// helpers that run a procedure on the screen thread and answer its messages.
#pragma once
#include "data/json_records.h"
#include "data/layouts/cajas.h"
#include "data/layouts/consecutivos.h"
#include "data/layouts/contornos_as.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "forms/orders/line_entry.h"
#include "forms/orders/order_display.h"
#include "forms/orders/order_state.h"
#include "forms/orders/testing/workstation.h"
#include "forms/orders/touch_panel.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ludramek::ordertest {

namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;

// The controls of the order screen that the line entry, the listing and the
// panel write.
inline FormDef screenDef() {
    FormDef d;
    d.name = "frmPedidosPrueba";
    auto add = [&](const std::string& name, ControlKind kind) {
        ControlDef c;
        c.name = name;
        c.kind = kind;
        d.controls.push_back(c);
    };
    add("ListViewPedido", ControlKind::ListView);
    for (const char* l : {"lblSubtotal", "lblIva", "lblPorcentaje", "lblTotal", "lblVR"}) add(l, ControlKind::Label);
    add("btnIva", ControlKind::Button);
    add("txtProducto", ControlKind::TextBox);
    addTouchPanelControls(d, 0, 0);
    return d;
}

// Sets a session record from JSON fields ({"TASA-1": "16.00"}).
inline void setRecord(Record& rec, const std::string& json) {
    rec.clear();
    if (auto error = recordFromJson(nlohmann::json::parse(json), rec)) throw std::runtime_error(*error);
}

class OrderFixture : public testing::Fixture {
public:
    explicit OrderFixture(const std::string& empresa = "{}", const std::string& mesa = "{}",
                          const std::string& caja = "{}", const std::string& usuario = "{}",
                          const std::string& server = {})
        : testing::Fixture(server) {
        setRecord(session.regEmpPar, empresa);
        setRecord(session.reg07Par, R"({"CAJA": 1, "APLICA-IVA": 1})");
        merge(session.reg07Par, caja);
        setRecord(*st.table.table, R"({"CODIGO": "10", "AMBIENTE": "1", "APLICA-IVA": 1})");
        merge(*st.table.table, mesa);
        setRecord(session.regUsrPar, usuario);
        setRecord(session.regIvaPar, R"({"TASA-1": "16.00", "TASA-2": "8.00", "TASA-3": "31.00", "TASA-4": "0"})");
        st.table.code = "10";
        st.waiter = "001";
        for (const FileDef* def : {&R::def, &T::def, &layout::PRODUCTOS::def, &layout::GRUPOS::def,
                                   &layout::CONTORNOS_AS::def, &layout::CONSECUTIVOS::def})
            store->create(*def);
        load(R"({"CONSECUTIVOS": [{"CLAVE": "01", "CONTADOR-PEDIDOS": 41}]})");
        screen = std::make_unique<Form>(screenDef());
    }
    ~OrderFixture() { host.stop(); }

    static void merge(Record& rec, const std::string& json) {
        if (auto error = recordFromJson(nlohmann::json::parse(json), rec)) throw std::runtime_error(*error);
    }

    // Runs `body` on the screen thread, answering every message box with OK;
    // returns the texts shown.
    std::vector<std::string> run(const std::function<void()>& body) { return test_support::runAnsweringOk(host, body); }
    // Adds a product as a caller of SELECCIONARPRODUCTO does.
    std::vector<std::string> add(const std::string& code, const char* quantity = nullptr) {
        st.entry.setProductCode(code);
        if (quantity) st.entry.quantity = *Decimal::parse(quantity);
        return run([&] { seleccionarProducto(rt, *screen, st); });
    }
    std::vector<std::string> display() {
        return run([&] { mostrarPedido(rt, *screen, st); });
    }
    // The table's lines in line-number order.
    std::vector<Record> lines(const std::string& table = "10") {
        std::vector<Record> out;
        for (const Record& r : all(R::def))
            if (r.trimmed(R::MESA) == table) out.push_back(r);
        std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
            return a.num(R::RENGLON) < b.num(R::RENGLON);
        });
        return out;
    }
    std::optional<Record> header(const std::string& table = "10") { return read(T::def, table); }

    OrderScreenState st;
    std::unique_ptr<Form> screen;
};

} // namespace ludramek::ordertest
