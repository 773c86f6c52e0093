// Typed calls between forms: the request a callee gets, the answer its caller
// gets back; a form opened by name reads the shared items and answers into
// them, each name one value.
#include "app/call.h"
#include "app/calls/common.h"
#include "app/item_builders.h"
#include "app/testing/headless_env.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace ludramek;
using namespace ludramek::testenv;

namespace {

// A greeting: a name and a tone in, whether it was said and what, and how
// many times (in-out), back.
struct GreetCall {
    static constexpr std::string_view kForm = "FRMSALUDO";
    enum class Tone { Plain, Loud };
    struct Request {
        Shared<Item<10>> name;
        Shared<Tone> tone = Tone::Plain;
        Shared<int> times = 1;
    };
    struct Answer {
        Shared<bool> said = false;
        Shared<Item<20>> words;
        Shared<int> times = 1;
    };
    static const CallKind& kind();
};

const SharedItem kName = textItem("SALUDO-NOMBRE", 10, "who is greeted");
const SharedItem kTone = textItem("SALUDO-TONO", 6, "how: \"FUERTE\" loud, else plain");
const SharedItem kSaid = textItem("SALUDO-DICHO", 2, "\"SI\": the greeting was said");
const SharedItem kWords = textItem("SALUDO-PALABRAS", 20, "what was said");
const SharedItem kTimes = numberItem("SALUDO-VECES", 3, 0, "how many times");

const CallKind& GreetCall::kind() {
    static const CallKind k = declareCall<GreetCall>(
        "GreetCall",
        {.request = {text(kName, &Request::name),
                     code(kTone, &Request::tone, {{Tone::Plain, "NORMAL"}, {Tone::Loud, "FUERTE"}},
                          std::optional(Tone::Plain))},
         .answer = {flag(kSaid, &Answer::said, "SI", "NO"), text(kWords, &Answer::words)},
         .inOut = {inOut([](auto p) { return count(kTimes, p); }, &Request::times, &Answer::times)}});
    return k;
}

const std::vector<const CallKind*> kKinds = {&GreetCall::kind()};

std::string item(const Session& s, const char* name) { return SessionItem::find(name, kKinds)->get(s); }

// FRMSALUDO: "btnDecir" says the greeting, "btnOtro" greets someone else
// inside, "btnSalir" leaves without saying it. It keeps what it was asked.
class GreetForm : public Called<GreetCall> {
public:
    GreetForm(std::vector<std::string>& seen)
        : Called(makeForm("frmSaludo", {button("btnDecir"), button("btnOtro"), button("btnSalir")})->def()) {
        onForm(Event::Opened, [this, &seen] {
            answer().times = request().times;
            seen.push_back(std::string(request().name.trimmed()) + (request().tone == GreetCall::Tone::Loud ? "!" : ""));
        });
        on("btnDecir", Event::Click, [this](EventArgs&) {
            answer().said = true;
            answer().words = "HOLA " + std::string(request().name.trimmed());
            answer().times = request().times * 2;
            close();
        });
        on("btnOtro", Event::Click, [this](EventArgs&) {
            answer().words = "ANTES";
            inner = rt().call<GreetCall>({.name = "LUIS"});
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }
    std::optional<GreetCall::Answer> inner;
};

// A form that reads the run's last document and answers who authorized:
// both are items of the context too.
struct StampCall {
    static constexpr std::string_view kForm = "FRMSELLO";
    struct Request { Shared<Item<10>> document; };
    struct Answer { Shared<Item<30>> authorizer; };
    static const CallKind& kind() {
        static const CallKind k = declareCall<StampCall>(
            "StampCall", {.request = {text("REFERENCIA-07", &Request::document)},
                          .answer = {text("USUARIO-QUE-AUTORIZA", &Answer::authorizer)}});
        return k;
    }
};

// FRMSELLO: "btnSellar" answers the authorizer, "btnSalir" leaves.
class StampForm : public Called<StampCall> {
public:
    explicit StampForm(std::vector<std::string>& seen)
        : Called(makeForm("frmSello", {button("btnSellar"), button("btnSalir")})->def()) {
        onForm(Event::Opened, [this, &seen] { seen.emplace_back(request().document.trimmed()); });
        on("btnSellar", Event::Click, [this](EventArgs&) {
            answer().authorizer = "CARMEN";
            close();
        });
        on("btnSalir", Event::Click, [this](EventArgs&) { close(); });
    }
};

class Calls : public ::testing::Test {
protected:
    Calls() {
        FormRegistry::instance().add("FRMSALUDO", [this] { return std::make_unique<GreetForm>(seen); });
        FormRegistry::instance().add("FRMSELLO", [this] { return std::make_unique<StampForm>(seen); });
    }
    ~Calls() override {
        for (const char* name : {"FRMSALUDO", "FRMSELLO"})
            FormRegistry::instance().add(name, [] { return std::unique_ptr<Form>(); });
    }
    Env env;
    std::vector<std::string> seen;   // the requests the forms got
};

TEST_F(Calls, TheCalleeGetsTheRequestAndTheCallerItsAnswer) {
    std::optional<GreetCall::Answer> said, left;
    env.host.start([&] { said = env.rt.call<GreetCall>({.name = "ANA", .tone = GreetCall::Tone::Loud, .times = 2}); });
    env.host.click("btnDecir");
    env.host.start([&] { left = env.rt.call<GreetCall>({.name = "EVA", .times = 3}); });
    env.host.click("btnSalir");
    EXPECT_EQ(seen, (std::vector<std::string>{"ANA!", "EVA"}));
    ASSERT_TRUE(said && left);
    EXPECT_TRUE(said->said);
    EXPECT_EQ(said->words, "HOLA ANA");
    EXPECT_EQ(said->times, 4);
    // Left without an answer: what the items held (the first call's
    // answer), and the in-out value as the callee copied it.
    EXPECT_TRUE(left->said);
    EXPECT_EQ(left->words, "HOLA ANA");
    EXPECT_EQ(left->times, 3);
    // What the last call answered is the items' value.
    EXPECT_EQ(item(env.session, "SALUDO-VECES"), "3");
    EXPECT_EQ(item(env.session, "SALUDO-DICHO"), "SI");
}

TEST_F(Calls, AnOpeningByNameReadsTheItemsAndAnswersIntoThem) {
    for (auto [name, value] : {std::pair{"SALUDO-NOMBRE", "EVA"}, {"saludo-tono", "FUERTE"}, {"SALUDO-VECES", "3"}})
        EXPECT_FALSE(SessionItem::find(name, kKinds)->set(env.session, value)) << name;
    EXPECT_EQ(item(env.session, "SALUDO-VECES"), "3");
    env.host.start([&] { env.rt.openForm("frmSaludo"); });
    env.host.click("btnDecir");
    EXPECT_EQ(seen, (std::vector<std::string>{"EVA!"}));
    EXPECT_EQ(item(env.session, "SALUDO-DICHO"), "SI");
    EXPECT_EQ(item(env.session, "SALUDO-PALABRAS"), "HOLA EVA            ");
    // In-out: the answer is the value now.
    EXPECT_EQ(item(env.session, "SALUDO-VECES"), "6");
    EXPECT_EQ(item(env.session, "SALUDO-NOMBRE"), "EVA       ");
    EXPECT_TRUE(SessionItem::find("SALUDO-DICHO", kKinds));
    EXPECT_FALSE(SessionItem::find("SALUDO-NADA", kKinds));
    EXPECT_FALSE(SessionItem::find("SALUDO-DICHO"));   // not a kind of the system
}

// A form reads the context's value of an item the context also has, and
// what it answers of it is the context's; left without an answer, the
// context keeps its value. Opened by name or by a typed call alike: the
// call's request writes the context, and while the form is open its answer
// is the context's value, a set included.
TEST_F(Calls, EveryRoadSharesTheContextsItems) {
    env.session.referencia07 = "0100000042";
    env.session.usuarioQueAutoriza = "MARIA";
    env.host.start([&] { env.rt.openForm("FRMSELLO"); });
    env.host.click("btnSalir");
    EXPECT_EQ(env.session.usuarioQueAutoriza.trimmed(), "MARIA");
    env.session.referencia07 = "0100000043";
    env.host.start([&] { env.rt.openForm("FRMSELLO"); });
    env.host.click("btnSellar");
    EXPECT_EQ(seen, (std::vector<std::string>{"0100000042", "0100000043"}));
    EXPECT_EQ(env.session.usuarioQueAutoriza.trimmed(), "CARMEN");
    std::optional<StampCall::Answer> stamped;
    env.host.start([&] { stamped = env.rt.call<StampCall>({.document = "0100000099"}); });
    EXPECT_EQ(seen.back(), "0100000099");
    EXPECT_EQ(env.session.referencia07.trimmed(), "0100000099");
    const SessionItem authorizer = *SessionItem::find("USUARIO-QUE-AUTORIZA", kKinds);
    EXPECT_EQ(env.rt.item(authorizer), "CARMEN" + std::string(24, ' '));
    EXPECT_FALSE(env.rt.setItem(authorizer, "PRUEBA"));
    EXPECT_EQ(env.rt.incoherence(), std::nullopt);
    env.host.click("btnSalir");
    ASSERT_TRUE(stamped);
    EXPECT_EQ(stamped->authorizer.trimmed(), "PRUEBA");
    EXPECT_EQ(env.session.usuarioQueAutoriza.trimmed(), "PRUEBA");
}

// One name is one value: what the last step that moved it moved. A set, a
// call's request as it opens, an answer as the form fills it; every open
// form that holds the name sees the write at once, the outer form's request
// and answer too. A form opened by name takes a value its codes do not name
// as the value its kind gives the rest.
TEST_F(Calls, ANameHoldsOneValue) {
    for (auto [name, value] : {std::pair{"SALUDO-TONO", "FUERTE"}, {"SALUDO-TONO", "GRITO"}})
        EXPECT_FALSE(SessionItem::find(name, kKinds)->set(env.session, value)) << name;
    EXPECT_EQ(item(env.session, "SALUDO-TONO"), "GRITO ");
    const auto named = [](const char* name) { return *SessionItem::find(name, kKinds); };
    const auto read = [&](const char* name) { return env.rt.item(named(name)); };
    std::optional<GreetCall::Answer> outer;
    env.host.start([&] { outer = env.rt.call<GreetCall>({.name = "ANA"}); });
    EXPECT_EQ(read("SALUDO-NOMBRE"), "ANA       ");
    EXPECT_EQ(read("SALUDO-TONO"), "NORMAL");
    EXPECT_FALSE(named("SALUDO-NOMBRE").set(env.session, "EVA", env.rt.stack()));
    EXPECT_EQ(read("SALUDO-NOMBRE"), "EVA       ");
    env.host.click("btnOtro");
    // The inner call's request; its answer starts from what the outer one
    // moved before it called.
    EXPECT_EQ(read("SALUDO-NOMBRE"), "LUIS      ");
    EXPECT_EQ(read("SALUDO-PALABRAS"), "ANTES               ");
    env.host.click("btnDecir");
    // The inner call answered; the outer, still open, moved nothing since.
    EXPECT_EQ(read("SALUDO-PALABRAS"), "HOLA LUIS           ");
    EXPECT_EQ(read("SALUDO-NOMBRE"), "LUIS      ");
    EXPECT_EQ(read("SALUDO-DICHO"), "SI");
    env.host.click("btnSalir");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->words, "HOLA LUIS");   // the outer answer is the item the inner one answered
    EXPECT_EQ(read("SALUDO-PALABRAS"), "HOLA LUIS           ");
    EXPECT_EQ(read("SALUDO-DICHO"), "SI");
    // The outer form's own answer after the inner one closed is newer; its
    // request's name is the one the inner call moved.
    env.host.start([&] { outer = env.rt.call<GreetCall>({.name = "ANA"}); });
    env.host.click("btnOtro");
    env.host.click("btnSalir");
    EXPECT_EQ(read("SALUDO-PALABRAS"), "ANTES               ");
    env.host.click("btnDecir");
    EXPECT_EQ(read("SALUDO-PALABRAS"), "HOLA LUIS           ");
    EXPECT_EQ(read("SALUDO-TONO"), "NORMAL");
    EXPECT_FALSE(named("SALUDO-TONO").set(env.session, "GRITO", env.rt.stack()));
    env.host.start([&] { env.rt.openForm("FRMSALUDO"); });
    env.host.click("btnSalir");
    EXPECT_EQ(seen.back(), "LUIS");   // "GRITO" is no tone: plain
}

TEST_F(Calls, ItemsRefuseOnlyWhatDoesNotFitAndChangeNothing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"SALUDO-TONO", "SUSURRO", "longer than 6 characters"},
        {"SALUDO-DICHO", "SI", "it is only answered (by FRMSALUDO)"},
        {"SALUDO-VECES", "-1", "expects a number"},
        {"SALUDO-VECES", "1000", "up to 3 digits"},
        {"SALUDO-NOMBRE", "UN NOMBRE LARGO", "longer than 10 characters"},
    };
    for (const auto& [name, value, reason] : cases) {
        const auto it = SessionItem::find(name, kKinds);
        const std::string was = it->get(env.session);
        const auto refused = it->set(env.session, value);
        ASSERT_TRUE(refused) << name;
        EXPECT_NE(refused->find(reason), std::string::npos) << *refused;
        EXPECT_EQ(it->get(env.session), was) << name;
    }
}

