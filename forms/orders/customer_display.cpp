/*
 * Builds a form that shows one table's order lines and four header amounts and redraws them from
 * the store. The opening event and the timer both run show(), which reads the lines first, refills
 * the list, then reads the header and fills the labels. The kAmounts table both lays out those
 * labels and tells show() which header field each one takes. Between ticks the form keeps only a
 * flag saying that a read problem was already told.
 */
#include "forms/orders/customer_display.h"
#include "app/calls/orders.h"
#include "app/runtime.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/picture.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/order_lines.h"
#include "forms/common/screen_units.h"

namespace ludramek {

namespace PR = layout::PEDIDOS_R;
namespace PT = layout::PEDIDOS_T;

namespace {

constexpr std::string_view kAmount = "Z.ZZZ.ZZ9,99";
constexpr std::string_view kQuantity = "ZZ.ZZ9,999";

// An amount in the labels' picture, or in the wide screen picture when it
// has more integer digits than the labels hold.
std::string shownAmount(const Decimal& v) {
    // The limit is 1000000000 at two decimals, that is 10000000.00. kAmount has seven integer
    // places, so 9999999.99 still uses it and 10000000.00 goes to editAmount. abs() makes large
    // negative amounts switch as well.
    return v.abs() < Decimal(1000000000, 2) ? editNumber(v, kAmount) : editAmount(v);
}

struct AmountRow {
    const char* caption;
    const char* staticName;
    const char* label;
    int top;
    const Field* field;
};
// Rows are 38 apart and 37 high, so neighbours do not overlap; the last ends at 495 + 37 = 532,
// inside the form's 535.
const AmountRow kAmounts[] = {
    {"Subtotal:", "CmStatic1", "lblSubtotal", 381, &PT::SUBTOTAL},
    {"Iva:", "CmStatic2", "lblIva", 419, &PT::MONTO_IVA},
    {"Porcentaje:", "CmStatic3", "lblPorcentaje", 457, &PT::MONTO_PORCENTAJE},
    {"Total:", "CmStatic4", "lblTotal", 495, &PT::TOTAL},
};

FormDef customerDisplayDef() {
    FormDef d;
    d.name = "frmPantallaCliente";
    d.title = "Pantalla Cliente";
    d.width = px(790);
    d.height = px(535);
    ControlDef list{.name = "ListViewPedido", .kind = ControlKind::ListView,
                    .left = 0, .top = 0, .width = px(786), .height = px(377), .fontSize = 14};
    // The column order must match the cells show() passes to addRow. The widths add up to 760 of
    // the list's 786.
    list.columns = {{"RG", px(60), Align::Right}, {"CANT", px(100), Align::Right},
                    {"DESCRIPCION", px(400), Align::Left}, {"SUBTOTAL", px(200), Align::Right, std::string(kAmount)}};
    d.controls.push_back(list);
    for (const AmountRow& a : kAmounts) {
        d.controls.push_back({.name = a.staticName, .kind = ControlKind::Static, .left = px(447), .top = px(a.top),
                              .width = px(160), .height = px(37), .caption = a.caption, .fontSize = 16, .bold = true});
        d.controls.push_back({.name = a.label, .kind = ControlKind::Label, .left = px(623), .top = px(a.top),
                              .width = px(160), .height = px(37), .fontSize = 16, .bold = true});
    }
    const char* credits[] = {"CmStatic5", "CmStatic8", "CmStatic9", "CmStatic11"};
    const char* texts[] = {"Sistema de punto de venta", "para restaurantes", "Soporte técnico:",
                           "consulte a su distribuidor"};
    // Names and texts pair by index, so both arrays and the bound of 4 change together. The tops
    // run 388, 421, 454, 487.
    for (int i = 0; i < 4; ++i)
        d.controls.push_back({.name = credits[i], .kind = ControlKind::Static, .left = px(10),
                              .top = px(388 + 33 * i), .width = px(400), .height = px(30), .caption = texts[i]});
    d.controls.push_back({.name = "CmTimer1", .kind = ControlKind::Timer, .visible = false, .interval = 1000});
    return d;
}

class CustomerDisplayForm : public Called<CustomerDisplayCall> {
public:
    CustomerDisplayForm() : Called(customerDisplayDef()) {
        // Without this first call the list and amounts would stay blank until the timer's first
        // tick.
        onForm(Event::Opened, [this] { show(); });
        on("CmTimer1", Event::Timer, [this](EventArgs&) { show(); });
    }

private:
    // Rebuilds the list from the table's lines and the amounts from its
    // header; a table without a header shows zero amounts. Lines that cannot
    // all be read leave the screen as it was, and the problem is told once
    // until a read succeeds again (the timer asks every second).
    void show() {
        Store& store = rt().store();
        const std::string mesa = request().table.str();
        const TableLines read = readTableLines(store, mesa);
        // This test comes before clearRows(), which is what leaves the earlier rows and amounts
        // standing when the read fails.
        if (read.read.failed()) {
            if (!problemShown_) rt().message(read.read.problem(), "Ludramek", MsgIcon::Stop);
            problemShown_ = true;
            return;
        }
        problemShown_ = false;
        Control& list = c("ListViewPedido");
        list.clearRows();
        for (const Record& line : read.lines)
            list.addRow({std::to_string(line.num(PR::RENGLON).toInt()),
                         std::string(trim(editNumber(line.num(PR::CANTIDAD), kQuantity))),
                         cp1252ToUtf8(trimRight(line.text(PR::DESCRIPCION))),
                         shownAmount(line.num(PR::SUBTOTAL))});

        Record header(PT::def);
        header.setText(PT::MESA, mesa);
        auto headers = store.connect(PT::def);
        headers->open(OpenMode::Input);
        if (headers->ok()) headers->read(header);
        // Covers a failed open as well as a header that is not there: a fresh record replaces the
        // one holding the key.
        if (!headers->ok()) header = Record(PT::def);
        headers->close();
        for (const AmountRow& a : kAmounts) c(a.label).caption = shownAmount(header.num(*a.field));
        // Told once, after rows and captions are both in place; the early return above skips it
        // because nothing changed.
        rt().host().changed(*this);
    }

    bool problemShown_ = false;
};

} // namespace

std::unique_ptr<Form> makeCustomerDisplayForm() { return std::make_unique<CustomerDisplayForm>(); }

void registerCustomerDisplayForm(FormRegistry& r) { r.add("FRMPANTALLACLIENTE", makeCustomerDisplayForm); }

} // namespace ludramek
