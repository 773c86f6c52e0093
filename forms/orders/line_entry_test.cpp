#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "forms/orders/testing/order.h"
#include "data/testing/disk_switch.h"
#include "data/testing/failing_store.h"
#include "forms/testing/stand_in_forms.h"
#include "data/layouts/productos.h"

namespace ludramek {
namespace {

using ordertest::OrderFixture;
namespace P = layout::PRODUCTOS;
namespace R = layout::PEDIDOS_R;
namespace T = layout::PEDIDOS_T;

// One product row of the catalogue, from a few fields.
// (`fields` may name NOMBRE, GRUPO or TIPO-IVA again: they replace the defaults).
std::string product(const std::string& code, const std::string& fields) {
    // The text in `fields` is the inside of a JSON object without its braces, so an empty string
    // becomes {} and leaves just the defaults, while malformed text makes the parse throw and
    // fails the test.
    nlohmann::json row = {{"CODIGO", code}, {"NOMBRE", "PRODUCTO " + code}, {"GRUPO", "01"}, {"TIPO-IVA", 1}};
    row.update(nlohmann::json::parse("{" + fields + "}"));
    return row.dump();
}

// Prices, discounts, currencies, quantities and the totals they give, each
// added through SELECCIONARPRODUCTO and MOSTRARPEDIDO and checked on the bytes
// the records hold.
TEST(LineEntry, PricedLinesReachTheStoredRecordsByteForByte) {
    // A null `typed` leaves the price dialog's answer as it came; a null `quantity` is handed on
    // to the fixture's add as it is.
    struct Add { std::string code; const char* quantity; const char* typed; };
    // The bytes are the field's digits with an implied decimal point: a 13-digit amount such as
    // 0000000010000 is 100.00, and an 8-digit quantity such as 00000125 is 0.125. Leading zeros
    // count in the comparison.
    struct Expect { int line; const Field* field; const char* bytes; };   // line 0: the header
    struct Case {
        const char* name;
        std::string empresa, mesa, products;
        std::vector<Add> adds;
        std::vector<Expect> expect;
        // The number the order is to receive, written to the counter before the first add. It
        // stands last with a default so that the wrapping case alone has to give it.
        long long counter = 41;
    };
    // An open-price product whose own price with VAT is 1.00, far from the typed amounts, so a
    // result built on the catalogue price instead of the dialog's answer would show.
    const std::string open = product("A", R"("PRECIO-ABIERTO": 1, "PRECIO1-IVA": "1.00")");
    // Results do not all round alike, and the bytes pin each one. Cut: 9.00 / 1.16 = 7.7586 gives
    // 7.75; 10.01 less 12.50 % = 8.75875 gives 8.75; the combo's 2.500 x 0.333 = 0.8325 gives
    // 0.832. Rounded: 10.00 x 36.50 / 1.16 = 314.655 gives 314.66; 0.125 x 0.20 = 0.025 gives
    // 0.03; 16 % of 1,234.56 = 197.5296 gives 197.53. Discount and surcharge apply one after the
    // other: 100.00 to 90.00 to 99.00, not back to 100.00.
    const Case cases[] = {
        {"open price with VAT 116.00 at 16 %", R"({"PRECIOS-CON-IVA": 1})", "{}", open, {{"A", nullptr, "116.00"}},
         {{1, &R::PRECIO, "0000000010000"}, {1, &R::PRECIO_IVA, "0000000011600"}, {1, &R::TASA_IVA, "0000000001600"}}},
        {"open price with VAT 9.00 at 16 %", R"({"PRECIOS-CON-IVA": 1})", "{}", open, {{"A", nullptr, "9.00"}},
         {{1, &R::PRECIO, "0000000000775"}, {1, &R::PRECIO_IVA, "0000000000900"}, {1, &R::SUBTOTAL, "0000000000775"}}},
        {"open price in currency 1, prices without VAT: the typed price is the price with VAT",
         R"({"USA-DIVISA-1": 1, "FACTOR-DIVISA-1": "36.50"})", "{}", open, {{"A", nullptr, "10.00"}},
         {{1, &R::PRECIO, "0000000031466"}, {1, &R::PRECIO_IVA, "0000000001000"}}},
        {"table discount 12.50 % on 10.01", "{}", R"({"DESCUENTO": "12.50"})",
         product("B", R"("PRECIO1": "10.01", "PRECIO1-IVA": "11.61")"), {{"B", nullptr, nullptr}},
         {{1, &R::PRECIO, "0000000000875"}, {1, &R::PRECIO_IVA, "0000000001015"}}},
        {"discount and surcharge of 10 % on 100.00", "{}", R"({"DESCUENTO": "10.00", "RECARGO": "10.00"})",
         product("B", R"("PRECIO1": "100.00")"), {{"B", nullptr, nullptr}}, {{1, &R::PRECIO, "0000000009900"}}},
        {"symbolic price", "{}", R"({"PRECIO-SIMBOLICO": 1, "DESCUENTO": "10.00"})",
         product("B", R"("PRECIO1": "35.00", "PRECIO1-IVA": "40.60")"), {{"B", nullptr, nullptr}},
         {{1, &R::PRECIO, "0000000000001"}, {1, &R::PRECIO_IVA, "0000000000001"}}},
        {"currency 1: 11.60 x 36.50 / 1.160", R"({"USA-DIVISA-1": 1, "FACTOR-DIVISA-1": "36.50"})", "{}",
         product("C", R"("PRECIO1": "1.00", "PRECIO1-IVA": "11.60")"), {{"C", nullptr, nullptr}},
         {{1, &R::PRECIO, "0000000036500"}, {1, &R::PRECIO_IVA, "0000000001160"}}},
        {"foreign price with VAT 10.00 x 36.50 at 16 %",
         R"({"PRECIOS-EN-DIVISA": 1, "PRECIOS-CON-IVA": 1, "FACTOR-DIVISA-1": "36.50"})", "{}",
         product("D", R"("PRECIO1": "5.00", "PRECIO1-DIVISA": "8.62", "PRECIO1-DIVISA-IVA": "10.00")"),
         {{"D", nullptr, nullptr}}, {{1, &R::PRECIO, "0000000031466"}, {1, &R::PRECIO_IVA, "0000000001000"},
                                    {1, &R::NUMERO_PRECIO, "1"}}},
        {"amount 0.125 x 0.20", "{}", "{}", product("E", R"("PRECIO1": "0.20")"), {{"E", "0.125", nullptr}},
         {{1, &R::CANTIDAD, "00000125"}, {1, &R::SUBTOTAL, "0000000000003"}}},
        {"combo 2.500 x 0.333", "{}", "{}",
         product("K", R"("PRECIO1": "5.00", "COMBO-PRODUCTO-1": "E", "COMBO-CANTIDAD-1": "0.333", "COMBO-SIN-CANTIDAD": 1)") +
             "," + product("E", R"("PRECIO1": "0.20")"),
         {{"K", "2.500", nullptr}},
         {{1, &R::SUBTOTAL, "0000000001250"}, {2, &R::CANTIDAD, "00000832"}, {2, &R::PRECIO, "0000000000000"},
          {2, &R::CONTORNO, "1"}, {2, &R::HORA_PRINCIPAL, "12000000"}, {1, &R::HORA_PRINCIPAL, "12000000"},
          {2, &R::HORA_RENGLON, "12000001"}}},
        {"service: 1,000.00 with 200.00 in \"* \" lines at 10 %", "{}",
         R"({"APLICA-PORCENTAJE": 1, "PORCENTAJE-SERVICIO": "10.00", "APLICA-IVA": 0})",
         product("F", R"("PRECIO1": "800.00")") + "," + product("G", R"("PRECIO1": "200.00", "SIN-PORCENTAJE": 1)"),
         {{"F", nullptr, nullptr}, {"G", nullptr, nullptr}},
         {{0, &T::MONTO_PORCENTAJE, "0000000008000"}, {0, &T::PORCENTAJE_SERVICIO, "010"},
          {2, &R::DESCRIPCION, "* PRODUCTO G                                      "}}},
        {"VAT 1,234.56 at 16 %", "{}", "{}", product("H", R"("PRECIO1": "1234.56")"), {{"H", nullptr, nullptr}},
         {{0, &T::MONTO_IVA, "0000000019753"}, {0, &T::TOTAL, "0000000143209"}, {0, &T::TASA_IVA_2602, "01600"}}},
        {"rounding 1,249.99", R"({"REDONDEA-TOTALES": 1})", "{}",
         product("J", R"("PRECIO1": "1249.99", "TIPO-IVA": 4)"), {{"J", nullptr, nullptr}},
         {{0, &T::TOTAL, "0000000120000"}, {0, &T::SUBTOTAL, "0000000124999"}}},
        {"rounding 1,250.00", R"({"REDONDEA-TOTALES": 1})", "{}",
         product("J", R"("PRECIO1": "1250.00", "TIPO-IVA": 4)"), {{"J", nullptr, nullptr}},
         {{0, &T::TOTAL, "0000000130000"}}},
        {"rounding 999.99", R"({"REDONDEA-TOTALES": 1})", "{}",
         product("J", R"("PRECIO1": "999.99", "TIPO-IVA": 4)"), {{"J", nullptr, nullptr}},
         {{0, &T::TOTAL, "0000000100000"}}},
        {"order number 99999999 wraps the counter", "{}", "{}", product("J", R"("PRECIO1": "1.00")"),
         {{"J", nullptr, nullptr}}, {{0, &T::NUMERO_PEDIDO, "99999999"}}, 99999999},
    };
    // Totals traced for the header cases: service is 10 % of 1,000.00 less the 200.00 of the
    // product marked SIN-PORCENTAJE, so 80.00. Total rounding goes to the nearest hundred with the
    // half going up: 1,249.99 gives 1,200.00, 1,250.00 gives 1,300.00 and 999.99 gives 1,000.00,
    // while SUBTOTAL keeps the unrounded 1,249.99.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so line numbers, time keys and the order header start
        // afresh and no case sees another's lines.
        OrderFixture f(c.empresa, c.mesa);
        f.load(R"({"PRODUCTOS": [)" + c.products + "]}");
        f.load(R"({"CONSECUTIVOS": []})");
        {
            // The row is read, changed and written back, which keeps its other fields. The result
            // is dereferenced unchecked, so the fixture has to supply row 01.
            Record counter = *f.read(layout::CONSECUTIVOS::def, "01");
            counter.setNum(layout::CONSECUTIVOS::CONTADOR_PEDIDOS, c.counter);
            f.write(counter);
        }
        for (const auto& add : c.adds) {
            testing::StandIns dialogs{{"FRMPRECIO", testing::StandIns::answering<PriceCall>([&](PriceCall::Answer& a) {
                                           if (add.typed) a.price = *Decimal::parse(add.typed);
                                       })}};
            // No message may appear: a refused product would otherwise surface later as a puzzling
            // missing line.
            EXPECT_EQ(f.add(add.code, add.quantity), std::vector<std::string>{});
        }
        // Read once after all the adds, so the expectations describe the finished order. That
        // matters for the service case, whose header amount depends on both lines.
        const auto lines = f.lines();
        const auto header = f.header();
        ASSERT_TRUE(header);
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(e.field->name);
            if (e.line == 0) {
                EXPECT_EQ(header->text(*e.field), e.bytes);
            } else {
                // An ASSERT rather than an EXPECT, because the next statement indexes the vector
                // and would read past its end if a line were missing. Expected lines count from 1,
                // the vector from 0.
                ASSERT_LE(size_t(e.line), lines.size());
                EXPECT_EQ(lines[e.line - 1].text(*e.field), e.bytes);
            }
        }
        // The counter holds eight digits. After order 99999999 takes its number the stored value
        // must be all zeros, and the header checked above must still carry the number before the
        // wrap.
        if (c.counter == 99999999) {
            EXPECT_EQ(f.read(layout::CONSECUTIVOS::def, "01")->text(layout::CONSECUTIVOS::CONTADOR_PEDIDOS),
                      "00000000");
        }
    }
}

