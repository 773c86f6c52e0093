// frmConsultaProductos (FRMCONSULTAPRODUCTOS): the product look-up. Opens on
// the products whose name holds the text typed in the order screen's
// product box (when the code came with Enter), or else on the first
// CAJAS.MAXIMO-PRODUCTOS products in code order (deactivated ones too; 999
// shows them all). "Buscar" lists the active products whose 50-character
// name holds the search box's text up to its first two blanks (compared
// exactly). Answers the chosen code, blanks when left by any road.
#include "app/calls/lines.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/productos.h"
#include "data/picture.h"
#include "data/record_read.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"
#include "forms/lines/dialogs.h"
#include "forms/lines/product_prices.h"

namespace ludramek {

namespace PD = layout::PRODUCTOS;

namespace {

constexpr size_t kSearchLength = 50;

FormDef searchDef() {
    FormDef d;
    d.name = "frmConsultaProductos";
    d.title = "Consulta de Productos";
    d.width = 10200;
    d.height = 8400;
    d.controls.push_back(ControlDef{.name = "CmStatic1", .kind = ControlKind::Static, .left = 240, .top = 300,
                                    .width = 1400, .height = 480, .caption = "Búsqueda", .fontSize = 12,
                                    .bold = true});
    d.controls.push_back(ControlDef{.name = "txtBusqueda", .kind = ControlKind::TextBox, .left = 1700, .top = 240,
                                    .width = 6600, .height = 600, .fontSize = 14, .back = colors::White,
                                    .tabIndex = 0, .maxLength = 30});
    d.controls.push_back(ControlDef{.name = "btnBuscar", .kind = ControlKind::Button, .left = 8460, .top = 120,
                                    .width = 1500, .height = 840, .tooltip = "Presione para buscar", .tabIndex = 1});
    ControlDef list{.name = "ListViewConsultaProductos", .kind = ControlKind::ListView, .left = 240, .top = 1080,
                    .width = 9720, .height = 5700, .fontSize = 10, .back = colors::White, .tabIndex = 2};
    list.columns = {{"CODIGO", 1620, Align::Left, ""},
                    {"NOMBRE ", 3690, Align::Left, ""},
                    {"PRECIO BASE", 1440, Align::Right, "ZZZ.ZZZ.ZZ9,99"},
                    {"PRECIO + IVA", 1440, Align::Right, "ZZZ.ZZZ.ZZ9,99"},
                    {"EXISTENCIA", 1440, Align::Right, "ZZZ.ZZZ.ZZ9,99-"}};
    d.controls.push_back(list);
    d.controls.push_back(ControlDef{.name = "btnAceptar", .kind = ControlKind::Button, .left = 4920, .top = 6960,
                                    .width = 2400, .height = 960, .caption = "&Aceptar",
                                    .tooltip = "Presione para seleccionar producto", .fontSize = 12, .bold = true,
                                    .tabIndex = 3});
    d.controls.push_back(ControlDef{.name = "btnSalir", .kind = ControlKind::Button, .left = 7560, .top = 6960,
                                    .width = 2400, .height = 960, .caption = "&Salir",
                                    .tooltip = "Presione para salir sin seleccionar producto", .fontSize = 12,
                                    .bold = true, .tabIndex = 4});
    return d;
}

// The text a search compares: up to the first two blanks in a row, at least
// one character.
std::string searchedText(const std::string& text50) {
    const size_t p = text50.find("  ");
    const size_t length = p == std::string::npos ? text50.size() : p;
    return text50.substr(0, std::max<size_t>(length, 1));
}

class ProductSearch : public Called<ProductLookupCall> {
public:
    ProductSearch() : Called(searchDef()) {
        onForm(Event::Opened, [this] { opened(); });
        on("btnBuscar", Event::Click, [this](EventArgs&) { filter(utf8ToCp1252(c("txtBusqueda").text)); });
        on("txtBusqueda", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Enter) {
                a.keyCode = 0;
                setFocus("btnBuscar");
            } else if (a.keyCode == keys::Escape) {
                a.keyCode = 0;
                close();
            }
        });
        on("ListViewConsultaProductos", Event::RowClick, [this](EventArgs&) { choose(); });
        on("ListViewConsultaProductos", Event::HeaderClick,
           [this](EventArgs& a) { c("ListViewConsultaProductos").sortBy(a.column); });
        on("btnAceptar", Event::Click, [this](EventArgs&) { choose(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }

private:
    Control& list() { return c("ListViewConsultaProductos"); }

    void opened() {
        // No product until one is chosen: Salir, Escape in the search box
        // and the window's close box answer blanks, so that a code chosen
        // by an earlier look-up never comes back into the caller's box.
        answer().code = "";
        c("btnAceptar").picture = campoPicture(rt(), "VISTOBUE.BMP");
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        c("btnBuscar").picture = campoPicture(rt(), "BUSCAR.BMP");
        if (request().typed) {
            filter(std::string(request().text.view()));
            setFocus("ListViewConsultaProductos");
            return;
        }
        fullList();
        setFocus("txtBusqueda");
    }

    void fullList() {
        const int limit = int(rt().session().reg07Par.num(layout::CAJAS::MAXIMO_PRODUCTOS).toInt());
        int count = 0;
        Record from(PD::def);
        const ReadResult r = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& p) {
            count = (count + 1) % 1000;
            if (count > limit) return false;
            addRow(p);
            return true;
        });
        readFailed(rt(), r.missingAsEmpty());
    }

    // EJECUTAFILTRO
    void filter(const std::string& typed) {
        const std::string text = searchedText(padRight(typed, kSearchLength));
        list().clearRows();
        Record from(PD::def);
        const ReadResult r = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& p) {
            if (p.sw(PD::ESTADO) == 1) return true;
            if (p.text(PD::NOMBRE).find(text) != std::string_view::npos) addRow(p);
            return true;
        });
        readFailed(rt(), r.missingAsEmpty());
    }

    void addRow(const Record& p) {
        const LevelOnePrices prices = levelOnePrices(rt().session().regEmpPar, p);
        list().addRow({cp1252ToUtf8(trimRight(p.text(PD::CODIGO))), cp1252ToUtf8(trimRight(p.text(PD::NOMBRE))),
                       shownAmount(prices.base), shownAmount(prices.withVat),
                       std::string(trim(editNumber(p.num(PD::EXISTENCIA), "ZZZ.ZZZ.ZZ9,99-")))});
    }

    // DEVUELVEPRODUCTO
    void choose() {
        const int row = list().selectedRow;
        if (row <= 0) return;
        answer().code = utf8ToCp1252(list().cell(row, 1));
        close();
    }
};

} // namespace

std::unique_ptr<Form> makeProductSearch() { return std::make_unique<ProductSearch>(); }

} // namespace ludramek
