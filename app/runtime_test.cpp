/*
 * Drives a form runtime through a headless host and checks what a program's procedures see and in
 * what order. A test builds forms with their procedures, opens the first one through Env, then
 * plays the user on the host: clicks, keys, ticks, answers. Such a step returns once the program
 * is idle again or waits inside a message box or a form opened above, so the checks after it read
 * a settled state. Procedures append to env.trace, while the host keeps its own log of forms
 * opened and closed, waits and errors. Opening a form is a blocking call for the procedure that
 * makes it, and many of the expected orders follow from that.
 */
#include "app/testing/headless_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ludramek;
using namespace ludramek::testenv;
using Trace = std::vector<std::string>;

namespace {

// A form that traces every event; `extra` binds procedures first.
std::unique_ptr<Form> traced(Env& env, std::string name, std::vector<ControlDef> controls,
                             const std::function<void(Form&)>& extra = {}) {
    auto f = makeForm(std::move(name), std::move(controls));
    if (extra) extra(*f);
    traceAll(*f, env.trace);
    return f;
}

} // namespace

// close() called inside a procedure takes effect after that procedure returns: the form still
// counts as open on the next statement, and CloseRequest and Closed follow the Click. Closing the
// last form ends the program.
TEST(RuntimeLifecycle, OpenedUserEventsCloseRequestClosedInOrder) {
    Env env;
    env.open(traced(env, "frmUno", {button("btnSalir")}, [&](Form& f) {
        f.on("btnSalir", Event::Click, [&](EventArgs&) {
            env.trace.push_back("btnSalir Click");
            f.close();
            env.trace.push_back("still open: " + std::string(f.isClosed() ? "no" : "yes"));
        });
    }));
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMUNO"}));
    env.host.click("btnSalir");
    EXPECT_EQ(env.trace, (Trace{"form Opened", "btnSalir GotFocus", "btnSalir Click", "still open: yes",
                                "form CloseRequest", "form Closed"}));
    EXPECT_FALSE(env.host.running());
    EXPECT_EQ(env.host.log, (Trace{"open FRMUNO", "close FRMUNO"}));
}

TEST(RuntimeLifecycle, CloseRequestCancelKeepsTheFormOpen) {
    Env env;
    int requests = 0;
    env.open(traced(env, "frmUno", {}, [&](Form& f) {
        // True for the first request and false for the second, so the same procedure refuses one
        // close and lets the next through. Being bound here, CloseRequest leaves no line in the
        // traces below.
        f.on("", Event::CloseRequest, [&](EventArgs& a) { a.cancel = ++requests == 1; });
    }));
    env.host.closeWindow();
    EXPECT_TRUE(env.host.running());
    EXPECT_EQ(env.trace, (Trace{"form Opened"}));
    env.host.closeWindow();
    EXPECT_FALSE(env.host.running());
    EXPECT_EQ(env.trace, (Trace{"form Opened", "form Closed"}));
}

TEST(RuntimeLifecycle, AFormThatDoesItsJobInTheOpeningProcedureClosesAtOnce) {
    Env env;
    // The factory holds env by reference, so it may run only while this test's Env is alive.
    FormRegistry::instance().add("FRMIMPRIMEYCIERRA", [&] {
        return traced(env, "frmImprimeYCierra", {}, [&](Form& f) {
            f.onForm(Event::Opened, [&] { env.trace.push_back("printing"); f.close(); });
        });
    });
    env.open(traced(env, "frmLlamador", {button("btnImprimir")}, [&](Form& f) {
        f.on("btnImprimir", Event::Click, [&](EventArgs&) {
            // openForm returns after the opened form has closed, here before the user could do
            // anything in it. The result is still true, which to_string writes as "1". The
            // lower-case name finds the upper-case registration.
            env.trace.push_back("returned " + std::to_string(f.rt().openForm("frmimprimeycierra")));
        });
    }));
    env.trace.clear();
    env.host.click("btnImprimir");
    // The caller's button loses the focus to the printing form and gets it back.
    EXPECT_EQ(env.trace, (Trace{"btnImprimir GotFocus", "btnImprimir LostFocus", "printing", "form CloseRequest",
                                "form Closed", "btnImprimir GotFocus", "returned 1"}));
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMLLAMADOR"}));
}

