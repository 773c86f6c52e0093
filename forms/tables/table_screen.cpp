#include "forms/tables/table_screen.h"
#include "app/calls/call_items.h"
#include "app/calls/options.h"
#include "app/calls/tableops.h"
#include "app/calls/tables.h"
#include "app/item_builders.h"
#include "app/picture_path.h"
#include "app/runtime.h"
#include "app/session.h"
#include "data/layouts/ambientes.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/usuarios.h"
#include "data/picture.h"
#include "data/clock.h"
#include "data/text1252.h"
#include "forms/common/authorization.h"
#include "forms/common/read_problem.h"
#include "forms/tables/choose_table.h"
#include "forms/tables/floor_map.h"
#include "forms/common/screen_units.h"
#include "forms/common/station_devices.h"
#include "forms/common/table_map.h"
#include <array>

namespace ludramek {

namespace A = layout::AMBIENTES;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;
namespace U = layout::USUARIOS;

namespace {

constexpr int kAreas = 6;
constexpr Color kNavy{0, 0, 128};
constexpr int kDefaultRefreshMs = 60000;

// Geometry (pixels): the map grid of 7 rows of 79 and the area column fill
// the top; the code box and the function buttons run below it.
constexpr int kMapRows = 7, kRowHeight = 79;
constexpr int kBottom = 2 + kMapRows * kRowHeight;
constexpr int kFormWidth = 886, kFormHeight = kBottom + 130;

ControlDef functionButton(const char* name, int slot, const char* caption, const char* tooltip,
                          const char* shortcut) {
    constexpr int kLeft = 232, kStep = 109, kWidth = 106, kHeight = 78;
    return {.name = name, .kind = ControlKind::Button, .left = px(kLeft + slot * kStep),
            .top = px(kBottom + 44), .width = px(kWidth), .height = px(kHeight),
            .caption = caption, .tooltip = tooltip, .fontSize = 9,
            .back = colors::Cyan, .tabIndex = 3 + slot, .shortcut = shortcut};
}

FormDef tableScreenDef() {
    FormDef d;
    d.name = "frmEscogerMesa";
    d.title = "Escoger Mesa";
    d.width = px(kFormWidth);
    d.height = px(kFormHeight);
    d.back = colors::White;
    d.titleShowsSession = true;   // "ID. FISCAL: ... USUARIO: ... CAJA: ... FECHA: ..."
    // The background picture lies behind every other control.
    d.controls.push_back({.name = "ImgFondo", .kind = ControlKind::Picture, .left = 0, .top = 0,
                          .width = px(kFormWidth), .height = px(kFormHeight)});
    addTableMapControls(d, 2, 2, 732);
    for (ControlDef& c : d.controls)
        if (c.name == "Ambiente") c.fore = kNavy;
    d.controls.push_back({.name = "CmStatic1", .kind = ControlKind::Static, .left = px(4),
                          .top = px(kBottom + 8), .width = px(50), .height = px(28),
                          .caption = "Mesa:", .fontSize = 12, .bold = true, .back = colors::White});
    d.controls.push_back({.name = "txtMesa", .kind = ControlKind::TextBox, .left = px(56),
                          .top = px(kBottom + 4), .width = px(130), .height = px(32),
                          .tooltip = "Escriba el código de la mesa", .fontSize = 14,
                          .back = colors::White, .tabIndex = 1, .maxLength = 20});
    d.controls.push_back({.name = "btnConsultar", .kind = ControlKind::Button, .left = px(190),
                          .top = px(kBottom + 2), .width = px(40), .height = px(36),
                          .tooltip = "Presione para consultar (F1)", .tabIndex = 2,
                          .shortcut = "F1"});
    d.controls.push_back({.name = "lblVueltoTitulo", .kind = ControlKind::Static, .left = px(560),
                          .top = px(kBottom + 4), .width = px(190), .height = px(32),
                          .caption = "Vuelto Ult. Pago Bs.:", .fontSize = 12, .bold = true,
                          .back = kNavy, .fore = colors::White});
    d.controls.push_back({.name = "lblVuelto", .kind = ControlKind::TextBox, .left = px(750),
                          .top = px(kBottom + 4), .width = px(132), .height = px(32),
                          .fontSize = 12, .bold = true, .back = kNavy, .fore = colors::White,
                          .readOnly = true});
    d.controls.push_back({.name = "CmStatic4", .kind = ControlKind::Static, .left = px(4),
                          .top = px(kBottom + 70), .width = px(226), .height = px(24),
                          .caption = "Toque una mesa o escriba su código", .fontSize = 9,
                          .back = colors::White, .fore = kNavy});
    d.controls.push_back(functionButton("btnAbrirGaveta", 0, "ABRIR \nGAVETA\nCtrl+F4",
                                        "Presione para abrir gaveta de dinero", "Ctrl+F4"));
    d.controls.push_back(functionButton("btnPrecios", 1, "CONSULTAR\nPRECIO\n(F11)",
                                        "Presione para consultar precio de un producto", "F11"));
    d.controls.push_back(functionButton(
        "btnInformacion", 2, "INFORMACION\nCtrl+F6",
        "Presione para información sobre facturas no canceladas y mesas abiertas", "Ctrl+F6"));
    d.controls.push_back(functionButton("btnReabrirMesa", 3, "REABRIR\nMESA\nCtrl+F7",
                                        "Presione para reabrir mesa", "Ctrl+F7"));
    d.controls.push_back(functionButton("btnOpciones", 4, "OPCIONES\nADICIONALES\nCtrl+F9",
                                        "Presiones para ejecutar opciones adicionales", "Ctrl+F9"));
    d.controls.push_back(functionButton("btnSalir", 5, "SALIR\n(ESC)",
                                        "Presiones para salir de escojer mesa", ""));
    d.controls.push_back({.name = "Timer", .kind = ControlKind::Timer, .enabled = false,
                          .visible = false, .interval = 0});
    return d;
}

class TableScreen : public Form {
public:
    TableScreen() : Form(tableScreenDef()) {
        onForm(Event::Opened, [this] { opening(); });
        on("mesa", Event::Click, [this](EventArgs& a) { tableButton(a.index); });
        on("Ambiente", Event::Click, [this](EventArgs& a) { areaButton(a.index); });
        on("txtMesa", Event::KeyPress, [this](EventArgs& a) { codeKey(a.keyCode); });
        on("txtMesa", Event::GotFocus, [this](EventArgs&) { c("Timer").enabled = true; });
        on("txtMesa", Event::LostFocus, [this](EventArgs&) { c("Timer").enabled = false; });
        on("Timer", Event::Timer, [this](EventArgs&) { tick(); });
        on("btnConsultar", Event::Click, [this](EventArgs&) { lookUp(); });
        on("btnAbrirGaveta", Event::Click, [this](EventArgs&) { openDrawer(); });
        on("btnPrecios", Event::Click, [this](EventArgs&) { priceCheck(); });
        on("btnInformacion", Event::Click, [this](EventArgs&) { information(); });
        on("btnReabrirMesa", Event::Click, [this](EventArgs&) { reopen(); });
        on("btnOpciones", Event::Click, [this](EventArgs&) { options(); });
        on("btnSalir", Event::Click, [this](EventArgs&) { leave(); });
    }

