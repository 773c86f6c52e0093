/*
 * Drives ReferenceValueForm through the test host as a cashier would, typing, pressing keys and
 * clicking, and then compares the company record in the file with the session's copy. The fixture
 * starts both with the same three amounts, so a difference afterwards shows which of the two the
 * form changed. The tests cover opening, storing, leaving, the refusals that keep the form open, a
 * record held elsewhere and a rewrite that fails.
 */
#include "forms/access/reference_value.h"

#include "app/session.h"
#include "data/layouts/empresas.h"
#include "data/store.h"
#include "forms/testing/fixture.h"
#include "forms/testing/store_faults.h"
#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace E = layout::EMPRESAS;
constexpr const char* kForm = "FRMVR";

class ReferenceValueTest : public ::testing::Test {
protected:
    ReferenceValueTest() {
        Record empresa(E::def);
        empresa.setText(E::CODIGO, "1");
        empresa.setText(E::NOMBRE, "RESTAURANT LA PRUEBA, C.A.");
        // A marker outside the three amounts; it is read back after a store to show that the form
        // rewrites the record it read rather than a new one.
        empresa.put(2000, "RESERVA INTACTA");
        empresa.setNum(E::VALOR_REFERENCIAL, money(3650));
        empresa.setNum(E::FACTOR_DIVISA_1, money(3700));
        empresa.setNum(E::FACTOR_DIVISA_2, money(4012));
        fx.write(empresa);
        fx.session.regEmpPar = empresa;
    }

    // Changes the file alone, and the session's copy keeps its old amount, as when another
    // workstation stores.
    void setFile(const Field& f, const Decimal& v) {
        Record empresa = *fx.read(E::def, "1");
        empresa.setNum(f, v);
        fx.write(empresa);
    }
    void open() { fx.host.start(kForm); }
    void settle() {
        while (fx.host.pendingMessage()) fx.host.answer(MsgAnswer::Ok);
    }
    bool isOpen() const { return fx.host.find(kForm) != nullptr; }
    std::string box(const char* name) const { return fx.host.top()->c(name).text; }
    Decimal inFile(const Field& f) { return fx.read(E::def, "1")->num(f); }
    Decimal inSession(const Field& f) const { return fx.session.regEmpPar.num(f); }
    // A person clears the box and types the new amount.
    void enter(const char* box, const char* text) {
        fx.host.clear(box);
        fx.host.type(box, text);
    }
    // The last amount uses a dot as its decimal sign: "41.5" is expected to be stored as 41,50,
    // while the dots in "1.234.567,89" are group separators.
    void typeAll() {
        enter("txtVr", "1.234.567,89");
        enter("txtFc", "38,10");
        enter("txtFc2", "41.5");
    }

public:
    // Public because the lambdas of the refusal cases reach it through a ReferenceValueTest&,
    // which protected access from the derived test class would not allow.
    testing::Fixture fx;
};

TEST_F(ReferenceValueTest, ShowsWhatTheFileHoldsNow) {
    setFile(E::FACTOR_DIVISA_1, money(3999));   // stored by another workstation
    open();
    EXPECT_EQ(box("txtVr"), "36,50");
    EXPECT_EQ(box("txtFc"), "39,99");
    EXPECT_EQ(box("txtFc2"), "40,12");
    EXPECT_EQ(fx.host.top()->focused()->name(), "txtVr");
    // Opening reads the file but leaves the session alone, so the session still holds 37,00 while
    // the box shows 39,99.
    EXPECT_EQ(inSession(E::FACTOR_DIVISA_1), money(3700));
}

TEST_F(ReferenceValueTest, ActualizarStoresInTheFileAndTheSession) {
    open();
    typeAll();
    fx.host.click("btnActualizar");
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(fx.host.messages.empty());
    for (auto [field, value] : {std::pair{&E::VALOR_REFERENCIAL, money(123456789)},
                                std::pair{&E::FACTOR_DIVISA_1, money(3810)},
                                std::pair{&E::FACTOR_DIVISA_2, money(4150)}}) {
        SCOPED_TRACE(field->name);
        EXPECT_EQ(inFile(*field), value);
        EXPECT_EQ(inSession(*field), value);
    }
    // The rest of the record goes back as it was read.
    Record after = *fx.read(E::def, "1");
    EXPECT_EQ(after.trimmed(E::NOMBRE), "RESTAURANT LA PRUEBA, C.A.");
    EXPECT_EQ(after.at(2000, 15), "RESERVA INTACTA");
}

TEST_F(ReferenceValueTest, StoredAmountsLoseSignAndExtraDecimals) {
    open();
    enter("txtVr", "-12,345");
    fx.host.click("btnActualizar");
    settle();
    // storedAmount takes -12,345 to 12,345 and then cuts it to 12,34; rounding up would have given
    // 12,35.
    EXPECT_EQ(inFile(E::VALOR_REFERENCIAL), money(1234));
    EXPECT_EQ(inFile(E::FACTOR_DIVISA_1), money(3700));   // untouched boxes store what they showed
}

TEST_F(ReferenceValueTest, EnterMovesOnAndNeverStores) {
    open();
    // Typed first so that a store set off by Enter would show in the file, which must still hold
    // 36,50 at the end.
    typeAll();
    fx.host.focus("txtVr");
    // The third Enter moves the focus onto btnActualizar and must not press it as well.
    for (const char* next : {"txtFc", "txtFc2", "btnActualizar"}) {
        fx.host.key(keys::Enter);
        ASSERT_TRUE(isOpen());
        EXPECT_EQ(fx.host.top()->focused()->name(), next);
    }
    EXPECT_EQ(inFile(E::VALOR_REFERENCIAL), money(3650));
}