TEST_F(Calls, AWrongCalleeIsAProgrammingErrorAndAMissingOneIsTold) {
    FormRegistry::instance().add("FRMAUTORIZACION", [this] { return std::make_unique<GreetForm>(seen); });
    std::string failure;
    std::optional<GreetCall::Answer> missing{GreetCall::Answer{}};
    env.host.start([&] {
        try {
            env.rt.call<AuthorizationCall>({});
        } catch (const std::logic_error& e) {
            failure = e.what();
        }
        missing = env.rt.call<GreetCall>("FRMNADA", {});
    });
    ASSERT_TRUE(env.host.pendingMessage());
    env.host.answer(MsgAnswer::Ok);
    FormRegistry::instance().add("FRMAUTORIZACION", [] { return std::unique_ptr<Form>(); });
    EXPECT_EQ(failure, "FRMSALUDO answers GreetCall, not AuthorizationCall");
    EXPECT_FALSE(missing);
    ASSERT_EQ(env.host.messages.size(), 1u);
    EXPECT_EQ(env.host.messages[0].text, "Pantalla no disponible: FRMNADA");
    // A form opened without a call has no request.
    GreetForm plain(seen);
    EXPECT_THROW(static_cast<Form&>(plain).answer<GreetCall>(), std::logic_error);
}

// A form of no kind (a test stand-in) called as C answers through the slot.
TEST_F(Calls, AFormOfNoKindAnswersThroughItsSlot) {
    FormRegistry::instance().add("FRMSALUDO", [] {
        auto f = makeForm("frmSaludo", {});
        Form& form = *f;
        f->onForm(Event::Opened, [&form] {
            form.answer<GreetCall>().words = form.request<GreetCall>().name.view();
            form.close();
        });
        return f;
    });
    std::optional<GreetCall::Answer> a;
    env.host.start([&] { a = env.rt.call<GreetCall>({.name = "SOLO"}); });
    ASSERT_TRUE(a);
    EXPECT_EQ(a->words, "SOLO");
}

} // namespace