// A new line is assembled on a cleared record: what no step sets is blank or
// zero, and the reserve bytes are blanks.
TEST(LineEntry, NewLineBytes) {
    OrderFixture f;
    // IMPRESORA1 and IMPRESORA3 get different numbers, 2 and 7, so that swapped printer fields
    // would show up in the bytes as 002 and 007 changing places.
    f.load(R"({"GRUPOS": [{"CODIGO": "01", "NOMBRE": "ENTRADAS", "TIPO": 1}], "PRODUCTOS": [)" +
           product("A", R"("PRECIO1": "10.00", "PRECIO1-IVA": "11.60", "DESCRIPCION-2": "SEGUNDO",
                          "IMPRIME-COMANDA": 1, "IMPRESORA1": 2, "IMPRESORA3": 7)") + "]}");
    EXPECT_TRUE(f.add("A").empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 1u);
    // The pieces follow the record's layout and add up to 281 bytes. The run of amounts reads
    // quantity 1.000, price and subtotal both 10.00, VAT rate 16.00 and price with VAT 11.60. A
    // field that is moved, widened or added shifts everything after it and fails here.
    const std::string expected =
        " 10                  12000000"          // reserve, table, time key
        "10                  001"                 // table again, line number
        "A                   "                    // product
        "PRODUCTO A                                        "
        "00001000" "0000000001000" "0000000001000" "0000000001600" "0000000001160"
        "1" "0" "002" "0000000000000" "1" "0" "000" "0" "007" "        "
        "SEGUNDO                                           "
        "1" "0" "000" "0" "00000000";
    EXPECT_EQ(lines[0].bytes().substr(0, 281), expected);
    // The rest of the record must be exactly 936 blanks, which also fixes its length at 1217
    // bytes. Zeros or leftovers from an earlier record would fail.
    EXPECT_EQ(lines[0].bytes().substr(281), std::string(936, ' '));
    // The order's header was created with the next order number.
    const auto header = f.header();
    // The first line of an order creates the header, which takes the counter's value of 41 as it
    // stood before the add.
    EXPECT_EQ(header->text(T::NUMERO_PEDIDO), "00000041");
    EXPECT_EQ(header->text(T::PRECUENTA_IMPRESA), "N");
    EXPECT_EQ(header->text(T::HORA), "12000000");
    // The screen shows 10.00 plus 1.60 of VAT with a decimal comma, whereas the record stores bare
    // digits.
    EXPECT_EQ(f.screen->c("lblTotal").caption, "11,60");
    EXPECT_EQ(f.screen->c("ListViewPedido").rowCount(), 1);
    EXPECT_EQ(f.screen->c("ListViewPedido").cell(1, 3), "PRODUCTO A");
}