TEST(RuntimeLifecycle, ModalStackOfThreeFormsReturnsToEachWaitingProcedure) {
    Env env;
    for (const char* name : {"FRMDOS", "FRMTRES"}) {
        // FRMDOS opens FRMTRES; FRMTRES gets an empty name, which goes unused because its btnAbrir
        // is not clicked.
        const std::string next = std::string(name) == "FRMDOS" ? "FRMTRES" : "";
        FormRegistry::instance().add(name, [&env, name, next] {
            auto f = makeForm(name, {button("btnAbrir"), button("btnSalir")});
            // The reference stays good after the unique_ptr is returned and moved, because the
            // Form itself stays where it is on the heap. Capturing f instead would leave the
            // procedure with a local that is gone.
            Form& ref = *f;
            f->on("btnAbrir", Event::Click, [&env, &ref, name, next](EventArgs&) {
                ref.rt().openForm(next);
                env.trace.push_back(std::string(name) + " back");
            });
            f->on("btnSalir", Event::Click, [&ref](EventArgs&) { ref.close(); });
            return f;
        });
    }
    env.open(makeForm("frmUno", {button("btnAbrir")}));
    Form& uno = *env.host.top();
    // Procedures can also be bound once the form is open. These forms are built without traced(),
    // so the trace holds nothing but the "back" lines.
    uno.on("btnAbrir", Event::Click, [&](EventArgs&) {
        uno.rt().openForm("FrmDos");
        env.trace.push_back("FRMUNO back");
    });
    env.trace.clear();
    env.host.click("btnAbrir");
    // The same call reaches a different button: the host acts on the top form, which is FRMDOS
    // after the first click, so this one opens FRMTRES.
    env.host.click("btnAbrir");
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMUNO", "FRMDOS", "FRMTRES"}));
    env.host.click("btnSalir");
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMUNO", "FRMDOS"}));
    // Closing FRMTRES resumes the procedure of FRMDOS alone. The one of FRMUNO is still inside its
    // own openForm until FRMDOS closes too.
    EXPECT_EQ(env.trace, (Trace{"FRMDOS back"}));
    env.host.click("btnSalir");
    EXPECT_EQ(env.trace, (Trace{"FRMDOS back", "FRMUNO back"}));
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMUNO"}));
}

TEST(RuntimeLifecycle, HandOverOpensTheNextFormAndClosesWhenItReturns) {
    Env env;
    FormRegistry::instance().add("FRMSIGUIENTE", [&] {
        auto f = makeForm("frmSiguiente", {button("btnSalir")});
        Form& ref = *f;
        f->on("btnSalir", Event::Click, [&ref](EventArgs&) { ref.close(); });
        return f;
    });
    env.open(traced(env, "frmInicio", {}, [&](Form& f) {
        f.onForm(Event::Opened, [&] {
            // Blocks inside the Opened procedure, so close() is reached when FRMSIGUIENTE has
            // gone. Until then both forms are on the stack, and the log shows the second closing
            // before the first.
            f.rt().openForm("FRMSIGUIENTE");
            f.close();
        });
    }));
    EXPECT_EQ(env.host.openForms(), (std::vector<std::string>{"FRMINICIO", "FRMSIGUIENTE"}));
    env.host.click("btnSalir");
    EXPECT_FALSE(env.host.running());
    EXPECT_EQ(env.host.log, (Trace{"open FRMINICIO", "open FRMSIGUIENTE", "close FRMSIGUIENTE", "close FRMINICIO"}));
    EXPECT_EQ(env.trace, (Trace{"form CloseRequest", "form Closed"}));
}

TEST(RuntimeLifecycle, AnUnknownFormNameShowsAMessageAndReturnsFalse) {
    Env env;
    // Starts true so that the false checked below can only come from openForm.
    bool opened = true;
    env.open(traced(env, "frmUno", {button("btnAbrir")}, [&](Form& f) {
        f.on("btnAbrir", Event::Click, [&](EventArgs&) { opened = f.rt().openForm("frmNoExiste"); });
    }));
    // Queued before the click: without an answer at hand, the message box would keep the procedure
    // waiting and openForm would not have returned when `opened` is checked.
    env.host.answerNext(MsgAnswer::Ok);
    env.host.click("btnAbrir");
    EXPECT_FALSE(opened);
    ASSERT_EQ(env.host.messages.size(), 1u);
    EXPECT_EQ(env.host.messages[0].text, "Pantalla no disponible: FRMNOEXISTE");
    EXPECT_EQ(env.host.top()->programName(), "FRMUNO");
}

