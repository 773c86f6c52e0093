// The stock movements of an invoice, through FACTURAR.
#include "forms/common/session_invoice.h"
#include "forms/testing/invoice.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

namespace ludramek {
namespace {

using namespace invoice_testing;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;

const std::string kMesa = "MESA 12             ";

// Sets up the files, cash box 1 with its counter at 40, one table and a cashier before each test.
// A test then adds items, products and an order, calls invoice(), and reads the stock and the
// movements back from the store to check them.
class StockMovementsTest : public ::testing::Test {
protected:
    StockMovementsTest() {
        createFiles(*fx.store);
        counters(*fx.store, 1, 40);
        table(*fx.store, kMesa);
        mesa = cashier(fx.session, 1, kMesa);
    }
    // Runs the real invoicing on the fixture's store, session and clock, so the tests see what it
    // leaves in the files.
    InvoicingResult invoice() {
        return facturar(*fx.store, fx.session, mesa, fx.clock, InvoiceRoad::InvoiceFirst);
    }
    // Both stock helpers dereference the record they read, so the code must be on file.
    Decimal itemStock(const std::string& code) { return fx.read(IN::def, code)->num(IN::EXISTENCIA); }
    Decimal productStock(const std::string& code) { return fx.read(P::def, code)->num(P::EXISTENCIA); }
    // "SECUENCIA INSUMO CANTIDAD" of every movement, in key order.
    std::vector<std::string> movements() {
        std::vector<std::string> out;
        for (const Record& r : fx.all(OP::def))
            out.push_back(std::string(r.text(OP::SECUENCIA)) + " " + std::string(r.trimmed(OP::INSUMO)) + " " +
                          r.num(OP::CANTIDAD).toString());
        return out;
    }
    testing::Fixture fx;
    TableInUse mesa;
};

TEST_F(StockMovementsTest, RecipeMovementsRunOnOverTheInvoicesLines) {
    item(*fx.store, "HARINA", "10.000");
    item(*fx.store, "QUESO", "1.000");
    // The second item is not on file: no movement, no number taken.
    product(*fx.store, "PIZZA", {{"HARINA", "0.150"}, {"TOMATE", "0.200"}, {"QUESO", "0.333"}});
    order(*fx.store, kMesa, {{"PIZZA", "2.500"}, {"PIZZA", "0.333"}});
    const InvoicingResult out = invoice();
    ASSERT_TRUE(out.written) << out.message;
    EXPECT_EQ(movements(), (std::vector<std::string>{"001 HARINA 0.375", "002 QUESO 0.832",
                                                     "003 HARINA 0.049", "004 QUESO 0.110"}));
    // The stock falls by the cut quantities: 10.000 - 0.375 - 0.049 = 9.576 for HARINA, and 1.000
    // - 0.832 - 0.110 = 0.058 for QUESO.
    EXPECT_EQ(itemStock("HARINA"), dec("9.576"));
    EXPECT_EQ(itemStock("QUESO"), dec("0.058"));
    const Record m = fx.all(OP::def).at(0);
    EXPECT_EQ(m.text(OP::ESTADO), " ");
    // Cash box 01 followed by the counter's 40 in eight digits.
    EXPECT_EQ(m.text(OP::DOCUMENTO), "0100000040");
    EXPECT_EQ(m.text(OP::DOCUMENTO_2), "0100000040");
    EXPECT_EQ(m.text(OP::SECUENCIA_2), "001");
    EXPECT_EQ(m.text(OP::INSUMO_2), m.text(OP::INSUMO));
    EXPECT_EQ(m.text(OP::FECHA), "20240305");
    EXPECT_EQ(m.text(OP::FECHA_2), "20240305");
    EXPECT_EQ(m.trimmed(OP::DESCRIPCION), "INSUMO HARINA");
    EXPECT_EQ(m.text(OP::CAMPO_195), "0000000000");
    // Counts the movements written, not the recipe entries: two lines of three items would be six,
    // but TOMATE gives none.
    EXPECT_EQ(out.movements, 4);
}

// A full recipe of twenty items yields one movement for each item, and a lack of stock does not
// stop the invoice.
TEST_F(StockMovementsTest, TwentyItemsAtMostAndStockBelowZero) {
    std::vector<RecipeItem> recipe;
    for (int i = 1; i <= 20; ++i) {
        const std::string code = "I" + std::to_string(i);
        item(*fx.store, code);
        recipe.push_back({code, "1.000"});
    }
    product(*fx.store, "MENU", recipe);
    order(*fx.store, kMesa, {{"MENU", "1.500"}});
    ASSERT_TRUE(invoice().written);
    EXPECT_EQ(movements().size(), 20u);
    EXPECT_EQ(movements().back(), "020 I20 1.500");
    // The item was added without a stock figure and ends at 0 - 1.000 x 1.500.
    EXPECT_EQ(itemStock("I20"), dec("-1.500"));
}

TEST_F(StockMovementsTest, ProductStock) {
    product(*fx.store, "CAFE", {}, "10.00");
    product(*fx.store, "TE", {}, "0.00");
    product(*fx.store, "JUGO", {}, "0.50");
    product(*fx.store, "AGUA", {}, "5.00", 0, true);   // stock not controlled
    order(*fx.store, kMesa, {{"CAFE", "0.255"}, {"TE", "1.500"}, {"JUGO", "0.500"}, {"AGUA", "2"}, {"NOEXISTE"}});
    ASSERT_TRUE(invoice().written);
    EXPECT_EQ(productStock("CAFE"), dec("9.74"));
    EXPECT_EQ(productStock("TE"), dec("-1.50"));
    Record positiveZero(P::def);
    positiveZero.setNum(P::EXISTENCIA, Decimal(0, 2));
    // Compares the stored text, not the number, because a zero with a negative sign would be equal
    // as a number and still differ in the file.
    EXPECT_EQ(fx.read(P::def, "JUGO")->text(P::EXISTENCIA), positiveZero.text(P::EXISTENCIA));
    EXPECT_EQ(productStock("AGUA"), dec("5.00"));
    EXPECT_EQ(fx.all(FR::def).size(), 5u);   // a product no longer on file is still invoiced
}

// Recipe movements need the company's and the cash box's switches, and the
// company's "no movement" switch stops them whatever the others say; the
// product's own stock has its own switch.
TEST_F(StockMovementsTest, Switches) {
    struct Case {
        int manejaInventario, mueveInventario, sinMovimiento, existenciaEnProductos;
        bool recipe, product;
    };
    // The last case shows that only the value 1 of the "no movement" switch stops the recipe
    // movements; with 2 they are still written.
    const Case cases[] = {
        {1, 1, 0, 0, true, false},
        {1, 1, 1, 1, false, true},
        {0, 1, 0, 1, false, true},
        {1, 0, 0, 0, false, false},
        {1, 1, 2, 0, true, false},
    };
    item(*fx.store, "HARINA", "10.000");
    product(*fx.store, "PAN", {{"HARINA", "0.100"}}, "10.00");
    // The cases share one store and their effects add up, so each is checked against the figures
    // read just before its own invoice.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.manejaInventario << c.mueveInventario << c.sinMovimiento
                                          << c.existenciaEnProductos);
        fx.session.regEmpPar.setNum(E::MANEJA_INVENTARIO, c.manejaInventario);
        fx.session.reg07Par.setNum(C::MUEVE_INVENTARIO, c.mueveInventario);
        fx.session.regEmpPar.setNum(E::SIN_MOVIMIENTO_INVENTARIO, c.sinMovimiento);
        fx.session.regEmpPar.setNum(E::EXISTENCIA_EN_PRODUCTOS, c.existenciaEnProductos);
        const size_t movementsBefore = fx.all(OP::def).size();
        const Decimal itemBefore = itemStock("HARINA"), productBefore = productStock("PAN");
        order(*fx.store, kMesa, {{"PAN"}});
        ASSERT_TRUE(invoice().written);
        EXPECT_EQ(fx.all(OP::def).size() - movementsBefore, c.recipe ? 1u : 0u);
        // Both sides are booleans: the stock must be unchanged exactly when the case expects no
        // movement.
        EXPECT_EQ(itemStock("HARINA") == itemBefore, !c.recipe);
        EXPECT_EQ(productStock("PAN") == productBefore, !c.product);
    }
}

