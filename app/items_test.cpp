// The item bindings: the text each kind of member gives and takes for its
// shared item, what they refuse (only what does not fit the item, and a code
// the member cannot hold), and the fields of a record area.
#include "app/item_builders.h"
#include "data/layouts/mesas.h"
#include "data/text1252.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace ludramek;

namespace {

struct Where {
    Shared<Item<20>> code;
    Shared<Record> table{layout::MESAS::def};
};

enum class Mode { None, Annul, Reprint };

struct Owner {
    Shared<Item<5>> name;
    Shared<int> count = 0;
    Shared<Decimal> amount{0, 2};
    Shared<bool> yes = false;
    Shared<bool> batch = false;
    Shared<Mode> mode = Mode::None;
    Shared<Mode> strict = Mode::None;
    Where where;
};

const SharedItem kName = textItem("NOMBRE", 5, "a name");
const SharedItem kCount = numberItem("CUENTA", 3, 0, "a count");
const SharedItem kAmount = numberItem("MONTO", 13, 2, "an amount");
const SharedItem kYes = textItem("SI-NO", 4, "a flag");
const SharedItem kBatch = textItem("LOTE", 20, "a batch");
const SharedItem kMode = textItem("MODO", 20, "a mode");
const SharedItem kStrict = textItem("ESTRICTO", 20, "a mode its member refuses beyond its codes");
const SharedItem kTable = textItem("MESA", 20, "a table");
const SharedItem kRecord = areaItem("REG-MESA", layout::MESAS::def, "a table's record");

const std::vector<ItemBinding>& bindings() {
    static const std::vector<ItemBinding> all = {
        text(kName, &Owner::name),
        count(kCount, &Owner::count),
        number(kAmount, &Owner::amount),
        flag(kYes, &Owner::yes, "SI", "NO"),
        flag(kBatch, &Owner::batch, "CIERRE DE CAJA", ""),
        code(kMode, &Owner::mode, {{Mode::Annul, "ANULAR"}, {Mode::Reprint, "REIMPRIMIR"}, {Mode::None, ""}},
             std::optional(Mode::None)),
        code(kStrict, &Owner::strict, {{Mode::Annul, "ANULAR"}, {Mode::Reprint, "REIMPRIMIR"}}),
        text(kTable, member(&Owner::where, &Where::code)),
        area(kRecord, member(&Owner::where, &Where::table)),
    };
    return all;
}

const ItemBinding& binding(std::string_view name) {
    for (const ItemBinding& b : bindings())
        if (b.name() == name) return b;
    throw std::logic_error("no binding");
}

// Every value that fits the item is taken; a flag is set by its text alone,
// a code with a value for the rest takes any other text as that value.
TEST(ItemBindings, TakeEveryValueThatFitsAndGiveItBack) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // name, value set, value read back
        {"NOMBRE", "SI", "SI   "},
        {"CUENTA", "12", "12"},
        {"CUENTA", "007", "7"},
        {"MONTO", "150.5", "150.50"},
        {"SI-NO", "SI", "SI"},
        {"SI-NO", "NO  ", "NO"},
        {"SI-NO", "si", "NO"},
        {"LOTE", "CIERRE DE CAJA      ", "CIERRE DE CAJA"},
        {"LOTE", "CIERRE", ""},
        {"MODO", "REIMPRIMIR", "REIMPRIMIR"},
        {"MODO", "BORRAR", ""},
        {"MODO", "", ""},
        {"MESA", "S01", "S01                 "},
    };
    for (const auto& [name, value, back] : cases) {
        Owner o;
        o.yes = o.batch = true;
        o.mode = Mode::Annul;
        const ItemBinding& b = binding(name);
        EXPECT_FALSE(b.set(&o, value)) << name << " " << value;
        EXPECT_EQ(b.get(&o), back) << name << " " << value;
    }
    Owner o;
    binding("SI-NO").set(&o, "SI");
    binding("MODO").set(&o, "ANULAR");
    binding("MESA").set(&o, "B08");
    EXPECT_TRUE(o.yes.get());
    EXPECT_EQ(o.mode.get(), Mode::Annul);
    EXPECT_EQ(o.where.code, "B08");
    EXPECT_TRUE(binding("MONTO").item->numeric() && binding("CUENTA").item->numeric() &&
                !binding("SI-NO").item->numeric());
}

