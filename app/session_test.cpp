#include "app/session.h"

#include "app/calls/all_calls.h"
#include "app/calls/common.h"
#include "app/calls/documents.h"
#include "app/calls/fiscal.h"
#include "app/calls/kitchen.h"
#include "app/calls/lines.h"
#include "app/calls/orders.h"
#include "app/calls/tables.h"
#include "app/form_object.h"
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

namespace {

// Attaches the items of `slot` as a form of its kind opened by `opened`
// does (a form with no items of its own).
void attachSlot(Session& s, CallSlot& slot, OpenedBy opened) {
    Form plain{FormDef{}};
    boundItems(s, plain, &slot, opened);
}

} // namespace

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

// A view of a text item's value stays valid and reads what each later
// write wrote, the same value again or another: the session's own values
// and the context's (AddressSanitizer catches a view into bytes a write
// freed; a view that kept the old bytes reads them).
TEST(SessionItems, AViewOfATextItemReadsEveryLaterWrite) {
    const std::pair<const char*, const char*> cases[] = {
        {"MESA-LECTURA", "MESA DE LA TERRAZA 1"},
        {"PRODUCTO-COMENTARIO", "SIN HIELO Y SIN AZUCAR, CON LIMON APARTE"},
        {"USUARIO-QUE-AUTORIZA", "CARMEN PEREZ, SUPERVISORA"},
        {"REFERENCIA-07", "0100000042"},
    };
    for (const auto& [name, value] : cases) {
        Session s;
        const SharedItem& item = *sharedItem(name);
        ValueCell& cell = s.cell(item);
        cell.write(value);
        const std::string_view view = cell.text();
        cell.write(value);
        EXPECT_EQ(view, item.held(value)) << name;
        cell.write("OTRA");
        EXPECT_EQ(view, item.held("OTRA")) << name;
    }
}

// The items by name: what a script reads and sets, in the context or as the
// session's value, and what a form opened by name then takes.
TEST(SessionItems, ReadAndSetEveryItemByItsNameAndFormsOpenedByNameTakeThem) {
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
    Slot<OrderCall> order;
    attachSlot(s, order, OpenedBy::Name);
    EXPECT_TRUE(order.request_.table.code == "S01");
    EXPECT_EQ(order.request_.table.table->sw(layout::MESAS::PIDE_MESONERO), 1);
    Slot<QuantityCall> quantity;
    attachSlot(s, quantity, OpenedBy::Name);
    EXPECT_EQ(quantity.request_.quantity.get(), Decimal(2500, 3));
    EXPECT_EQ(s.tamanoCampo, 12);
    EXPECT_TRUE(SessionItem::find("MONTO-VUELTO-LEC")->numeric());
    EXPECT_FALSE(SessionItem::find("MESA-LECTURA")->numeric());
    // A record area is its bytes.
    EXPECT_EQ(SessionItem::find("REG-08-PAR")->get(s), std::string(order.request_.table.table->bytes()));
}

// An item only answered is read as the last answer; no form opened by name
// reads it, so setting it is refused, naming who answers it.
TEST(SessionItems, AnAnswerIsReadNeverSet) {
    Session s;
    const auto ready = SessionItem::find("RESPUESTA-FISCAL");
    ASSERT_TRUE(ready);
    EXPECT_FALSE(ready->settable());
    EXPECT_EQ(ready->answeredBy(), "FRMSTATUSFISCAL");
    const auto refused = ready->set(s, "1");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("FRMSTATUSFISCAL"), std::string::npos) << *refused;
    EXPECT_EQ(ready->get(s), " ");
    Slot<StatusCheckCall> call;
    attachSlot(s, call, OpenedBy::Call);
    call.answer_.ready = true;
    EXPECT_EQ(ready->get(s), "1");
}

