// The item bindings: the text each kind of value gives and takes, what it
// refuses, and the fields of a record area.
#include "app/item_builders.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace ludramek;

namespace {

struct Where {
    Item<20> code;
    Record table{layout::MESAS::def};
};

enum class Mode { None, Annul, Reprint };

struct Owner {
    Item<5> name;
    int count = 0;
    Decimal amount{0, 2};
    bool yes = false;
    bool batch = false;
    Mode mode = Mode::None;
    Where where;
};

const std::vector<ItemBinding>& bindings() {
    static const std::vector<ItemBinding> all = {
        text("NOMBRE", &Owner::name, ""),
        count("CUENTA", &Owner::count, ""),
        number("MONTO", &Owner::amount, 13, 2, ""),
        flag("SI-NO", &Owner::yes, "SI", "NO", ""),
        flag("LOTE", &Owner::batch, "CIERRE DE CAJA", "", ""),
        code("MODO", &Owner::mode, {{Mode::Annul, "ANULAR"}, {Mode::Reprint, "REIMPRIMIR"}, {Mode::None, ""}}, ""),
        text("MESA", member(&Owner::where, &Where::code), ""),
        area("REG-MESA", member(&Owner::where, &Where::table), layout::MESAS::def, ""),
    };
    return all;
}

const ItemBinding& binding(std::string_view name) {
    for (const ItemBinding& b : bindings())
        if (b.name == name) return b;
    throw std::logic_error("no binding");
}

TEST(ItemBindings, GiveBackWhatTheyTakeInTheItemsText) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // name, value set, value read back
        {"NOMBRE", "SI", "SI   "},
        {"CUENTA", "12", "12"},
        {"MONTO", "150.5", "150.50"},
        {"SI-NO", "SI", "SI"},
        {"SI-NO", "NO  ", "NO"},
        {"LOTE", "CIERRE DE CAJA      ", "CIERRE DE CAJA"},
        {"LOTE", "", ""},
        {"MODO", "REIMPRIMIR", "REIMPRIMIR"},
        {"MODO", "", ""},
        {"MESA", "S01", "S01                 "},
    };
    for (const auto& [name, value, back] : cases) {
        Owner o;
        const ItemBinding& b = binding(name);
        EXPECT_FALSE(b.set(&o, value)) << name << " " << value;
        EXPECT_EQ(b.get(&o), back) << name;
    }
    Owner o;
    binding("SI-NO").set(&o, "SI");
    binding("MODO").set(&o, "ANULAR");
    binding("MESA").set(&o, "B08");
    EXPECT_TRUE(o.yes);
    EXPECT_EQ(o.mode, Mode::Annul);
    EXPECT_EQ(o.where.code, "B08");
    EXPECT_TRUE(binding("MONTO").numeric && binding("CUENTA").numeric && !binding("SI-NO").numeric);
}

TEST(ItemBindings, RefuseWhatIsNotTheirsAndChangeNothing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"NOMBRE", "DEMASIADO", "longer than 5 characters"},
        {"CUENTA", "-1", "up to 9 digits without sign"},
        {"MONTO", "1.005", "11 digits and 2 decimals"},
        {"SI-NO", "si", "expects \"SI\" or \"NO\""},
        {"LOTE", "CIERRE", "expects \"CIERRE DE CAJA\" or \"\""},
        {"MODO", "BORRAR", "expects \"ANULAR\", \"REIMPRIMIR\" or \"\""},
    };
    for (const auto& [name, value, reason] : cases) {
        Owner o;
        const ItemBinding& b = binding(name);
        const std::string was = b.get(&o);
        const auto refused = b.set(&o, value);
        ASSERT_TRUE(refused) << name << " " << value;
        EXPECT_NE(refused->find(reason), std::string::npos) << *refused;
        EXPECT_EQ(b.get(&o), was) << name;
    }
}

TEST(ItemBindings, ARecordAreaIsItsBytesAndItsFieldsByItsLayout) {
    Owner o;
    const ItemBinding& b = binding("REG-MESA");
    ASSERT_EQ(b.layout, &layout::MESAS::def);
    EXPECT_FALSE(setFieldValue(b, layout::MESAS::PIDE_MESONERO, &o, "1"));
    EXPECT_TRUE(setFieldValue(b, layout::MESAS::PIDE_MESONERO, &o, "12"));
    EXPECT_EQ(fieldValue(b, layout::MESAS::PIDE_MESONERO, &o), "1");
    EXPECT_EQ(o.where.table.sw(layout::MESAS::PIDE_MESONERO), 1);
    EXPECT_EQ(b.get(&o), std::string(o.where.table.bytes()));
    EXPECT_TRUE(b.set(&o, std::string(o.where.table.bytes().size() + 1, ' ')));
}

} // namespace