TEST(ItemBindings, RefuseWhatDoesNotFitTheItemAndChangeNothing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"NOMBRE", "DEMASIADO", "longer than 5 characters"},
        {"CUENTA", "-1", "up to 3 digits without sign"},
        {"CUENTA", "1234", "up to 3 digits without sign"},
        {"MONTO", "1.005", "11 digits and 2 decimals"},
        {"SI-NO", "SI NO", "longer than 4 characters"},
        {"ESTRICTO", "BORRAR", "expects \"ANULAR\" or \"REIMPRIMIR\""},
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

// A member that cannot hold its item is a programming error, told when the
// binding is made.
TEST(ItemBindings, AMemberOfAnotherSizeOrKindIsRefusedWhenBound) {
    const SharedItem wider = textItem("ANCHO", 6, "six characters");
    const SharedItem decimals = numberItem("DECIMALES", 5, 2, "an amount");
    const SharedItem narrow = textItem("ESTRECHO", 1, "one character");
    EXPECT_THROW(text(wider, &Owner::name), std::logic_error);
    EXPECT_THROW(count(decimals, &Owner::count), std::logic_error);
    EXPECT_THROW(number(kName, &Owner::amount), std::logic_error);
    EXPECT_THROW(flag(narrow, &Owner::yes, "SI", "NO"), std::logic_error);
    EXPECT_THROW(area(kName, member(&Owner::where, &Where::table)), std::logic_error);
    EXPECT_THROW(text("NADA-DECLARADO", &Owner::name), std::logic_error);
}

TEST(ItemBindings, ARecordAreaIsItsBytesAndItsFieldsByItsLayout) {
    Owner o;
    const ItemBinding& b = binding("REG-MESA");
    ASSERT_EQ(b.item->layout, &layout::MESAS::def);
    Record& table = b.record(&o);
    EXPECT_FALSE(setFieldValue(table, layout::MESAS::PIDE_MESONERO, "1"));
    EXPECT_TRUE(setFieldValue(table, layout::MESAS::PIDE_MESONERO, "12"));
    EXPECT_EQ(fieldValue(table, layout::MESAS::PIDE_MESONERO), "1");
    EXPECT_EQ(o.where.table->sw(layout::MESAS::PIDE_MESONERO), 1);
    EXPECT_EQ(b.get(&o), std::string(o.where.table->bytes()));
    EXPECT_TRUE(b.set(&o, std::string(o.where.table->bytes().size() + 1, ' ')));
}

// One value per item: members attached to a cell read and write it, each
// seeing the other's writes at once, even a write of what it held before;
// detached, a member keeps what it read last and no longer moves the value.
TEST(ItemBindings, MembersAttachedToOneCellAreOneValue) {
    SharedValues values;
    Owner first, second;
    for (const char* name : {"SI-NO", "MESA", "REG-MESA", "MODO", "MONTO"}) {
        binding(name).attach(&first, values.cell(*binding(name).item));
        binding(name).attach(&second, values.cell(*binding(name).item));
    }
    first.yes = true;
    EXPECT_TRUE(second.yes.get());
    EXPECT_EQ(values.get(kYes), "SI  ");
    second.yes = false;
    first.yes = first.yes.get();   // what it held before: still a write
    EXPECT_EQ(values.get(kYes), "NO  ");
    values.put(kYes, "SI");
    EXPECT_TRUE(first.yes.get());
    first.where.code = "B08";
    EXPECT_EQ(second.where.code, "B08");
    EXPECT_EQ(std::string(second.where.code.view()).size(), 20u);
    second.where.table->setText(layout::MESAS::CODIGO, "B08");
    EXPECT_EQ(first.where.table->trimmed(layout::MESAS::CODIGO), "B08");
    values.put(kMode, "BORRAR");   // what the member's codes do not know: its value for the rest
    EXPECT_EQ(first.mode.get(), Mode::None);
    first.amount += Decimal(150, 0);
    EXPECT_EQ(values.get(kAmount), "150.00");
    // A copy is a value of its own.
    Owner copy = first;
    copy.where.code = "C01";
    EXPECT_EQ(values.get(kTable), padRight("B08", 20));
    // Detached, a member keeps its value; the cell goes on without it.
    binding("MESA").detach(&second);
    EXPECT_EQ(binding("MESA").attachedTo(&second), nullptr);
    values.put(kTable, "Z99");
    EXPECT_EQ(second.where.code, "B08");
    second.where.code = "Y01";
    EXPECT_EQ(first.where.code, "Z99");
}

} // namespace