// Each case trips one check and expects its exact message. The entry must come out unchanged so
// that the user can correct the code without giving the quantity again.
TEST(LineEntry, RefusalsShowTheirMessageAndKeepThePendingQuantity) {
    struct Case {
        const char* name;
        std::string fields, mesa, caja, usuario, empresa;
        const char* enter;
        std::vector<std::string> messages;
    };
    // Makes stock count on the product rows. It is needed by both the short-stock case and the
    // zero-price case.
    const std::string stock = R"({"EXISTENCIA-EN-PRODUCTOS": 1})";
    // The figures are chosen around the quantity of 5.000. Stock of 4.99 is just short.
    // 99999999999.00 fits a 13-digit price, but five of them need 14 digits; with a 10 % surcharge
    // the price alone already does not fit. The zero-price product has stock of 9, enough for 5,
    // so that the stock check passes and the price check is the one that refuses.
    const Case cases[] = {
        {"missing, from the panel", "", "{}", "{}", "{}", "{}", "0", {"Producto no existe o está desactivado!"}},
        {"deactivated, with Enter", R"("ESTADO": 1)", "{}", "{}", "{}", "{}", "1", {}},
        {"take-away only", R"("SOLO-PARA-LLEVAR": 1)", "{}", "{}", "{}", "{}", "0",
         {"Producto sólo es para mesas de llevar!"}},
        {"cashier", "", "{}", "{}", R"({"CAJERO": 1})", R"({"CAJERO-SOLO-LLEVAR": 1})", "0",
         {"Usuario cajero no puede cargar productos en mesas de no llevar!"}},
        {"other dining area", R"("AMBIENTE": "23    ")", "{}", "{}", "{}", "{}", "0",
         {"Producto no permitido en este ambiente!"}},
        {"stock short", R"("EXISTENCIA": "4.99")", "{}", R"({"CONTROLA-EXISTENCIA": 1})",
         R"({"CONTROL-EXISTENCIA": 1})", stock, "0", {"Producto no tiene existencia suficiente!"}},
        {"amount beyond its field", R"("PRECIO1": "99999999999.00")", "{}", "{}", "{}", "{}", "0",
         {"Monto excede el tamaño del campo!"}},
        {"surcharge beyond the price's field", R"("PRECIO1": "99999999999.00")", R"({"RECARGO": "10.00"})", "{}",
         "{}", "{}", "0", {"Monto excede el tamaño del campo!"}},
        {"zero price", R"("PRECIO1": "0", "EXISTENCIA": "9")", "{}", R"({"RECHAZA-PRECIO-CERO": 1})",
         R"({"CONTROL-EXISTENCIA": 1})", stock, "0", {"Producto con precio inválido!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFixture f(c.empresa, c.mesa, c.caja, c.usuario);
        // A case may name PRECIO1 again. The text then holds the key twice and the parser keeps
        // the later value, so the case's price must come after the default 3.00.
        const std::string fields = std::string(R"("PRECIO1": "3.00")") + (c.fields.empty() ? "" : ", " + c.fields);
        // This case is recognised by its name: changing the name in the table without changing it
        // here would load product A and the refusal would vanish.
        if (std::string(c.name) != "missing, from the panel")
            f.load(R"({"PRODUCTOS": [)" + product("A", fields) + "]}");
        // With the Enter mark set, the deactivated product is refused without a message; the
        // missing product, which has no mark, gets one.
        f.st.entry.cameWithEnter = std::string(c.enter) == "1";
        // Set to the value a completed run would clear. Together with the 5.000, which a completed
        // run would turn into 1.000, it shows that the refusal left the entry alone.
        f.st.entry.withoutService = true;
        EXPECT_EQ(f.add("A", "5.000"), c.messages);
        EXPECT_TRUE(f.lines().empty());
        EXPECT_EQ(f.st.entry.quantity, *Decimal::parse("5.000"));
        EXPECT_TRUE(f.st.entry.withoutService);
    }
}

// Stock equal to the quantity is enough, since 5.00 covers 5.000. The switch varied here is the
// cash box's; the session's other stock settings stay on throughout.
TEST(LineEntry, TheChecksPassWhenAnySwitchFreesTheProduct) {
    const std::string stock = R"({"EXISTENCIA-EN-PRODUCTOS": 1})";
    // Stock 5.00 takes 5.000; with the cash box not checking, 6.000 passes too.
    OrderFixture f(stock, "{}", R"({"CONTROLA-EXISTENCIA": 1})", R"({"CONTROL-EXISTENCIA": 1})");
    f.load(R"({"PRODUCTOS": [)" + product("A", R"("PRECIO1": "1.00", "EXISTENCIA": "5.00")") + "]}");
    EXPECT_TRUE(f.add("A", "5.000").empty());
    EXPECT_EQ(f.st.entry.quantity, *Decimal::parse("1.000"));
    // Changed in the live session between two adds, so the check has to read the switch on each
    // add and not keep an earlier answer.
    f.session.reg07Par.setNum(layout::CAJAS::CONTROLA_EXISTENCIA, 0);
    EXPECT_TRUE(f.add("A", "6.000").empty());
    EXPECT_EQ(f.lines().size(), 2u);
}

// A leads to B, B to C and C back to A, so one add gives three lines and stops when A comes round
// again. Without that stop the chain would go on without end.
TEST(LineEntry, AssociatedProductsFollowAndACycleStops) {
    OrderFixture f;
    // A is marked PESADO and added with 2.000: its weight must not pass to B, which is counted as
    // one piece.
    f.load(R"({"PRODUCTOS": [)" + product("A", R"("PRECIO1": "1.00", "PRODUCTO-ASOCIADO": "B", "PESADO": 1)") + "," +
           product("B", R"("PRECIO1": "2.00", "PRODUCTO-ASOCIADO": "C")") + "," +
           product("C", R"("PRECIO1": "3.00", "PRODUCTO-ASOCIADO": "A")") + "," +
           product("S", R"("PRECIO1": "3.00", "PRODUCTO-ASOCIADO": "S")") + "]}");
    EXPECT_TRUE(f.add("A", "2.000").empty());
    auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].trimmed(R::PRODUCTO), "A");
    EXPECT_EQ(lines[0].text(R::CANTIDAD), "00002000");
    EXPECT_EQ(lines[1].text(R::CANTIDAD), "00001000");   // after a weighed product: 1.000
    EXPECT_EQ(lines[2].trimmed(R::PRODUCTO), "C");
    EXPECT_EQ(f.st.entry.quantity, *Decimal::parse("1.000"));
    // The shortest cycle: S names itself as its associated product and must still give one line,
    // bringing the order from three lines to four.
    EXPECT_TRUE(f.add("S").empty());                       // its own code: one line
    EXPECT_EQ(f.lines().size(), 4u);
}