// TIPO-FACTURA is one value that the kitchen tickets and the document forms
// both read, each as its own codes say: to the tickets "3" is the invoice and
// anything else the order; to the documents "9", "P" and "N" name a format
// and anything else the document's own. Nothing that fits is refused.
TEST(SessionItems, ANameSeveralFormsReadIsOneValueEachReadsItsWay) {
    using Kitchen = KitchenTicketsCall;
    using Documents = DocumentPrintCall;
    const auto tipo = SessionItem::find("TIPO-FACTURA");
    ASSERT_TRUE(tipo);
    const std::tuple<std::vector<const char*>, const char*, Kitchen::Source, Documents::DocumentFormat> cases[] = {
        // values set in turn, read back, then what each takes
        {{"3"}, "3", Kitchen::Source::Invoice, Documents::DocumentFormat::OwnBox},
        {{"3", "1"}, "1", Kitchen::Source::Order, Documents::DocumentFormat::OwnBox},
        {{"3", ""}, " ", Kitchen::Source::Order, Documents::DocumentFormat::OwnBox},
        {{"3", "9"}, "9", Kitchen::Source::Order, Documents::DocumentFormat::Format9},
        {{"N", "7"}, "7", Kitchen::Source::Order, Documents::DocumentFormat::OwnBox},
    };
    for (const auto& [values, back, source, format] : cases) {
        Session s;
        for (const char* v : values) EXPECT_FALSE(tipo->set(s, v)) << v;
        EXPECT_EQ(tipo->get(s), back);
        Slot<Kitchen> kitchen;
        Slot<Documents> documents;
        attachSlot(s, kitchen, OpenedBy::Name);
        attachSlot(s, documents, OpenedBy::Name);
        EXPECT_EQ(kitchen.request_.source.get(), source) << back;
        EXPECT_EQ(documents.request_.format.get(), format) << back;
    }
    Session s;
    EXPECT_EQ(tipo->set(s, "33"), "longer than 1 characters");
}

// What a form answers is the value, whatever set it before; a later set
// replaces it.
TEST(SessionItems, AnAnswerReplacesTheValueAndASetReplacesTheAnswer) {
    Session s;
    const auto table = SessionItem::find("MESA-LECTURA");
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->set(s, "S01"));
    Slot<SeatChoiceCall> seat;
    attachSlot(s, seat, OpenedBy::Name);
    seat.answer_.table = "S01 S2";
    EXPECT_EQ(table->get(s), "S01 S2              ");
    EXPECT_FALSE(table->set(s, "S02"));
    EXPECT_EQ(table->get(s), "S02                 ");
}

TEST(SessionItems, RefuseWhatDoesNotFitAndChangeNothing) {
    Session s;
    ASSERT_FALSE(SessionItem::find("MESA-LECTURA")->set(s, "S01"));
    const std::pair<const char*, const char*> cases[] = {
        {"MESA-LECTURA", "UNA MESA DE NOMBRE MUY LARGO"},
        {"TAMANO-CAMPO", "-1"},
        {"TAMANO-CAMPO", "doce"},
        {"TAMANO-CAMPO", "123"},
        {"TIPO-FACTURA", "33"},
        {"SILLAS", "12"},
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

// Each item is declared once, with its size, kind and meaning; every
// binding of a name is bound to that declaration, and each kind binds a name
// once on its request and once on its answer (both: one in-out item).
TEST(ItemNames, EachNameIsDeclaredOnceAndEveryBindingIsBoundToIt) {
    std::set<std::string_view> declared;
    for (const SharedItem& i : sharedItems()) {
        EXPECT_TRUE(declared.insert(i.name).second) << i.name << " twice";
        EXPECT_FALSE(i.meaning.empty()) << i.name;
        EXPECT_EQ(upper1252(i.name), std::string(i.name)) << i.name << " is not in capitals";
        EXPECT_FALSE(i.refuses(i.startValue())) << i.name;
    }
    auto bound = [](const ItemBinding& b, std::string_view owner) {
        EXPECT_EQ(b.item, sharedItem(b.name())) << b.name() << " on " << owner;
    };
    for (const ItemBinding& b : contextItems()) bound(b, "the context");
    for (const CallKind* k : allCallKinds())
        for (const auto* side : {&k->requestItems, &k->answerItems}) {
            std::set<std::string_view> names;
            for (const ItemBinding& b : *side) {
                EXPECT_TRUE(names.insert(b.name()).second) << b.name() << " twice on " << k->name;
                bound(b, k->name);
            }
        }
}