// The first line, PAN, is valid and comes before the faulty RARO, so the test proves that a
// refusal leaves nothing behind from earlier lines either.
TEST_F(StockMovementsTest, ANegativeRecipeQuantityRefusesTheInvoice) {
    item(*fx.store, "HARINA", "10.000");
    product(*fx.store, "PAN", {{"HARINA", "0.100"}});
    product(*fx.store, "RARO", {{"HARINA", "-0.100"}});
    order(*fx.store, kMesa, {{"PAN"}, {"RARO", "2"}});
    const InvoicingResult out = invoice();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, "Producto RARO tiene cantidad negativa en su receta! La factura no fue grabada.");
    EXPECT_TRUE(fx.all(OP::def).empty());
    EXPECT_EQ(itemStock("HARINA"), dec("10.000"));
    EXPECT_TRUE(fx.all(FR::def).empty());
    // Both order lines are still there, so the order stays open after the refusal.
    EXPECT_EQ(fx.all(PR::def).size(), 2u);
}

// Fifty lines of a twenty-item recipe make 1,000 movements, one more than the three digits of
// SECUENCIA can number.
TEST_F(StockMovementsTest, MoreThan999MovementsRefuseTheInvoice) {
    std::vector<RecipeItem> recipe;
    for (int i = 1; i <= 20; ++i) {
        item(*fx.store, "I" + std::to_string(i));
        recipe.push_back({"I" + std::to_string(i), "1.000"});
    }
    product(*fx.store, "MENU", recipe);
    order(*fx.store, kMesa, std::vector<Line>(50, Line{"MENU"}));   // 1,000 movements
    const InvoicingResult out = invoice();
    EXPECT_FALSE(out.written);
    EXPECT_EQ(out.message, "Factura con más de 999 movimientos de inventario! La factura no fue grabada.");
    // None of the first 999 movements may remain on file.
    EXPECT_TRUE(fx.all(OP::def).empty());
}

} // namespace
} // namespace ludramek