TEST_F(ReferenceValueTest, EscapeOrSalirLeaveEverythingUntouched) {
    // "click Salir" is no control but a marker for the round that leaves by the button instead of
    // Escape.
    for (const char* control : {"txtVr", "txtFc", "txtFc2", "btnActualizar", "btnSalir", "click Salir"}) {
        SCOPED_TRACE(control);
        open();
        typeAll();
        if (std::string(control) == "click Salir") {
            fx.host.click("btnSalir");
        } else {
            fx.host.focus(control);
            fx.host.key(keys::Escape);
        }
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(inFile(E::VALOR_REFERENCIAL), money(3650));
        EXPECT_EQ(inSession(E::VALOR_REFERENCIAL), money(3650));
    }
}

// The cases share one fixture, so the company record removed in the first stays removed for the
// other two. They are unaffected, since store() refuses their amounts before it reads the file.
TEST_F(ReferenceValueTest, RefusalsKeepTheFormOpenAndChangeNothing) {
    const struct {
        const char* what;
        std::function<void(ReferenceValueTest&)> arrange;
        const char* typed;
        const char* message;
        MsgIcon icon;
    } cases[] = {
        {"record removed meanwhile",
         [](ReferenceValueTest& t) {
             // Runs after the form has opened, so opening() still finds the record and store() is
             // the one to miss it.
             auto f = t.fx.store->connect(E::def);
             f->open(OpenMode::InputOutput);
             f->remove(*t.fx.read(E::def, "1"));
             f->close();
         },
         "40,00", "Error en Empresas", MsgIcon::Stop},
        {"malformed amount", [](ReferenceValueTest&) {}, "40,0,0", nullptr, MsgIcon::Exclamation},
        // Ten integer digits do not fit the record: storing would keep 234.567.890,00.
        {"amount beyond the record's nine integer digits", [](ReferenceValueTest&) {},
         "1.234.567.890,00", "Monto muy grande! El máximo es 999.999.999,99",
         MsgIcon::Exclamation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fx.host.messages.clear();
        open();
        c.arrange(*this);
        enter("txtVr", c.typed);
        fx.host.click("btnActualizar");
        settle();
        EXPECT_TRUE(isOpen());
        ASSERT_EQ(fx.host.messages.size(), 1u);
        if (c.message) {
            EXPECT_EQ(fx.host.messages[0].text, c.message);
        }
        EXPECT_EQ(fx.host.messages[0].icon, c.icon);
        // A refused amount takes the focus back to its box.
        if (c.icon == MsgIcon::Exclamation) {
            EXPECT_EQ(fx.host.top()->focused()->name(), "txtVr");
        }
        EXPECT_EQ(inSession(E::VALOR_REFERENCIAL), money(3650));
        fx.host.click("btnSalir");
    }
}

TEST_F(ReferenceValueTest, HeldByAnotherWorkstationIsRefusedUntilReleased) {
    auto other = fx.store->connect(E::def);
    other->open(OpenMode::InputOutput);
    Record held(E::def);
    held.setText(E::CODIGO, "1");
    // Reading through a file open for InputOutput holds the record, so store() is refused until
    // this file is closed.
    other->read(held);
    ASSERT_TRUE(other->ok());

    open();
    enter("txtVr", "40,00");
    fx.host.click("btnActualizar");
    settle();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(fx.host.messages.size(), 1u);
    EXPECT_EQ(inSession(E::VALOR_REFERENCIAL), money(3650));

    other->close();
    // The amount typed earlier is still in the box, so a second click is enough once the record is
    // free.
    fx.host.click("btnActualizar");
    settle();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(inFile(E::VALOR_REFERENCIAL), money(4000));
    EXPECT_EQ(inSession(E::VALOR_REFERENCIAL), money(4000));
}

// A refused rewrite changes nothing and closes: a store fault (a full disk,
// a lost server) is told by its cause, any other failure as it always was.
TEST_F(ReferenceValueTest, FailedRewriteChangesNothingAndCloses) {
    testing::expectEachTellsItsFault(
        {{StoreFault::Damaged, "Problemas al actualizar EMPRESAS!"},
         {StoreFault::DiskFull, "Problemas con EMPRESAS: el disco está lleno! No se cambió nada."},
         {StoreFault::NoServer, "Problemas con EMPRESAS: sin conexión con el servidor de datos! No se cambió nada."}},
        1,   // the form's one change
        [this]() -> testing::Fixture& { return fx; },
        [this](testing::Fixture&, Runtime& rt) {
            fx.host.start([&rt] { rt.openForm(kForm); });
            enter("txtVr", "40,00");
            fx.host.click("btnActualizar");
            EXPECT_EQ(fx.host.messages.back().icon, MsgIcon::Stop);
            settle();
            EXPECT_FALSE(isOpen());
        },
        // This workstation goes on with the amounts the file still holds.
        [this](testing::Fixture&) {
            // store() copies the amounts to the session only after a good rewrite, so both still
            // hold 36,50.
            EXPECT_EQ(inFile(E::VALOR_REFERENCIAL), money(3650));
            EXPECT_EQ(inSession(E::VALOR_REFERENCIAL), money(3650));
        });
}

} // namespace
} // namespace ludramek