// An exception leaving a procedure ends that procedure, not the program. It comes out of the
// driver's click as a runtime_error, and the log entry puts the form, control and event in front
// of the exception's own text. The next click on the same form works as usual.
TEST(RuntimeLifecycle, AFailingProcedureIsReportedAndTheFormGoesOn) {
    Env env;
    env.open(traced(env, "frmUno", {button("btnMalo"), button("btnBueno")}, [&](Form& f) {
        f.on("btnMalo", Event::Click, [&](EventArgs&) { f.c("noExiste"); });
    }));
    EXPECT_THROW(env.host.click("btnMalo"), std::runtime_error);
    EXPECT_EQ(env.host.log.back(), "error: FRMUNO: btnMalo Click: FRMUNO: no control noExiste");
    env.host.click("btnBueno");
    EXPECT_EQ(env.trace.back(), "btnBueno Click");
}

// The first click returns with the procedure still inside ask(). stop() has to end that wait and
// unwind the procedure, which the empty form stack shows; without it the program would go on
// waiting for an answer nobody gives.
TEST(RuntimeLifecycle, StoppingTheHostEndsAProgramWaitingForAnAnswer) {
    Env env;
    env.open(traced(env, "frmUno", {button("btnPreguntar")}, [&](Form& f) {
        f.on("btnPreguntar", Event::Click, [&](EventArgs&) { f.rt().ask("Desea Salir del Sistema?"); });
    }));
    env.host.click("btnPreguntar");
    ASSERT_NE(env.host.pendingMessage(), nullptr);
    EXPECT_THROW(env.host.click("btnPreguntar"), std::runtime_error);   // the box is modal
    env.host.stop();
    EXPECT_FALSE(env.host.running());
    EXPECT_TRUE(env.rt.stack().empty());
}

// The headless host is made before the runtime it drives (the runtime takes
// it), so the runtime goes first: the host ends its program then, while
// the forms' runtime, store and session are still there. Before, the screen
// thread went on waiting inside the gone runtime and unwound through it
// when the host went.
TEST(HeadlessHost, EndsItsProgramWhenTheRuntimeGoesFirst) {
    // What the runtime refers to is declared outside the inner block and so outlives it. The host
    // is out here as well, which makes the end of the block destroy the runtime while the host
    // still has a program running.
    NoStore store;
    FixedClock clock{DateTime{2024, 3, 5, 12, 0, 0, 0}};
    PathResolver paths{"/nonexistent-installation"};
    Session session;
    RecordingRunner commands;
    HeadlessHost host;
    // Shared with the form's Closed procedure, so the flag can be read after the form and its
    // procedures are gone.
    auto closed = std::make_shared<bool>(false);
    {
        Runtime rt(host, store, session, clock, paths, commands);
        host.attach(rt);
        auto form = makeForm("frmUno", {button("btnAceptar")});
        form->onForm(Event::Closed, [closed] { *closed = true; });
        // A unique_ptr cannot be captured in a callable that has to be copyable, as std::function
        // requires. The shared_ptr around it can be copied, and the form is moved out of it when
        // the program starts.
        auto shared = std::make_shared<std::unique_ptr<Form>>(std::move(form));
        host.start([&rt, shared] { rt.openForm(std::move(*shared)); });
        ASSERT_TRUE(host.running());
    }
    EXPECT_FALSE(host.running());
    EXPECT_FALSE(*closed);   // taken off without its events
}

