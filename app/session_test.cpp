#include "app/session.h"

#include "data/layouts/mesas.h"
#include "data/layouts/usuarios.h"
#include "data/text1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

using namespace ludramek;

TEST(Session, StartsSafeToUseBeforeTheStartFormFillsIt) {
    Session s;
    const std::pair<const Record*, size_t> records[] = {
        {&s.regEmpPar, 3422}, {&s.regUsrPar, 643}, {&s.reg07Par, 1209}, {&s.reg08Par, 575},
        {&s.regIvaPar, 537}, {&s.impresoras, 2115}, {&s.clientes, 1056}};
    for (const auto& [rec, length] : records) EXPECT_EQ(rec->bytes().size(), length) << rec->def().name;
    EXPECT_EQ(s.reg08Par.sw(layout::MESAS::PARA_LLEVAR), 0);
    EXPECT_EQ(s.reg08Par.text(layout::MESAS::PARA_LLEVAR), "0");   // numeric fields are zero digits
    EXPECT_EQ(s.fechaSistema.view(), "00000000");
    EXPECT_EQ(s.cajaLectura.view(), "00");
    EXPECT_TRUE(s.campo.blank());
    EXPECT_EQ(s.campo.view().size(), 80u);
    EXPECT_EQ(s.tamanoCampo, 1);
    EXPECT_TRUE(s.mesaLectura.blank());
    EXPECT_TRUE(s.montoVueltoLec.isZero());
}

TEST(SessionItem, HoldsExactlyItsSizeBlankPadded) {
    Item<5> item;
    item = "SI";
    EXPECT_EQ(item.view(), "SI   ");
    EXPECT_TRUE(item == "SI");
    item = "DEMASIADO";
    EXPECT_EQ(item.view(), "DEMAS");
}

// The items by name: what a script reads and presets.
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
    EXPECT_TRUE(s.autorizacion == "SI");
    EXPECT_EQ(s.reg08Par.sw(layout::MESAS::PIDE_MESONERO), 1);
    EXPECT_EQ(s.montoVueltoLec, money(15050));
    EXPECT_TRUE(SessionItem::find("MONTO-VUELTO-LEC")->numeric());
    EXPECT_FALSE(SessionItem::find("MESA-LECTURA")->numeric());
    // A record area is its bytes.
    EXPECT_EQ(SessionItem::find("REG-08-PAR")->get(s), std::string(s.reg08Par.bytes()));
}

TEST(SessionItems, RefuseWhatDoesNotFitAndChangeNothing) {
    Session s;
    s.mesaLectura = "S01";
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

// The table of who writes and reads the items describes every item a script
// may name, once, and names no script item that does not exist (a member
// scripts cannot name goes by its member name, in lower case).
TEST(SessionItems, TheUseTableDescribesExactlyTheScriptItems) {
    std::set<std::string> described;
    for (const SessionItemUse& use : kSessionItems) {
        const std::string name(use.name);
        EXPECT_TRUE(described.insert(name).second) << name << " has two rows";
        EXPECT_FALSE(use.meaning.empty()) << name;
        const bool memberName = std::any_of(name.begin(), name.end(), [](char c) { return std::islower(c); });
        EXPECT_EQ(SessionItem::find(name).has_value(), !memberName)
            << name << (memberName ? " is a script item: its row takes its script name" : " is no script item");
    }
    for (const std::string& name : SessionItem::names())
        EXPECT_TRUE(described.count(name)) << name << " has no row in kSessionItems";
}