// The five slots cover different outcomes. X and the first Y become lines; OFF is deactivated, so
// it gives a message and is passed over; NONE is not in the catalogue, so it gives the same
// message and ends the list. The Y in the fifth slot is therefore not added, which is why there
// are two messages and three lines.
TEST(LineEntry, ComboComponents) {
    OrderFixture f;
    f.load(R"({"PRODUCTOS": [)" +
           product("K", R"("PRECIO1": "9.00", "COMBO-PRODUCTO-1": "X", "COMBO-CANTIDAD-1": "1",
                          "COMBO-PRODUCTO-2": "OFF", "COMBO-CANTIDAD-2": "1",
                          "COMBO-PRODUCTO-3": "Y", "COMBO-CANTIDAD-3": "2",
                          "COMBO-PRODUCTO-4": "NONE", "COMBO-PRODUCTO-5": "Y")") + "," +
           product("X", R"("PRECIO1": "4.00", "NUMERO-CONTORNOS": 0)") + "," +
           product("OFF", R"("ESTADO": 1)") + "," + product("Y", R"("TIPO-IVA": 4)") + "]}");
    EXPECT_EQ(f.add("K"), (std::vector<std::string>{"Producto del combo no existe!", "Producto del combo no existe!"}));
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);   // main, X, Y; OFF skipped, NONE ends the list
    EXPECT_EQ(lines[1].trimmed(R::PRODUCTO), "X");
    // X costs 4.00 by itself but nothing inside the combo, so the header's subtotal below stays at
    // the combo's own 9.00.
    EXPECT_EQ(lines[1].text(R::SUBTOTAL), "0000000000000");
    // One combo times a component quantity of 2 gives 2.000.
    EXPECT_EQ(lines[2].text(R::CANTIDAD), "00002000");
    EXPECT_EQ(lines[2].text(R::TASA_IVA), "0000000000000");
    EXPECT_EQ(f.header()->text(T::SUBTOTAL), "0000000000900");
    // The product area holds the combo again for the panel.
    EXPECT_EQ(f.st.entry.productos.trimmed(P::CODIGO), "K");
}

