/*
 * Lists customers and answers the id of the one chosen, or a blank id when the user leaves. Both
 * the opening list and the search go through fill(), which walks the customers and asks a test
 * passed in by the caller which ones to show. fill() keeps ids_ in step with the visible rows, and
 * choose() relies on that to turn the selected row into an id.
 */
#include "forms/customers/customer_lookup.h"
#include "app/calls/customers.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/text1252.h"
#include "forms/common/read_problem.h"

namespace ludramek {

namespace CL = layout::CLIENTES;

namespace {

constexpr int px(int pixels) { return pixels * kTwipsPerPixel; }
constexpr const char* kList = "ListViewConsultaClientes";

FormDef lookupDef() {
    FormDef d;
    d.name = "frmConsultaClientes";
    d.title = "Consulta de Clientes";
    d.width = px(560);
    d.height = px(400);
    d.controls.push_back({.name = kList, .kind = ControlKind::ListView, .left = px(4), .top = px(40),
                          .width = px(550), .height = px(280), .fontSize = 10, .tabIndex = 2,
                          .columns = {{"CODIGO", px(100)}, {"NOMBRE ", px(300)}, {"TELEFONO", px(150)}}});
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static, .left = px(4), .top = px(8),
                          .width = px(80), .height = px(24), .caption = "Búsqueda", .fontSize = 10,
                          .bold = true});
    d.controls.push_back({.name = "txtBusqueda", .kind = ControlKind::TextBox, .left = px(88), .top = px(6),
                          .width = px(300), .height = px(26), .fontSize = 11, .back = colors::White,
                          .tabIndex = 0, .maxLength = 30, .upperCase = true});
    d.controls.push_back({.name = "btnBuscar", .left = px(394), .top = px(4), .width = px(40), .height = px(30),
                          .tooltip = "Presione para buscar", .tabIndex = 1});
    d.controls.push_back({.name = "btnAceptar", .left = px(150), .top = px(330), .width = px(110),
                          .height = px(44), .caption = "&Aceptar", .tooltip = "Presione para seleccionar caja",
                          .fontSize = 12, .bold = true, .tabIndex = 3, .isDefault = true});
    d.controls.push_back({.name = "btnSalir", .left = px(300), .top = px(330), .width = px(110), .height = px(44),
                          .caption = "&Salir", .tooltip = "Presione para salir sin seleccionar cliente",
                          .fontSize = 12, .bold = true, .tabIndex = 4, .isCancel = true});
    return d;
}

class CustomerLookup : public Called<CustomerLookupCall> {
public:
    CustomerLookup() : Called(lookupDef()) {
        onForm(Event::Opened, [this] { opening(); });
        on("btnBuscar", Event::Click, [this](EventArgs&) { search(); });
        on("txtBusqueda", Event::KeyPress, [this](EventArgs& a) {
            if (a.keyCode == keys::Enter) {
                a.keyCode = 0;
                // Enter moves to the search button without searching yet; the search runs on that
                // button's click.
                setFocus("btnBuscar");
            } else if (a.keyCode == keys::Escape) {
                a.keyCode = 0;
                leave();
            }
        });
        on("btnAceptar", Event::Click, [this](EventArgs&) { choose(); });
        on(kList, Event::DoubleClick, [this](EventArgs&) { choose(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { leave(); });
        // The window's close box leaves without a customer, like Salir: the
        // answer stays blank.
    }

private:
    void opening() {
        c("btnAceptar").picture = campoPicture(rt(), "VISTOBUE.BMP");
        c("btnSalir").picture = campoPicture(rt(), "SALIRP.BMP");
        c("btnBuscar").picture = campoPicture(rt(), "BUSCAR.BMP");
        const int limit = int(rt().session().reg07Par.num(layout::CAJAS::MAXIMO_CLIENTES).toInt());
        int listed = 0;
        // With a limit of 2 the third customer is refused, which ends the walk there instead of
        // reading the whole file. A limit of 0 lists nobody.
        fill([&](const Record&) { return ++listed <= limit; }, true);
    }

    void search() {
        // Converted to Windows-1252 so that accented letters compare byte for byte with the stored
        // names.
        const std::string pattern = searchPattern(padRight(utf8ToCp1252(c("txtBusqueda").text), 50));
        // The search leaves out customers whose ESTADO is "1", a test the opening list doesn't
        // make, and has no limit on rows. A refused customer is skipped, so the walk goes on to
        // the end.
        fill([&](const Record& r) { return r.text(CL::ESTADO) != "1" && nameMatches(r.text(CL::NOMBRE), pattern); },
             false);
    }

    // Lists the customers in fiscal-id order that `take` accepts; with
    // `stopAtFirstRefused` the walk ends at the first one it does not.
    template <class Take>
    void fill(Take take, bool stopAtFirstRefused) {
        Control& list = c(kList);
        list.clearRows();
        ids_.clear();
        Record from(CL::def);
        const ReadResult walk = forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& r) {
            // The value returned tells the walk whether to go on, not whether the row was taken.
            if (!take(r)) return !stopAtFirstRefused;
            list.addRow({cp1252ToUtf8(trimRight(r.text(CL::RIF))), cp1252ToUtf8(trimRight(r.text(CL::NOMBRE))),
                         cp1252ToUtf8(trimRight(r.text(CL::TELEFONO)))});
            // Added together with the row and in the same order: row n belongs to ids_[n - 1]. The
            // id keeps its stored padding, while the row shows it trimmed.
            ids_.emplace_back(r.text(CL::RIF));
            return true;
        });
        // A walk that fails midway leaves no partial list, and both lists are emptied so they
        // still match.
        if (readFailed(rt(), walk.missingAsEmpty())) {
            list.clearRows();
            ids_.clear();
        }
        setFocus(kList);
    }

    void choose() {
        const Control& list = c(kList);
        // Rows count from 1. With no valid row selected the click does nothing and the form stays
        // open.
        if (list.selectedRow < 1 || list.selectedRow > int(ids_.size())) return;
        chosen(ids_[size_t(list.selectedRow - 1)]);
    }
    void leave() { chosen(""); }
    void chosen(const std::string& id) {
        answer().id = id;
        close();
    }

    std::vector<std::string> ids_;   // the listed rows' ids as stored
};

} // namespace

std::string searchPattern(std::string_view text) {
    // The two blanks added guarantee that the search below finds a pair, even for text without
    // any.
    const std::string padded = std::string(text) + "  ";
    // The pattern ends before the first two blanks in a row: "ANA MARIA" stays whole, "ANA  M"
    // becomes "ANA".
    size_t length = padded.find("  ");
    // Empty text, or text starting with two blanks, gives a pattern of one blank, which matches
    // any name that has a blank in it, padding included.
    if (length == 0) length = 1;
    return padded.substr(0, std::min<size_t>(length, 50));
}

bool nameMatches(std::string_view name, std::string_view pattern) {
    // Without this test an empty pattern would be found at position 0 of every name.
    if (pattern.empty() || pattern.size() > name.size()) return false;
    // The pattern may stand anywhere in the name, and case counts; the search box types in upper
    // case.
    return name.find(pattern) != std::string_view::npos;
}

std::unique_ptr<Form> makeCustomerLookupForm() { return std::make_unique<CustomerLookup>(); }

} // namespace ludramek