    // The area shown and the change of the last payment, which the next
    // redraw of the map shows; what a table's touch and its choice move
    // before the screen they ask for (which may be refused, or not opened),
    // and where the options menu is asked for from.
    KeptItems keptItems() override {
        using S = TableScreen;
        static const std::vector<ItemBinding> items = withItems(
            {count("AMBIENTE-TRABAJO", &S::area_), number("MONTO-VUELTO-LEC", &S::change_),
             carried(flag("SALIR-ESCOGER-SILLA", &S::seatLeft_, "SI", "NO")),
             carried(optionsOriginItem(&S::optionsOrigin_))},
            chosenTableItems(&S::choice_));
        return keep(*this, items);
    }

private:
    Session& session() { return rt().session(); }
    const Record& user() { return session().regUsrPar; }
    void focusCode() { setFocus("txtMesa"); }

    // Opening: refresh period, identification line, pictures, the buttons
    // this user and company may use, the area buttons, the first map.
    void opening() {
        Session& s = session();
        const Record& company = s.regEmpPar;
        const int seconds = int(company.num(E::SEGUNDOS_REFRESCO_MESAS).toInt());
        c("Timer").interval = seconds > 0 ? seconds * 1000 : kDefaultRefreshMs;
        c("Timer").enabled = false;

        const std::string today(s.fechaSistema.view());
        title = cp1252ToUtf8("ID. FISCAL:" + std::string(company.text(E::RIF)) + "  -  USUARIO:  " +
                             std::string(user().text(U::NOMBRE)) + "  -  CAJA: " +
                             std::string(user().text(U::CAJA)) + "  -  FECHA: ") +
                showDate(today);

        const std::string_view background = company.text(E::IMAGEN_FONDO);
        if (!trimRight(background).empty())
            c("ImgFondo").picture = campoPicture(rt(), background.substr(0, 12));
        c("btnConsultar").picture = campoPicture(rt(), "BUSCAR.BMP");

        c("btnOpciones").enabled = user().sw(U::BOTON_OPCIONES) != 1;
        c("btnReabrirMesa").enabled = user().sw(U::BOTON_REABRIR) != 1;
        const bool noCodeSearch = user().sw(U::NO_BUSCA_CODIGO) == 1;
        c("btnConsultar").enabled = !noCodeSearch;
        c("txtMesa").readOnly = noCodeSearch;
        c("btnPrecios").enabled = company.sw(E::BOTON_PRECIOS) == 1;

        loadAreas();
        change_ = Decimal(0, 2);
        drawArea(1);
        focusCode();
    }