// The clock is not moved between the adds, so both lines ask for the key 12000000. The second must
// step on to 12000001 instead of failing as a duplicate or replacing the first.
TEST(LineEntry, TwoLinesInOneHundredthBothLand) {
    OrderFixture f;
    f.load(R"({"PRODUCTOS": [)" + product("A", R"("PRECIO1": "1.00")") + "]}");
    EXPECT_TRUE(f.add("A").empty());
    EXPECT_TRUE(f.add("A").empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text(R::HORA_RENGLON), "12000000");
    EXPECT_EQ(lines[1].text(R::HORA_RENGLON), "12000001");
    EXPECT_EQ(lines[1].text(R::RENGLON), "002");
}

// The entry product stamps its time in the description, and the exit product turns the time since
// the entry into its quantity. From 22:50 to 23:15 is 25 minutes, so the quantity is 25.000 and
// the subtotal 25 x 0.50 = 12.50.
TEST(LineEntry, TimeProductsWithTheFixedClock) {
    OrderFixture f;
    f.load(R"({"PRODUCTOS": [)" +
           product("900", R"("NOMBRE": "HORA ENTRADA", "HORA-ENTRADA-SALIDA": 1, "PRECIO1": "0.50")") + "," +
           product("901", R"("NOMBRE": "HORA SALIDA", "HORA-ENTRADA-SALIDA": 1, "PRECIO1": "0.50")") + "]}");
    f.clock.set(DateTime{2024, 3, 5, 22, 50, 10, 0});
    EXPECT_TRUE(f.add("900").empty());
    // The real gap is 24 minutes 55 seconds, yet 25 is expected: the quantity agrees with the two
    // times printed on the lines and is not cut down to whole elapsed minutes.
    f.clock.set(DateTime{2024, 3, 5, 23, 15, 5, 0});
    EXPECT_TRUE(f.add("901").empty());
    f.clock.set(DateTime{2024, 3, 5, 22, 50, 10, 50});   // the entry's very second
    EXPECT_TRUE(f.add("901").empty());
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].trimmed(R::DESCRIPCION), "HORA ENTRADA  22:50");
    EXPECT_EQ(lines[0].text(R::CANTIDAD), "00001000");
    EXPECT_EQ(lines[1].trimmed(R::DESCRIPCION), "HORA SALIDA   23:15");
    EXPECT_EQ(lines[1].text(R::CANTIDAD), "00025000");
    EXPECT_EQ(lines[1].text(R::SUBTOTAL), "0000000001250");
    EXPECT_EQ(lines[2].text(R::CANTIDAD), "00000000");     // not a whole day
}

