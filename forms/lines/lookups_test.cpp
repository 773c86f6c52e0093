#include "app/calls/lines.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/productos.h"
#include "forms/lines/product_prices.h"
#include "forms/testing/calls.h"
#include "forms/testing/fixture.h"
#include "forms/testing/stand_in_forms.h"
#include <gtest/gtest.h>
#include <optional>
#include <functional>

namespace ludramek {
namespace {

using testing::CallUnderTest;
using testing::Fixture;
namespace E = layout::EMPRESAS;
namespace PD = layout::PRODUCTOS;

// Each product serves a case: A1 has a negative stock, A3 is deactivated, B1 has prices in divisa
// alone, and B2 has a lower-case name that a search for "CAFE" must not find.
const char* kProducts = R"({"PRODUCTOS": [
    {"CODIGO": "A1", "NOMBRE": "CAFE CON LECHE", "PRECIO1": "2.00", "PRECIO1-IVA": "2.32", "EXISTENCIA": "-3.50"},
    {"CODIGO": "A2", "NOMBRE": "TORTA DE CAFE", "PRECIO1": "5.00", "PRECIO1-IVA": "5.80"},
    {"CODIGO": "A3", "NOMBRE": "CAFE VIEJO", "ESTADO": 1},
    {"CODIGO": "B1", "NOMBRE": "JUGO", "PRECIO1-DIVISA": "2.50", "PRECIO1-DIVISA-IVA": "2.99"},
    {"CODIGO": "B2", "NOMBRE": "cafe", "PRECIO1": "1.00"}]})";

// With the factor 36.50, B1 costs 2.50 * 36.50 = 91.25, and with tax 2.99 * 36.50 = 109.135, which
// is cut to 109,13.
void divisaCompany(Session& s, const char* factor = "36.50") {
    s.regEmpPar.setNum(E::PRECIOS_EN_DIVISA, 1);
    s.regEmpPar.setNum(E::FACTOR_DIVISA_1, *Decimal::parse(factor));
}

// Rows are counted from 1, as in the cell() calls of the tests.
std::vector<std::string> column(const Control& list, int col) {
    std::vector<std::string> out;
    for (int r = 1; r <= list.rowCount(); ++r) out.push_back(list.cell(r, col));
    return out;
}

TEST(ProductSearch, OpeningListsSearchesAndAnswers) {
    Fixture f;
    f.load(kProducts);
    divisaCompany(f.session);
    // Four of the five products fit, so B2 is missing from the opening list.
    f.session.reg07Par.setNum(layout::CAJAS::MAXIMO_PRODUCTOS, 4);
    // Held in an optional so that emplace() below can end this call and open a second look-up on
    // the same fixture.
    std::optional<CallUnderTest<ProductLookupCall>> call(std::in_place, f, ProductLookupCall::Request{});
    const Control& list = f.host.top()->c("ListViewConsultaProductos");
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"A1", "A2", "A3", "B1"}));   // deactivated too
    // A negative amount is shown with its sign behind it.
    EXPECT_EQ(list.cell(1, 5), "3,50-");
    EXPECT_EQ(list.cell(4, 3), "91,25");
    EXPECT_EQ(list.cell(4, 4), "109,13");

    // The leading blank counts: only "TORTA DE CAFE" has a blank before CAFE, so A1 drops out.
    f.host.type("txtBusqueda", " CAFE");
    f.host.click("btnBuscar");
    EXPECT_EQ(column(list, 1), std::vector<std::string>{"A2"});
    f.host.clear("txtBusqueda");
    // With two blanks between the words, A2 is found although its name has no LECHE.
    f.host.type("txtBusqueda", "CAFE  LECHE");
    f.host.click("btnBuscar");
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"A1", "A2"}));
    // A click on a row chooses and closes at once, without Aceptar.
    f.host.rowClick("ListViewConsultaProductos", 2);
    EXPECT_TRUE(f.host.openForms().empty());
    EXPECT_EQ(call->answer().code.str(), "A2                  ");

    f.session.reg07Par.setNum(layout::CAJAS::MAXIMO_PRODUCTOS, 0);   // an empty opening list
    call.emplace(f, ProductLookupCall::Request{});
    // The list is fetched again because the earlier reference belonged to the form that has
    // closed.
    EXPECT_EQ(f.host.top()->c("ListViewConsultaProductos").rowCount(), 0);
    f.host.click("btnAceptar");   // nothing selected: stays open
    ASSERT_EQ(f.host.openForms().size(), 1u);
    f.host.click("btnSalir");
    EXPECT_TRUE(call->answer().code.blank());
}

