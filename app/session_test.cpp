#include "app/session.h"

#include "app/calls/all_calls.h"
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "data/layouts/cajas.h"

#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

using namespace ludramek;

TEST(Session, StartsSafeToUseBeforeTheStartFormFillsIt) {
    Session s;
    const std::pair<const Record*, size_t> records[] = {
        {&s.regEmpPar, 3422}, {&s.regUsrPar, 643}, {&s.reg07Par, 1209}, {&s.regIvaPar, 537}};
    for (const auto& [rec, length] : records) EXPECT_EQ(rec->bytes().size(), length) << rec->def().name;
    EXPECT_EQ(s.reg07Par.text(layout::CAJAS::IMPRESORA), "000");   // numeric fields are zero digits
    EXPECT_EQ(s.fechaSistema.view(), "00000000");
    EXPECT_TRUE(s.campo.blank());
    EXPECT_EQ(s.campo.view().size(), 80u);
    EXPECT_EQ(s.tamanoCampo, 1);
    EXPECT_TRUE(s.referencia07.blank());
    EXPECT_TRUE(s.ivaDecreto2602.isZero());
}

TEST(SessionItem, HoldsExactlyItsSizeBlankPadded) {
    Item<5> item;
    item = "SI";
    EXPECT_EQ(item.view(), "SI   ");
    EXPECT_TRUE(item == "SI");
    item = "DEMASIADO";
    EXPECT_EQ(item.view(), "DEMAS");
}

// The items by name: what a script reads and presets, in the context or
// on a call's request (the preset of the next call), its answer (the last
// answer) or both (an in-out item reads back what was set).
TEST(SessionItems, ReadAndPresetEveryKindByItsName) {
    Session s;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // name, value set, value read back
        {"DOCUMENTO-A-CANCELAR", "0100000001", "0100000001"},
        {"autorizacion", "SI", "SI"},
        {"MESA-LECTURA", "S01", "S01                 "},
        {"TAMANO-CAMPO", "12", "12"},
        {"MONTO-VUELTO-LEC", "150.5", "150.50"},
        {"CANTIDAD-DEFECTO", "2.5", "2.500"},
        {"REG-USR-PAR.NOMBRE", "MARÍA", "MARÍA                         "},
        {"REG-08-PAR.PIDE-MESONERO", "1", "1"},
        {"REG-EMP-PAR.BLOQUEO-MESAS", "1", "1"},
    };
    for (const auto& [name, value, back] : cases) {
        const auto item = SessionItem::find(name);
        ASSERT_TRUE(item) << name;
        EXPECT_FALSE(item->set(s, utf8ToCp1252(value))) << name;
        EXPECT_EQ(cp1252ToUtf8(item->get(s)), back) << name;
    }
    EXPECT_TRUE(s.calls.lastAnswer<AuthorizationCall>().granted);
    const OrderCall::Request& order = s.calls.preset<OrderCall>();
    EXPECT_TRUE(order.table.code == "S01");
    EXPECT_EQ(order.table.table.sw(layout::MESAS::PIDE_MESONERO), 1);
    EXPECT_EQ(s.calls.lastAnswer<PaymentCall>().change, money(15050));
    EXPECT_EQ(s.calls.preset<QuantityCall>().quantity, Decimal(2500, 3));
    EXPECT_EQ(s.tamanoCampo, 12);
    EXPECT_TRUE(SessionItem::find("MONTO-VUELTO-LEC")->numeric());
    EXPECT_FALSE(SessionItem::find("MESA-LECTURA")->numeric());
    // A record area is its bytes.
    EXPECT_EQ(SessionItem::find("REG-08-PAR")->get(s), std::string(order.table.table.bytes()));
}

TEST(SessionItems, RefuseWhatDoesNotFitAndChangeNothing) {
    Session s;
    ASSERT_FALSE(SessionItem::find("MESA-LECTURA")->set(s, "S01"));
    const std::pair<const char*, const char*> cases[] = {
        {"MESA-LECTURA", "UNA MESA DE NOMBRE MUY LARGO"},
        {"TAMANO-CAMPO", "-1"},
        {"TAMANO-CAMPO", "doce"},
        {"MONTO-VUELTO-LEC", "1.005"},
        {"MONTO-VUELTO-LEC", "-3"},
        {"MONTO-VUELTO-LEC", "123456789012"},
        {"CANTIDAD-DEFECTO", "123456"},
        {"IVA-DECRETO-2602", "100"},
        {"REG-08-PAR.PIDE-MESONERO", "12"},
        {"REG-USR-PAR.NOMBRE", "UN NOMBRE DE USUARIO DEMASIADO LARGO"},
    };
    for (const auto& [name, value] : cases) {
        const auto item = SessionItem::find(name);
        ASSERT_TRUE(item) << name;
        const std::string was = item->get(s);
        EXPECT_TRUE(item->set(s, value)) << name << " " << value;
        EXPECT_EQ(item->get(s), was) << name;
    }
    for (const char* unknown : {"MESA-LECTURAS", "REG-08-PAR.NADA", "MESA-LECTURA.CODIGO", ""})
        EXPECT_FALSE(SessionItem::find(unknown)) << unknown;
}

TEST(SessionItems, EveryNameIsFoundAndAccessKeysAreShownMasked) {
    std::set<std::string> seen;
    for (const std::string& name : SessionItem::names()) {
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_TRUE(SessionItem::find(name)) << name;
    }
    Session s;
    s.regUsrPar.setText(layout::USUARIOS::CLAVE, "1111");
    s.regUsrPar.setText(layout::USUARIOS::NOMBRE, "MARIA");
    const auto key = SessionItem::find("REG-USR-PAR.CLAVE");
    const auto rights = SessionItem::find("REG-USR-PAR.CLAVE-PERMISOS");
    const auto user = SessionItem::find("REG-USR-PAR");
    const auto name = SessionItem::find("REG-USR-PAR.NOMBRE");
    ASSERT_TRUE(key && rights && user && name);
    EXPECT_TRUE(key->secret() && rights->secret() && user->secret());
    EXPECT_FALSE(name->secret());
    EXPECT_FALSE(SessionItem::find("REG-08-PAR")->secret());
    EXPECT_EQ(key->shown(key->get(s)), "****");
    const std::string record = user->shown(user->get(s));
    EXPECT_EQ(record.find("1111"), std::string::npos);
    EXPECT_EQ(record.substr(1, 12), std::string(12, '*'));
    EXPECT_EQ(record.substr(13, 5), "MARIA");
    EXPECT_EQ(name->shown("MARIA"), "MARIA");
}

// Each name is declared once: in the context or on one call kind (on its
// request, its answer, or both as one in-out item), with what it means.
TEST(ItemNames, EachNameIsDeclaredOnce) {
    std::map<std::string, std::vector<std::string>> declaredBy;
    auto declare = [&](const ItemBinding& b, std::string_view owner) {
        EXPECT_FALSE(b.meaning.empty()) << b.name << " on " << owner;
        EXPECT_EQ(upper1252(b.name), std::string(b.name)) << b.name << " is not in capitals";
        auto& owners = declaredBy[std::string(b.name)];
        if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.emplace_back(owner);
    };
    for (const ItemBinding& b : contextItems()) declare(b, "the context");
    for (const CallKind* k : allCallKinds()) {
        for (const ItemBinding& b : k->requestItems) declare(b, k->name);
        for (const ItemBinding& b : k->answerItems) declare(b, k->name);
    }
    for (const auto& [name, owners] : declaredBy)
        EXPECT_EQ(owners.size(), 1u) << name << " is declared by " << ::testing::PrintToString(owners);
}