// Each product opens a different dialog, and each answer has its own effect: a comment replaces
// the description, a level picks the price, and a declined quantity leaves the order without a
// line.
TEST(LineEntry, CommentPriceLevelAndQuantityDialogs) {
    OrderFixture f;
    f.load(R"({"PRODUCTOS": [)" +
           product("C", R"("NOMBRE": "COMENTARIO", "PRECIO1": "0")") + "," +
           product("L", R"("PRECIO1": "1.00", "PRECIO2": "2.00", "PRECIO2-IVA": "2.32", "ESCOGER-PRECIO": 1)") + "," +
           product("Q", R"("PRECIO1": "1.00", "PEDIR-CANTIDAD": 1)") + "]}");
    {
        using testing::StandIns;
        // The carriage return and the line feed each become one blank, hence the two blanks in the
        // expected text; the blank left by the final tab disappears when the field is trimmed.
        StandIns dialogs{{"FRMCOMENTARIO", StandIns::answering<CommentCall>(
                                               [](CommentCall::Answer& a) { a.comment = "SIN\r\nHIELO\t"; })},
                         {"FRMESCOGERPRECIO", StandIns::answering<PriceLevelCall>([](PriceLevelCall::Answer& a) { a.level = 2; })},
                         {"FRMCANTIDAD", StandIns::answering<QuantityCall>([](QuantityCall::Answer& a) { a.add = false; })}};
        EXPECT_TRUE(f.add("C").empty());
        EXPECT_TRUE(f.add("L").empty());
        EXPECT_EQ(f.st.entry.priceLevel, 1);          // the pick was for one line
        EXPECT_TRUE(f.add("Q").empty());                    // left without a quantity
    }
    const auto lines = f.lines();
    // Three adds but two lines: Q was declined in the quantity dialog, which counts as neither an
    // error nor a message.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].trimmed(R::DESCRIPCION), "SIN  HIELO");   // control characters blanked
    EXPECT_EQ(lines[1].text(R::NUMERO_PRECIO), "2");
    EXPECT_EQ(lines[1].text(R::PRECIO), "0000000000200");
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// A combo's main line, its components and the order header land together
// or not at all: a failure at any of their writes (the three lines, the
// order counter, the header) leaves the order without any of them.
TEST(LineEntry, AComboLandsWholeOrNotAtAll) {
    // Attempts 1 to 3 hit the combo's lines, 4 the order counter and 5 the header. At 6 the
    // failure lies beyond the last write, so the add must succeed, which also shows that the run
    // makes no sixth change. A new write in this path means new numbers here.
    for (int failAt = 1; failAt <= 6; ++failAt) {
        SCOPED_TRACE(failAt);
        ordertest::OrderFixture f;
        f.load(R"({"PRODUCTOS": [)" +
               product("K", R"("PRECIO1": "9.00", "COMBO-PRODUCTO-1": "X", "COMBO-CANTIDAD-1": "1",
                              "COMBO-PRODUCTO-2": "Y", "COMBO-CANTIDAD-2": "1")") + "," +
               product("X", "") + "," + product("Y", "") + "]}");
        FailingStore faulty(*f.store);
        faulty.failChange(failAt);
        // The product must be added through this Runtime, because the fixture's own works on the
        // plain store and would miss the planned failure. Session, clock and entry are still the
        // fixture's.
        Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
        f.st.entry.setProductCode("K");
        const auto shown = f.run([&] { seleccionarProducto(rt, *f.screen, f.st); });
        if (failAt <= 5) {
            ASSERT_EQ(shown.size(), 1u);
            // The message tells which write failed, so this mapping also fixes the order of the
            // writes: lines, then counter, then header.
            EXPECT_EQ(shown[0], failAt <= 3 ? "Problemas al agregar en pedidos renglones!"
                                : failAt == 4 ? "Problemas al actualizar consecutivos!"
                                              : "Problemas al agregar pedidos titulos!");
            EXPECT_TRUE(f.lines().empty());
            EXPECT_FALSE(f.header());
            // At attempt 5 the counter had already been advanced when the header failed. Finding
            // 41 again shows that it is rolled back with the lines and that no order number is
            // lost.
            EXPECT_EQ(f.read(layout::CONSECUTIVOS::def, "01")->num(layout::CONSECUTIVOS::CONTADOR_PEDIDOS).toInt(),
                      41);
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(f.lines().size(), 3u);
            EXPECT_EQ(f.header()->num(layout::PEDIDOS_T::SUBTOTAL), Decimal(900, 2));
        }
    }
}

} // namespace
} // namespace ludramek

