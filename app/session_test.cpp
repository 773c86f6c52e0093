#include "app/session.h"

#include "app/calls/all_calls.h"
#include "app/calls/common.h"
#include "app/calls/lines.h"
#include "app/calls/orders.h"
#include "app/calls/payment.h"
#include "app/item_builders.h"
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
// on a call's request (the preset of the next call; an in-out item is its
// last answer too, so it reads back what was set).
TEST(SessionItems, ReadAndPresetEveryKindByItsName) {
    Session s;
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // name, value set, value read back
        {"DOCUMENTO-A-CANCELAR", "0100000001", "0100000001"},
        {"MESA-LECTURA", "S01", "S01                 "},
        {"TAMANO-CAMPO", "12", "12"},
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
    const OrderCall::Request& order = s.calls.preset<OrderCall>();
    EXPECT_TRUE(order.table.code == "S01");
    EXPECT_EQ(order.table.table.sw(layout::MESAS::PIDE_MESONERO), 1);
    EXPECT_EQ(s.calls.preset<QuantityCall>().quantity, Decimal(2500, 3));
    EXPECT_EQ(s.tamanoCampo, 12);
    EXPECT_TRUE(SessionItem::find("MONTO-VUELTO-LEC")->numeric());
    EXPECT_FALSE(SessionItem::find("MESA-LECTURA")->numeric());
    // A record area is its bytes.
    EXPECT_EQ(SessionItem::find("REG-08-PAR")->get(s), std::string(order.table.table.bytes()));
}

// An item only answered is read from the last answer; no form opened by
// name reads it, so setting it is refused, naming who answers it.
TEST(SessionItems, AnAnswerIsReadNeverSet) {
    Session s;
    const auto granted = SessionItem::find("AUTORIZACION");
    ASSERT_TRUE(granted);
    EXPECT_FALSE(granted->settable());
    EXPECT_EQ(granted->answeredBy(), "FRMAUTORIZACION");
    const auto refused = granted->set(s, "SI");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("FRMAUTORIZACION"), std::string::npos) << *refused;
    EXPECT_EQ(granted->get(s), "NO");
    static_cast<Slot<AuthorizationCall>&>(s.calls.lastSlot(AuthorizationCall::kind())).answer_.granted = true;
    EXPECT_EQ(granted->get(s), "SI");
}

namespace {

// Two kinds that read one shared item with codes of their own, and a third
// that answers it.
struct Ticket {
    enum class Source { Order, Invoice };
    struct Request { Source source = Source::Order; Item<4> table; };
    struct Answer {};
    static const CallKind& kind() {
        static const CallKind k = declareCall<Ticket>(
            "Ticket", {.request = {code("TIPO", &Request::source, {{Source::Order, "2"}, {Source::Invoice, "3"}}, "what"),
                                   text("MESA", &Request::table, "the table")}});
        return k;
    }
};
struct Document {
    enum class Format { Own, Nine };
    struct Request { Format format = Format::Own; Item<4> table; };
    struct Answer {};
    static const CallKind& kind() {
        static const CallKind k = declareCall<Document>(
            "Document", {.request = {code("TIPO", &Request::format, {{Format::Own, "1"}, {Format::Nine, "9"}}, "how"),
                                     text("MESA", &Request::table, "the table")}});
        return k;
    }
};
struct Chooser {
    struct Request {};
    struct Answer { Item<4> table; };
    static const CallKind& kind() {
        static const CallKind k =
            declareCall<Chooser>("Chooser", {.answer = {text("MESA", &Answer::table, "the table chosen")}});
        return k;
    }
};

} // namespace

// One name read by several forms is one shared item: setting it presets
// every kind that reads it, a kind whose codes do not take the value keeps
// its own, and reading it gives the newest value written.
TEST(SessionItems, ANameSeveralFormsReadPresetsEachOfThem) {
    Session s;
    const std::vector<const CallKind*> kinds = {&Ticket::kind(), &Document::kind(), &Chooser::kind()};
    const auto table = SessionItem::find("MESA", kinds);
    const auto source = SessionItem::find("TIPO", kinds);
    ASSERT_TRUE(table && source);
    EXPECT_FALSE(table->set(s, "S01"));
    EXPECT_TRUE(s.calls.presetRequest<Ticket>().table == "S01");
    EXPECT_TRUE(s.calls.presetRequest<Document>().table == "S01");
    EXPECT_EQ(table->get(s), "S01 ");

    EXPECT_FALSE(source->set(s, "9"));
    EXPECT_FALSE(source->set(s, "3"));
    EXPECT_EQ(s.calls.presetRequest<Ticket>().source, Ticket::Source::Invoice);
    EXPECT_EQ(s.calls.presetRequest<Document>().format, Document::Format::Nine);   // "3" is none of its codes
    EXPECT_EQ(source->get(s), "3");
    const auto refused = source->set(s, "7");
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "expects \"2\" or \"3\"; expects \"1\" or \"9\"");
    EXPECT_EQ(source->get(s), "3");

    // An answer written after the presets is the newest.
    static_cast<Slot<Chooser>&>(s.calls.lastSlot(Chooser::kind())).answer_.table = "M07";
    EXPECT_EQ(table->get(s), "M07 ");
    EXPECT_FALSE(table->set(s, "S02"));
    EXPECT_EQ(table->get(s), "S02 ");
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

// Each kind declares a name once (on its request, its answer, or both as
// one in-out item), with what it means; a name several declare holds the
// same kind of value everywhere, so that it reads and compares alike.
TEST(ItemNames, EachKindDeclaresANameOnceAndEveryDeclarationAgrees) {
    std::map<std::string, const ItemBinding*> first;
    auto agrees = [&](const ItemBinding& b, std::string_view owner) {
        EXPECT_FALSE(b.meaning.empty()) << b.name << " on " << owner;
        EXPECT_EQ(upper1252(b.name), std::string(b.name)) << b.name << " is not in capitals";
        const auto [at, isNew] = first.emplace(std::string(b.name), &b);
        if (isNew) return;
        EXPECT_EQ(at->second->numeric, b.numeric) << b.name << " on " << owner;
        EXPECT_EQ(at->second->layout, b.layout) << b.name << " on " << owner;
    };
    for (const ItemBinding& b : contextItems()) agrees(b, "the context");
    for (const CallKind* k : allCallKinds())
        for (const auto* side : {&k->requestItems, &k->answerItems}) {
            std::set<std::string_view> names;
            for (const ItemBinding& b : *side) {
                EXPECT_TRUE(names.insert(b.name).second) << b.name << " twice on " << k->name;
                agrees(b, k->name);
            }
        }
}