// A procedure busy past the host's bound without a sign of life stalled
// silently: the driver waits for it all the same (nothing the procedure uses
// goes away under it) and fails the step once it has returned; a procedure
// that tells what it waits for, or runs one program after another, is alive
// however long it takes. The signs come ten times as often as the bound
// asks, so that a busy machine holding a thread back a while changes
// nothing; the silent stall is three bounds long.
TEST(HeadlessStalls, ASilentStallIsToldOnceTheScreenIsBackAndAToldWaitIsNone) {
    using namespace std::chrono_literals;
    Env env;
    env.host.setIdleBound(500ms);
    // Every command takes 50 ms, a tenth of the bound. The 15 runs of btnImprime add up to 750 ms,
    // more than the 500 ms bound, so that step passes only if each run counts as a sign of life.
    env.commands.onRun = [](const CommandSpec&) { std::this_thread::sleep_for(50ms); };
    // Atomic because the procedure sets it on the screen's thread while the test reads it on its
    // own.
    auto returned = std::make_shared<std::atomic<bool>>(false);
    env.open(traced(env, "frmUno", {button("btnCallado"), button("btnAvisa"), button("btnImprime")}, [&](Form& f) {
        f.on("btnCallado", Event::Click, [returned](EventArgs&) {
            std::this_thread::sleep_for(1500ms);
            *returned = true;
        });
        f.on("btnAvisa", Event::Click, [&f](EventArgs&) {
            // 15 waits of 50 ms make 750 ms, again past the bound in total, but no stretch between
            // two calls of waiting() comes near it.
            for (int i = 0; i < 15; ++i) {
                f.rt().host().waiting(f, "Esperando la impresora 07, ocupada por otra estación...");
                std::this_thread::sleep_for(50ms);
            }
        });
        f.on("btnImprime", Event::Click, [&f](EventArgs&) {
            for (int i = 0; i < 15; ++i) f.rt().commands().run({.program = "IMPRIMIR.BAT"}, true);
        });
    }));
    try {
        env.host.click("btnCallado");
        ADD_FAILURE() << "a silent stall went unsaid";
    } catch (const std::runtime_error& e) {
        // The exception must come after the procedure has returned, not when the bound runs out at
        // 500 ms: the flag is set at 1500 ms.
        EXPECT_TRUE(*returned) << "the driver went on beside the screen";
        EXPECT_EQ(std::string(e.what()), "the screen was busy for more than 500 ms without a word in FRMUNO");
    }
    env.host.click("btnAvisa");
    // The procedure repeats the same text 15 times and the log keeps it once, so a long wait does
    // not flood it.
    EXPECT_EQ(std::count(env.host.log.begin(), env.host.log.end(),
                         "wait: Esperando la impresora 07, ocupada por otra estación..."),
              1);
    env.host.click("btnImprime");
    EXPECT_EQ(env.commands.lines.size(), 15u);
}

TEST(RuntimeMessages, TheAnswerComesBackToTheProcedure) {
    Env env;
    env.open(traced(env, "frmUno", {button("btnPreguntar")}, [&](Form& f) {
        f.on("btnPreguntar", Event::Click, [&](EventArgs&) {
            env.trace.push_back(f.rt().ask("Desea Salir del Sistema?") ? "yes" : "no");
        });
    }));
    env.trace.clear();
    env.host.click("btnPreguntar");
    const Message* m = env.host.pendingMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->buttons, MsgButtons::YesNo);
    EXPECT_EQ(m->icon, MsgIcon::Question);
    EXPECT_EQ(m->defaultAnswer, MsgAnswer::No);
    // An answer the box has no button for throws and leaves the box waiting, so the Yes that
    // follows still reaches it.
    EXPECT_THROW(env.host.answer(MsgAnswer::Ok), std::runtime_error);   // no OK button
    env.host.answer(MsgAnswer::Yes);
    env.host.answerNext(MsgAnswer::No);   // queued: the next box takes it at once
    env.host.click("btnPreguntar");
    EXPECT_EQ(env.host.pendingMessage(), nullptr);
    // One GotFocus for two clicks, since the button keeps the focus after the first. The Click
    // itself is not listed because the test bound it.
    EXPECT_EQ(env.trace, (Trace{"btnPreguntar GotFocus", "yes", "no"}));
}

// A box made with 0 as its second argument has the focus from the opening on, right after Opened.
// The click then moves the focus completely, LostFocus before GotFocus, before the button's own
// procedure runs, so whatever the box does on leaving is done by the time Click starts.
TEST(RuntimeFocus, TheBoxLosesTheFocusBeforeTheButtonsClick) {
    Env env;
    env.open(traced(env, "frmUno", {textBox("txtCodigo", 0), button("btnAceptar")}));
    EXPECT_EQ(env.trace, (Trace{"form Opened", "txtCodigo GotFocus"}));
    env.trace.clear();
    env.host.click("btnAceptar");
    EXPECT_EQ(env.trace, (Trace{"txtCodigo LostFocus", "btnAceptar GotFocus", "btnAceptar Click"}));
}

TEST(RuntimeFocus, SettingTheFocusInsideGotFocusDoesNotRaiseItAgain) {
    Env env;
    env.open(traced(env, "frmUno", {textBox("txtProducto"), button("btnOtro")}, [&](Form& f) {
        f.on("txtProducto", Event::GotFocus, [&](EventArgs&) {
            env.trace.push_back("txtProducto GotFocus");
            // The control already has the focus, so this raises nothing. If it raised GotFocus
            // again, the procedure would call itself without end.
            f.setFocus("txtProducto");
        });
        f.on("btnOtro", Event::Click, [&](EventArgs&) { f.setFocus("txtProducto"); });
    }));
    env.trace.clear();
    env.host.focus("txtProducto");
    env.host.click("btnOtro");
    // The first entry is from focus(), the next two from the click on btnOtro, the last two from
    // the setFocus in its procedure. Each arrival gives a single GotFocus although the procedure
    // sets the focus again.
    EXPECT_EQ(env.trace, (Trace{"txtProducto GotFocus", "txtProducto LostFocus", "btnOtro GotFocus",
                                "btnOtro LostFocus", "txtProducto GotFocus"}));
}