namespace ludramek {
namespace {

// The disk switch comes before the fixture's store opens.
struct DiskFirst {
    test_support::DiskSwitch disk;
};
// Base classes are built in the order listed and destroyed in reverse, so the switch exists before
// the store opens and outlives it. Swapping the two bases would break that.
struct OrderOnADisk : DiskFirst, ordertest::OrderFixture {};

// A line added while the data folder's disk is full or read-only: the
// cashier hears which, whether the line's write or the commit met it, and
// the order stays as it was.
TEST(LineEntry, AFullOrReadOnlyDiskIsNamedAndNothingLands) {
    const struct {
        const char* name;
        test_support::Disk disk;          // from the line's write on
        // Damaged serves here as the marker for a write that succeeds, so these cases reach the
        // commit and the disk switch alone causes the failure.
        StoreFault writeFault;            // the line's write fails so (Damaged: it does not)
        std::string message;
    } cases[] = {
        {"full disk at the line's write", test_support::Disk::Normal, StoreFault::DiskFull,
         "Problemas con PEDIDOS-R: el disco está lleno! No se cambió nada."},
        {"full disk at the commit", test_support::Disk::Full, StoreFault::Damaged,
         "Problemas con la base de datos: el disco está lleno! No se cambió nada."},
        {"read-only folder at the commit", test_support::Disk::ReadOnly, StoreFault::Damaged,
         "Problemas con la base de datos: la carpeta de datos es de solo lectura! No se cambió nada."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderOnADisk f;
        f.load(R"({"PRODUCTOS": [)" + product("A", R"("PRECIO1": "9.00")") + "]}");
        FailingStore faulty(*f.store);
        if (c.writeFault != StoreFault::Damaged) faulty.failChange(1, fs_status::PERMANENT_ERROR, c.writeFault);
        Runtime rt(f.host, faulty, f.session, f.clock, f.paths, f.commands);
        f.st.entry.setProductCode("A");
        // Set after the catalogue is loaded, which needs a working disk, and put back right after
        // the run so that the checks below can read the store.
        f.disk.set(c.disk);
        const auto shown = f.run([&] { seleccionarProducto(rt, *f.screen, f.st); });
        f.disk.set(test_support::Disk::Normal);
        // The message names PEDIDOS-R when the line's write fails and the database as a whole when
        // the commit does. Comparing the whole list also rules out a second message.
        EXPECT_EQ(shown, std::vector<std::string>{c.message});
        EXPECT_TRUE(f.lines().empty());
        EXPECT_FALSE(f.header());
    }
}

} // namespace
} // namespace ludramek