    // The area buttons, from AMBIENTES in code order: active areas that are
    // not among the user's restricted ones, at most six.
    void loadAreas() {
        Record from(A::def);
        from.setText(A::CODIGO, "0");
        const std::string_view restricted = user().text(U::AMBIENTES_RESTRINGIDOS);
        int n = 1;
        readFailed(rt(), forEach(rt().store(), from, 0, StartCond::NotLess, [&](const Record& area) {
            const char code = area.text(A::CODIGO)[0];
            if (area.sw(A::ESTADO) == 1 || restricted.find(code) != std::string_view::npos) return true;
            areaCode_[n - 1] = std::string(1, code);
            areaMark_[n - 1] = area.sw(A::MARCA);
            Control& b = c("Ambiente", n);
            b.caption = cp1252ToUtf8(trimRight(area.text(A::NOMBRE)));
            b.visible = true;
            // A protected area keeps tables from being typed in.
            if (areaMark_[n - 1] == 1) c("txtMesa").readOnly = true;
            return ++n <= kAreas;
        }).missingAsEmpty());
    }

    // Redraws the map for area button `n`.
    void drawArea(int n) {
        if (n < 1 || n > kAreas) n = 1;
        Session& s = session();
        area_ = n;
        const bool change = !change_.get().isZero();
        c("lblVuelto").text = editNumber(change_, "Z.ZZZ.ZZ9,99");
        c("lblVuelto").visible = change;
        c("lblVueltoTitulo").visible = change;
        for (int i = 1; i <= FloorMap::kButtons; ++i) c("mesa", i).visible = false;
        tableCode_.fill(std::string(20, ' '));
        seatsInUse_.fill(false);
        // Another area's button keeps the yellow of the last time it was shown.
        for (int j = 1; j <= kAreas; ++j) {
            Control& b = c("Ambiente", j);
            if (!(b.back == colors::Yellow)) b.back = colors::LightGrey;
            b.picture.clear();
        }
        Control& shown = c("Ambiente", n);
        shown.back = colors::Cyan;
        shown.picture = "IMAGENES\\SIRVIENDO.BMP";

        const FloorMap map = readFloorMap(rt().store(), s, rt().clock(), areaCode_[n - 1], &maps_);
        if (readFailed(rt(), map.read)) return;
        for (size_t i = 0; i < map.buttons.size(); ++i) {
            const FloorButton& fb = map.buttons[i];
            Control& b = c("mesa", int(i) + 1);
            b.caption = fb.caption;
            b.back = fb.back;
            b.enabled = fb.enabled;
            b.visible = true;
            tableCode_[i] = fb.code;
            seatsInUse_[i] = fb.seatsInUse;
        }
        if (map.areaInUse) shown.back = colors::Yellow;
        for (const std::string& expired : map.expiredLocks) rt().message(expired);
    }

    // A table touched: the options menu counts as asked from the map, and
    // the seat choice as not left, whatever follows; the table's code is the
    // one at work.
    void tableButton(int n) {
        if (n < 1 || n > FloorMap::kButtons) return;
        optionsOrigin_ = OptionsCall::Origin::Tables;
        const std::string& table = tableCode_[size_t(n - 1)];
        choice_.table.code = table;
        seatLeft_ = false;
        if (!seatsInUse_[size_t(n - 1)]) {
            chooseAndRedraw(table);
            return;
        }
        const auto seat = rt().call<SeatChoiceCall>({.table = table, .left = seatLeft_});
        if (!seat || !seat->left) chooseAndRedraw(seat ? seat->table.get() : Item<20>(table));
        focusCode();
    }

