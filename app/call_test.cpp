// Typed calls between forms: the request a callee gets, the answer its caller
// gets back, and the presets and last answers scripts name.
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
        Item<10> name;
        Tone tone = Tone::Plain;
        int times = 1;
    };
    struct Answer {
        bool said = false;
        Item<20> words;
        int times = 1;
    };
    static const CallKind& kind();
};

const CallKind& GreetCall::kind() {
    static const CallKind k = declareCall<GreetCall>(
        "GreetCall",
        {.request = {text("SALUDO-NOMBRE", &Request::name, "who is greeted"),
                     code("SALUDO-TONO", &Request::tone, {{Tone::Plain, "NORMAL"}, {Tone::Loud, "FUERTE"}}, "how")},
         .answer = {flag("SALUDO-DICHO", &Answer::said, "SI", "NO", "the greeting was said"),
                    text("SALUDO-PALABRAS", &Answer::words, "what was said")},
         .inOut = {inOut([](auto p) { return count("SALUDO-VECES", p, "how many times"); }, &Request::times,
                         &Answer::times)}});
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
    struct Request { Item<10> document; };
    struct Answer { Item<30> authorizer; };
    static const CallKind& kind() {
        static const CallKind k = declareCall<StampCall>(
            "StampCall", {.request = {text("REFERENCIA-07", &Request::document, "the document stamped")},
                          .answer = {text("USUARIO-QUE-AUTORIZA", &Answer::authorizer, "who stamped it")}});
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
    // Left without an answer: the default, and the in-out value as the callee copied it.
    EXPECT_FALSE(left->said);
    EXPECT_TRUE(left->words.blank());
    EXPECT_EQ(left->times, 3);
    EXPECT_EQ(env.session.calls.lastAnswer<GreetCall>().times, 3);
}

TEST_F(Calls, AnOpeningByNameGetsThePresetAndLeavesTheLastAnswer) {
    for (auto [name, value] : {std::pair{"SALUDO-NOMBRE", "EVA"}, {"saludo-tono", "FUERTE"}, {"SALUDO-VECES", "3"}})
        EXPECT_FALSE(SessionItem::find(name, kKinds)->set(env.session, value)) << name;
    EXPECT_EQ(env.session.calls.preset<GreetCall>().times, 3);
    EXPECT_EQ(item(env.session, "SALUDO-VECES"), "3");   // an in-out item reads back what was set
    env.host.start([&] { env.rt.openForm("frmSaludo"); });
    env.host.click("btnDecir");
    EXPECT_EQ(seen, (std::vector<std::string>{"EVA!"}));
    EXPECT_EQ(item(env.session, "SALUDO-DICHO"), "SI");
    EXPECT_EQ(item(env.session, "SALUDO-PALABRAS"), "HOLA EVA            ");
    // In-out: read from the answer.
    EXPECT_EQ(item(env.session, "SALUDO-VECES"), "6");
    EXPECT_EQ(item(env.session, "SALUDO-NOMBRE"), "EVA       ");
    EXPECT_TRUE(SessionItem::find("SALUDO-DICHO", kKinds));
    EXPECT_FALSE(SessionItem::find("SALUDO-NADA", kKinds));
    EXPECT_FALSE(SessionItem::find("SALUDO-DICHO"));   // not a kind of the system
}

// A form opened by name reads the context's value of an item the context
// also has, and what it answers of it goes back there; left without an
// answer, the context keeps its value.
TEST_F(Calls, AFormOpenedByNameSharesTheContextsItems) {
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
    // A typed call passes its own request and leaves the context alone.
    env.host.start([&] { env.rt.call<StampCall>({.document = "0100000099"}); });
    env.host.click("btnSellar");
    EXPECT_EQ(seen.back(), "0100000099");
    EXPECT_EQ(env.session.referencia07.trimmed(), "0100000043");
}

// Items read the innermost open call of their kind (its answer so far), then
// the last answer; a nested call of the same kind is a call of its own.
TEST_F(Calls, ItemsFollowTheInnermostOpenCall) {
    std::optional<GreetCall::Answer> outer;
    env.host.start([&] { outer = env.rt.call<GreetCall>({.name = "ANA"}); });
    env.host.click("btnOtro");
    EXPECT_EQ(item(env.session, "SALUDO-NOMBRE"), "LUIS      ");
    EXPECT_EQ(item(env.session, "SALUDO-DICHO"), "NO");
    env.host.click("btnDecir");
    EXPECT_EQ(item(env.session, "SALUDO-NOMBRE"), "ANA       ");
    EXPECT_EQ(item(env.session, "SALUDO-PALABRAS"), "ANTES               ");   // the outer call's answer so far
    env.host.click("btnSalir");
    ASSERT_TRUE(outer);
    EXPECT_EQ(outer->words, "ANTES");
    EXPECT_EQ(item(env.session, "SALUDO-PALABRAS"), "ANTES               ");
    EXPECT_EQ(item(env.session, "SALUDO-NOMBRE"), "          ");   // no preset was made
}

TEST_F(Calls, ItemsRefuseWhatIsNoneOfTheirTextsAndChangeNothing) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"SALUDO-TONO", "GRITO", "expects \"NORMAL\" or \"FUERTE\""},
        {"SALUDO-DICHO", "SI", "it is only answered (by FRMSALUDO)"},
        {"SALUDO-VECES", "-1", "expects a number"},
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