TEST(ProductSearch, FromTheOrderScreensEnterThenTheTextInTheBox) {
    Fixture f;
    f.load(kProducts);
    // Opened with a text, the form searches at once and puts the focus on the list. Deactivated A3
    // is left out here, though the plain opening list shows it.
    CallUnderTest<ProductLookupCall> call(f, {.typed = true, .text = "CAFE"});
    const Control& list = f.host.top()->c("ListViewConsultaProductos");
    EXPECT_EQ(column(list, 1), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(f.host.top()->focused()->name(), "ListViewConsultaProductos");
    f.host.key(keys::Escape);   // the list has no key of its own: the look-up stays
    ASSERT_EQ(f.host.openForms().size(), 1u);
    f.host.type("txtBusqueda", "JUGO");
    f.host.click("btnBuscar");   // the text now in the box
    EXPECT_EQ(column(list, 1), std::vector<std::string>{"B1"});
}

// Every look-up answers afresh: leaving it by any road answers no product,
// never the one a look-up before it chose.
TEST(ProductSearch, LeavingAnswersNoProductWhateverTheRoad) {
    const struct {
        const char* how;
        std::function<void(HeadlessHost&)> leave;
    } cases[] = {
        {"Salir", [](HeadlessHost& h) { h.click("btnSalir"); }},
        {"window close box", [](HeadlessHost& h) { h.closeWindow(); }},
        {"Escape in the search box",
         [](HeadlessHost& h) {
             // Typing puts the focus in the search box, where Escape closes the form; on the list
             // the same key does nothing.
             h.type("txtBusqueda", "JUGO");
             h.key(keys::Escape);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Fixture f;
        f.load(kProducts);
        f.session.reg07Par.setNum(layout::CAJAS::MAXIMO_PRODUCTOS, 4);
        f.host.start("FRMCONSULTAPRECIOS");
        f.host.click("btnConsultar");
        // The first look-up brings A2 into the code box, so an answer kept from it would show up
        // after the second one.
        f.host.rowClick("ListViewConsultaProductos", 2);
        EXPECT_EQ(f.host.top()->c("txtCodigo").text, "A2");
        f.host.click("btnConsultar");
        // Makes sure that the search is on top, or the leaving step would act on the price check
        // instead.
        ASSERT_NE(f.host.find("FRMCONSULTAPRODUCTOS"), nullptr);
        c.leave(f.host);
        ASSERT_EQ(f.host.find("FRMCONSULTAPRODUCTOS"), nullptr);
        EXPECT_EQ(f.host.top()->c("txtCodigo").text, "");
    }
}

// The amount is the price with tax divided by the reference value, plus the adjustment: 109.13 /
// 40.00 gives 2,73, and 0.05 more gives 2,78. An adjustment of -3.00 brings it to -0.27, which is
// shown without its sign as 0,27.
TEST(ProductPrices, ReferenceAmountWithAdjustments) {
    Record company(E::def), product(PD::def);
    company.setNum(E::PRECIOS_EN_DIVISA, 1);
    company.setNum(E::FACTOR_DIVISA_1, *Decimal::parse("36.50"));
    company.setNum(E::VALOR_REFERENCIAL, *Decimal::parse("40.00"));
    product.setNum(PD::PRECIO1_DIVISA, *Decimal::parse("2.50"));
    product.setNum(PD::PRECIO1_DIVISA_IVA, *Decimal::parse("2.99"));
    for (auto [adjust, shown] : {std::pair{"0", "2,73"}, {"0.05", "2,78"}, {"-0.01", "2,72"}, {"-3.00", "0,27"}}) {
        company.setNum(E::AJUSTE_REFERENCIAL, *Decimal::parse(adjust));
        EXPECT_EQ(shownAmount(referenceAmount(company, product)), shown) << adjust;
    }
    company.setNum(E::VALOR_REFERENCIAL, Decimal(0, 2));   // no divisor: 0,00, never a stop
    EXPECT_EQ(shownAmount(referenceAmount(company, product)), "0,00");
    // A zero factor makes the converted price itself zero.
    company.setNum(E::FACTOR_DIVISA_1, Decimal(0, 2));
    EXPECT_EQ(shownAmount(levelOnePrices(company, product).withVat), "0,00");
}

TEST(PriceCheck, ShowsByCodeFromTheKeyboardOrTheSearch) {
    Fixture f;
    f.load(kProducts);
    divisaCompany(f.session);
    f.session.regEmpPar.setNum(E::USA_VALOR_REFERENCIAL, 1);
    f.session.regEmpPar.setNum(E::VALOR_REFERENCIAL, *Decimal::parse("40.00"));
    // Takes the place of the search form and answers B1 at once, so this test does not depend on
    // how the search works.
    testing::StandIns search(
        {{"FRMCONSULTAPRODUCTOS", testing::StandIns::answering<ProductLookupCall>([](auto& a) { a.code = "B1"; })}});
    f.host.start("FRMCONSULTAPRECIOS");
    f.host.click("btnConsultar");
    EXPECT_EQ(f.host.top()->c("txtCodigo").text, "B1");
    f.host.click("btnAceptar");
    // This reference stays good through the checks below because the price check remains open
    // until the Escape at the end.
    const Form& form = *f.host.top();
    EXPECT_EQ(form.c("txtNombre").text, "JUGO");
    EXPECT_EQ(form.c("txtPrecioBase").text, "91,25");
    EXPECT_EQ(form.c("txtTotal").text, "109,13");
    EXPECT_EQ(form.c("txtDivisa").text, "2,73");

    f.host.click("btnBorrarTodo");   // the code only
    EXPECT_EQ(form.c("txtNombre").text, "JUGO");
    // A3 is in the file but deactivated, and the form treats it like an unknown code: it shows the
    // message and clears the values left from B1.
    f.host.type("txtCodigo", "A3");
    f.host.answerNext(MsgAnswer::Ok);
    f.host.click("btnAceptar");
    EXPECT_EQ(f.host.messages.back().text, "Producto no existe o está desactivado!");
    EXPECT_EQ(form.c("txtNombre").text, "");
    EXPECT_EQ(form.c("txtDivisa").text, "");

    f.host.type("txtCodigo", "A1");
    f.host.click("btnAceptar");
    // A1 has no divisa price, so its stored 2.32 is shown although the company works in divisa,
    // and the reference amount is 0,00.
    EXPECT_EQ(form.c("txtTotal").text, "2,32");
    EXPECT_EQ(form.c("txtDivisa").text, "0,00");
    f.host.key(keys::Escape);
    EXPECT_TRUE(f.host.openForms().empty());
}

} // namespace
} // namespace ludramek