    // SELECCIONARMESA: the choice, then the map of the area shown, or of the
    // first area when the one shown needs a right the user lacks.
    void chooseAndRedraw(const Item<20>& code) {
        const TableChosen chosen = chooseTable(rt(), {.table = code, .area = area_}, choice_);
        if (chosen.area) area_ = chosen.area;
        if (area_ >= 1 && area_ <= kAreas && areaMark_[size_t(area_ - 1)] == 1 && user().sw(U::AMBIENTES) != 1)
            area_ = 1;
        drawArea(area_);
        focusCode();
    }

    void areaButton(int n) {
        if (n < 1 || n > kAreas) return;
        const bool allowed = areaMark_[size_t(n - 1)] != 1 || user().sw(U::AMBIENTES) == 1 ||
                             askAuthorization(rt(), "AMBIENTES");
        if (allowed) drawArea(n);
        focusCode();
    }

    void codeKey(int key) {
        if (key == keys::Escape) {
            leave();
        } else if (key == keys::Enter) {
            chooseAndRedraw(padRight(utf8ToCp1252(c("txtMesa").text), 20));
            c("txtMesa").text.clear();
            focusCode();
        }
    }

    void tick() {
        drawArea(area_);
        focusCode();
    }

    void lookUp() {
        const auto a = rt().call<TableLookupCall>();
        if (!a) return;
        c("txtMesa").text = cp1252ToUtf8(trimRight(a->table.view()));
        focusCode();
    }

    // A right of the user (any digit but 0) or a supervisor's authorization.
    void openDrawer() {
        if (rightOrAuthorization(rt(), U::ABRIR_CAJA, "ABRIR CAJA")) openCashBoxDrawer(rt());
        focusCode();
    }

    void priceCheck() {
        rt().openForm("FRMCONSULTAPRECIOS");
        focusCode();
    }

    // The information lists behind the right or an authorization, then the
    // map again in every case.
    void information() {
        if (rightOrAuthorization(rt(), U::BOTON_INFORMACION, "BOTON INFORMACION")) rt().openForm("FRMINFORMACION");
        focusCode();
        drawArea(area_);
    }

    // The reopen screen behind the right or an authorization, then the map
    // of the area it showed last (of the area shown, when it did not open).
    void reopen() {
        if (rightOrAuthorization(rt(), U::REABRIR_MESA, "REABRIR MESA"))
            if (const auto reopened = rt().call<ReopenCall>({.area = area_})) area_ = reopened->area;
        focusCode();
        drawArea(area_);
    }

    // The menu over the map, asked for from here before the right is
    // tested; its queries print with the table last chosen.
    void options() {
        optionsOrigin_ = OptionsCall::Origin::Tables;
        if (rightOrAuthorization(rt(), U::OPCIONES, "OPCIONES")) {
            const auto a =
                rt().call<OptionsCall>({.origin = optionsOrigin_, .table = choice_.table, .area = area_});
            if (a && a->area && a->area != area_) {
                area_ = a->area;
                drawArea(area_);
            }
        }
        focusCode();
    }

    // SALIR: a user with the right confirms; any other user needs a
    // supervisor's "SALIR PEDIDO", which closes the screen at once.
    void leave() {
        if (user().sw(U::SALIR_PEDIDO) == 0) {
            if (askAuthorization(rt(), "SALIR PEDIDO")) {
                close();
                return;
            }
        } else if (rt().ask("Desea Salir del Sistema?")) {
            close();
        }
        focusCode();
    }

    std::array<std::string, kAreas> areaCode_{};   // AMBIENTE-BOTON
    std::array<int, kAreas> areaMark_{};           // MARCA-AMBIENTE-BOTON
    std::array<std::string, FloorMap::kButtons> tableCode_{};  // MESA-BOTON
    std::array<bool, FloorMap::kButtons> seatsInUse_{};        // SILLAS-BOTON
    FloorMapMemory maps_;   // the areas' maps drawn, read again only when a record changed
    Shared<int> area_ = 1;  // the dining area shown (its area button, 1..6)
    // The table last chosen (for the options menu's queries too) and what
    // its choice moved.
    ChosenTableItems choice_;
    Shared<bool> seatLeft_ = false;                                  // the seat choice was left
    Shared<OptionsCall::Origin> optionsOrigin_ = OptionsCall::Origin::None;  // where the menu is asked from
    Shared<Decimal> change_{0, 2};  // the change of the last payment ("Vuelto Ult. Pago")
};

} // namespace

std::unique_ptr<Form> makeTableScreen() { return std::make_unique<TableScreen>(); }

} // namespace ludramek