TEST(RuntimeFocus, AFocusMovedInsideAFocusProcedureFollowsIt) {
    Env env;
    env.open(traced(env, "frmUno", {textBox("txtA"), textBox("txtB")}, [&](Form& f) {
        f.on("txtA", Event::GotFocus, [&](EventArgs&) {
            env.trace.push_back("txtA GotFocus");
            // The move waits until this procedure has finished: "txtA GotFocus ends" comes before
            // the LostFocus of txtA. The focus events of the two boxes therefore do not nest.
            f.setFocus("txtB");
            env.trace.push_back("txtA GotFocus ends");
        });
    }));
    env.trace.clear();
    env.host.focus("txtA");
    EXPECT_EQ(env.trace, (Trace{"txtA GotFocus", "txtA GotFocus ends", "txtA LostFocus", "txtB GotFocus"}));
    EXPECT_EQ(env.host.top()->focused()->name(), "txtB");
}

TEST(RuntimeFocus, TheFocusLeavesAFormWhileADialogIsOpenAboveAndComesBack) {
    Env env;
    FormRegistry::instance().add("FRMDIALOGO", [] {
        auto f = makeForm("frmDialogo", {button("btnSalir")});
        Form& ref = *f;
        f->on("btnSalir", Event::Click, [&ref](EventArgs&) { ref.close(); });
        return f;
    });
    env.open(traced(env, "frmUno", {textBox("txtProducto", 0), button("btnDialogo", 0, "F1")}, [&](Form& f) {
        f.on("btnDialogo", Event::Click, [&](EventArgs&) {
            f.rt().openForm("FRMDIALOGO");
            env.trace.push_back("back");
        });
    }));
    env.trace.clear();
    env.host.key(keys::functionKey(1));   // a shortcut leaves the focus where it is
    EXPECT_EQ(env.trace, (Trace{"txtProducto LostFocus"}));
    env.host.click("btnSalir");
    // The box gets its focus back before openForm returns to the caller, so "back" comes last and
    // a procedure that goes on after a dialog finds the focus already restored.
    EXPECT_EQ(env.trace, (Trace{"txtProducto LostFocus", "txtProducto GotFocus", "back"}));
}

// The elements share one name and one procedure and are told apart by index, which the trace shows
// in brackets.
TEST(RuntimeEvents, ArrayElementsReachTheArraysProcedureWithTheirIndex) {
    Env env;
    env.open(traced(env, "frmMesas", {button("mesa", 1), button("mesa", 2), button("mesa", 3)}));
    env.trace.clear();
    env.host.click("mesa", 3);
    EXPECT_EQ(env.trace, (Trace{"mesa(3) GotFocus", "mesa(3) Click"}));
    EXPECT_EQ(env.host.top()->array("mesa").size(), 3u);
}

TEST(RuntimeEvents, KeyPressPassesTheCodeByReference) {
    Env env;
    ControlDef clave = textBox("txtClave", 0);
    clave.maxLength = 3;
    env.open(traced(env, "frmUno", {clave, button("btnAceptar")}, [&](Form& f) {
        f.on("txtClave", Event::KeyPress, [&](EventArgs& a) {
            // A code of 0 drops the character. KeyPress runs before the text changes, so a changed
            // code is what gets stored.
            if (a.keyCode == 'x') a.keyCode = 0;        // swallowed
            else if (a.keyCode == 'a') a.keyCode = 'A'; // changed
            else if (a.keyCode == keys::Enter) env.trace.push_back("enter seen");
        });
    }));
    // The a is stored as A, the x is dropped and takes up no room, b and c fill the box to 3, and
    // the d no longer fits: "Abc".
    env.host.type("txtClave", "axbcd");
    EXPECT_EQ(env.host.top()->c("txtClave").text, "Abc");   // at most 3 characters
    env.host.key(keys::Backspace);
    EXPECT_EQ(env.host.top()->c("txtClave").text, "Ab");
    env.trace.clear();
    env.host.key(keys::Enter);
    EXPECT_EQ(env.trace, (Trace{"enter seen"}));   // no default button: nothing more
}

// The box that has the focus sees Enter and Escape as KeyPress first, then the default or cancel
// button is pressed. The focus does not move, so no LostFocus appears between them. Nothing closes
// the form on btnSalir here, as its Click is just traced.
TEST(RuntimeEvents, EnterAndEscapePressTheDefaultAndCancelButtons) {
    Env env;
    ControlDef ok = button("btnAceptar"), out = button("btnSalir");
    ok.isDefault = true;
    out.isCancel = true;
    env.open(traced(env, "frmUno", {textBox("txtCodigo", 0), ok, out}));
    env.trace.clear();
    env.host.key(keys::Enter);
    env.host.key(keys::Escape);
    EXPECT_EQ(env.trace, (Trace{"txtCodigo KeyPress", "btnAceptar Click", "txtCodigo KeyPress", "btnSalir Click"}));
}

TEST(RuntimeEvents, AnEnterThatMovesTheFocusOnIsUsedUpByTheBox) {
    // Enter in an amount box moves on (to the next box, or to Aceptar after
    // the last one) and must not press Aceptar or the default button as well.
    struct Case {
        const char* name;
        const char* next;      // where the box's Enter sends the focus; nullptr: it stays
        bool acceptIsDefault;
        Trace clicks;          // after one Enter
    };
    const Case cases[] = {
        {"on to a button", "btnAceptar", false, {}},
        {"on to the default button", "btnAceptar", true, {}},
        {"on to the next box, with a default button", "txtMonto2", true, {}},
        {"staying, with a default button", nullptr, true, {"btnAceptar Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        ControlDef ok = button("btnAceptar");
        ok.isDefault = c.acceptIsDefault;
        Trace clicks;
        env.open(traced(env, "frmCancelacion", {textBox("txtMonto1", 0), textBox("txtMonto2", 1), ok}, [&](Form& f) {
            // Whether the key is used up depends on the focus having moved, not on keyCode, which
            // the procedure leaves alone. With next null the focus stays and Enter goes on to the
            // default button.
            f.on("txtMonto1", Event::KeyPress, [&f, &c](EventArgs& a) {
                if (a.keyCode == keys::Enter && c.next) f.setFocus(c.next);
            });
            f.on("btnAceptar", Event::Click, [&clicks](EventArgs&) { clicks.push_back("btnAceptar Click"); });
        }));
        env.host.key(keys::Enter);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(env.host.top()->focused()->name(), c.next ? c.next : "txtMonto1");
        if (c.next && std::string(c.next) == "btnAceptar") {
            env.host.key(keys::Enter);   // a second Enter, now on the button, presses it
            // One click in both cases that end on btnAceptar, also when it is the default button:
            // having the focus and being the default do not add up to two.
            EXPECT_EQ(clicks, Trace{"btnAceptar Click"});
        }
    }
}

TEST(RuntimeEvents, DisabledOrHiddenButtonsGetNoClickFromPointerOrShortcut) {
    struct Case {
        const char* name;
        bool enabled, visible;
        bool ctrl;
        int fkey;
        // The sum of one key press and one pointer click. F5 matches the button's shortcut and
        // gives 1 + 1 = 2; Ctrl+F5 and F6 do not match, leaving the pointer's 1; a disabled or
        // hidden button ignores both and gives 0, without the host throwing.
        int clicks;   // by the key and by the pointer
    };
    const Case cases[] = {
        {"enabled, its key", true, true, false, 5, 2},
        {"enabled, Ctrl+ its key", true, true, true, 5, 1},
        {"enabled, another key", true, true, false, 6, 1},
        {"disabled", false, true, false, 5, 0},
        {"hidden", true, false, false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Env env;
        env.open(traced(env, "frmUno", {textBox("txtProducto", 0), button("btnAgrupar", 0, "F5"),
                                        button("btnRepetir", 0, "Ctrl+F7")}, [&](Form& f) {
            f.c("btnAgrupar").enabled = c.enabled;
            f.c("btnAgrupar").visible = c.visible;
        }));
        env.trace.clear();
        env.host.key(keys::functionKey(c.fkey), c.ctrl);
        env.host.click("btnAgrupar");
        const auto clicks = std::count(env.trace.begin(), env.trace.end(), "btnAgrupar Click");
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(RuntimeEvents, CtrlFunctionKeysAndTypedLettersAreNotConfused) {
    Env env;
    env.open(traced(env, "frmUno", {textBox("txtProducto", 0), button("btnConsultar", 0, "F1"),
                                    button("btnRepetir", 0, "Ctrl+F7")}));
    env.trace.clear();
    // F1 is the shortcut of btnConsultar, so a host that compared bare codes would press that
    // button here. The trace must show the letter going into the box and nothing else until
    // Ctrl+F7.
    env.host.type("txtProducto", "p");   // Windows' code of F1 is the letter p
    env.host.key(keys::functionKey(7), true);
    EXPECT_EQ(env.trace, (Trace{"txtProducto KeyPress", "txtProducto Change", "btnRepetir Click"}));
}

// The letter after & in the caption is the access key, matched without regard to case; accessKey
// tells whether a button took it. Unlike a function key shortcut, it moves the focus to the
// button. The caption as shown loses the & and keeps its line break.
TEST(RuntimeEvents, AccessKeysClickTheMarkedButton) {
    Env env;
    ControlDef datos = button("btnDatos");
    datos.caption = "&Datos del \nCliente";
    env.open(traced(env, "frmUno", {datos}));
    env.trace.clear();
    EXPECT_TRUE(env.host.accessKey('d'));
    EXPECT_FALSE(env.host.accessKey('x'));
    EXPECT_EQ(env.trace, (Trace{"btnDatos GotFocus", "btnDatos Click"}));
    EXPECT_EQ(env.host.top()->c("btnDatos").shownCaption(), "Datos del \nCliente");
}

// tick() returns whether the timer's procedure ran, and a refused tick is dropped, not kept for
// later: of all the attempts here, the count at the end finds the first one alone.
TEST(RuntimeTimers, TicksArriveOnlyWhenTheFormIsOnTopAndIdle) {
    Env env;
    FormRegistry::instance().add("FRMENCIMA", [] {
        auto f = makeForm("frmEncima", {button("btnSalir")});
        Form& ref = *f;
        f->on("btnSalir", Event::Click, [&ref](EventArgs&) { ref.close(); });
        return f;
    });
    bool tickInsideProcedure = true;
    env.open(traced(env, "frmPedidos", {timer("Timer", 30000), button("btnDialogo"), button("btnPropio"),
                                        button("btnPreguntar")}, [&](Form& f) {
        f.on("btnDialogo", Event::Click, [&](EventArgs&) { f.rt().openForm("FRMENCIMA"); });
        // Asks the runtime directly from inside a running procedure. The variable starts true, so
        // the false checked later shows that the call was made and refused.
        f.on("btnPropio", Event::Click, [&](EventArgs&) { tickInsideProcedure = f.rt().tick(f, "Timer"); });
        f.on("btnPreguntar", Event::Click, [&](EventArgs&) { f.rt().ask("Seguro?"); });
    }));
    EXPECT_TRUE(env.host.tick("Timer"));
    env.host.click("btnPropio");
    EXPECT_FALSE(tickInsideProcedure);            // a procedure runs to completion first
    env.host.click("btnDialogo");
    EXPECT_FALSE(env.host.tick("Timer"));         // a modal form is open above
    env.host.click("btnSalir");
    env.host.click("btnPreguntar");
    EXPECT_FALSE(env.host.tick("Timer"));         // a message box waits
    env.host.answer(MsgAnswer::No);
    env.host.top()->c("Timer").enabled = false;
    EXPECT_FALSE(env.host.tick("Timer"));         // switched off
    env.host.top()->c("Timer").enabled = true;
    env.host.top()->c("Timer").interval = 0;
    EXPECT_FALSE(env.host.tick("Timer"));         // no interval
    EXPECT_EQ(std::count(env.trace.begin(), env.trace.end(), "Timer Timer"), 1);
}

TEST(RuntimeTimers, ATickThatClosesTheFormEndsWithCloseRequestAndClosed) {
    Env env;
    env.open(traced(env, "frmPedidos", {timer("Timer", 1000)}, [&](Form& f) {
        f.on("Timer", Event::Timer, [&](EventArgs&) { env.trace.push_back("tick"); f.close(); });
    }));
    // The tick counts as delivered even though the form is gone afterwards. close() in a timer's
    // procedure is put off until it ends, just as in a Click.
    EXPECT_TRUE(env.host.tick("Timer"));
    EXPECT_EQ(env.trace, (Trace{"form Opened", "tick", "form CloseRequest", "form Closed"}));
    EXPECT_FALSE(env.host.running());
}

TEST(RuntimeLists, RowClicksSelectAndSortingKeepsTheSelection) {
    Env env;
    ControlDef list = ctl(ControlKind::ListView, "ListView1");
    list.columns = {{"CODIGO", 80}, {"NOMBRE", 200}};
    env.open(traced(env, "frmConsulta", {list}, [&](Form& f) {
        f.on("ListView1", Event::HeaderClick, [&](EventArgs& a) {
            env.trace.push_back("header " + std::to_string(a.column));
            f.c("ListView1").sortBy(a.column);
        });
        Control& l = f.c("ListView1");
        // Sorting is set while the list is empty, so each addRow inserts in order and returns the
        // row's place, counted from 1. "03" goes to 1, "01" goes before it to 1, "02" goes between
        // them to 2.
        l.sortBy(1);
        EXPECT_EQ(l.addRow({"03", "ANA"}), 1);
        EXPECT_EQ(l.addRow({"01", "CARLOS"}), 1);
        EXPECT_EQ(l.addRow({"02", "BETO"}), 2);
    }));
    env.trace.clear();
    env.host.rowClick("ListView1", 3);   // "03 ANA"
    env.host.rowClick("ListView1", 3);   // same row: no new selection
    env.host.doubleClick("ListView1", 1);
    // Selection is raised when the selected row changes, so the second click on row 3 gives
    // RowClick alone. A double click brings the events of a single click first, and on row 1 that
    // includes a new Selection.
    EXPECT_EQ(env.trace, (Trace{"ListView1 GotFocus", "ListView1 Selection", "ListView1 RowClick", "ListView1 RowClick",
                                "ListView1 Selection", "ListView1 RowClick", "ListView1 DoubleClick"}));
    env.host.rowClick("ListView1", 3);
    // Sorting by name puts ANA, BETO, CARLOS in that order. ANA, selected as row 3, is now row 1,
    // and selectedRow has to follow the row rather than keep its number.
    env.host.headerClick("ListView1", 2);
    Control& l = env.host.top()->c("ListView1");
    EXPECT_EQ(l.cell(1, 2), "ANA");
    EXPECT_EQ(l.selectedRow, 1);
    // The list has 3 rows and 2 columns, so 4 and 3 are the first numbers past the end.
    EXPECT_THROW(env.host.rowClick("ListView1", 4), std::runtime_error);
    EXPECT_THROW(env.host.headerClick("ListView1", 3), std::runtime_error);
}

// Options with the same name and different indexes exclude each other, so choosing the second
// switches the first off. The check box starts off, and one click turns it on.
TEST(RuntimeControls, OptionButtonsOfAnArrayAreOneGroupAndCheckBoxesToggle) {
    Env env;
    env.open(traced(env, "frmUno", {ctl(ControlKind::Option, "optNivel", 1), ctl(ControlKind::Option, "optNivel", 2),
                                    ctl(ControlKind::Check, "chkCopia")}));
    env.host.click("optNivel", 1);
    env.host.click("optNivel", 2);
    env.host.click("chkCopia");
    Form& f = *env.host.top();
    EXPECT_FALSE(f.c("optNivel", 1).value);
    EXPECT_TRUE(f.c("optNivel", 2).value);
    EXPECT_TRUE(f.c("chkCopia").value);
}

TEST(RuntimeLifecycle, AValueTooLargeForItsFieldStopsTheStepWithTheFieldNamed) {
    // Five digits with two decimals hold at most 999.99, while 1000.00 needs six. Both objects are
    // static because def keeps a pointer to MONTO.
    static constexpr Field MONTO{"PAGO-MONTO", 0, 5, FieldKind::Unsigned, 2};
    static const FileDef def{"PAGOS", 5, {{0, 1}}, {&MONTO}};
    Env env;
    env.open(traced(env, "frmPago", {button("btnAceptar")}, [&](Form& f) {
        f.on("btnAceptar", Event::Click, [&](EventArgs&) {
            Record r(def);
            r.setNum(MONTO, Decimal::integer(1000));
            env.trace.push_back("stored");
        });
    }));
    // Unlike other exceptions from a procedure, this one does not come out of click(): the user
    // gets a message box, which needs its answer queued. The procedure stops at setNum, so
    // "stored" is not reached.
    env.host.answerNext(MsgAnswer::Ok);
    env.host.click("btnAceptar");
    ASSERT_EQ(env.host.messages.size(), 1u);
    EXPECT_EQ(env.host.messages[0].text, "Monto excede el tamaño del campo PAGO-MONTO!");
    EXPECT_EQ(std::count(env.trace.begin(), env.trace.end(), "stored"), 0);
}
