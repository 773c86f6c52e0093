// Every store operation of a step failing in turn, for a table of the steps
// that write money, documents or fiscal files. A step is run once on a fresh
// fixture to count the operations it makes through the store (K) and keep
// the records it leaves; then once more for every N from 1 to K, on a fresh
// fixture, its Nth operation failing as a lost server fails it (the server
// back for the operations after it: data/testing/failing_store.h); then once
// for each change, begin, commit, create and drop with a full disk. In the
// second mode every operation from the Nth on fails: a server that stays
// lost, so what the step draws after telling the fault (the list again, the
// map, the kitchen rows) meets it too. On the data server the same runs are
// made, in both modes, for a sample of N.
//
// After each run, either every record of the step's files is as the clean
// run left it and the words say so (a success message, or words that say
// what was kept once the fault was met after the commit), or every record is
// as it was before and the words name the fault ("sin conexión con el
// servidor de datos"); never a half-written step, never a success message
// after a failure that kept nothing, never "No se cambió nada" when
// something was kept, no program run that the clean run did not run (a
// document printed on another printer), no procedure failing. A run whose
// fault changed nothing of what the step did, wrote, ran or said passes
// too: the operation failing was one the step may do without. A step of
// several units of work one after another may also stop after one of them
// when its row says what the words then say was kept.
//
// The words are read whole: the fault is told once, as "Problemas con X:
// <cause>! <what was kept, or No se cambió nada.> <what could not be done>"
// (data/record_read.h), what was kept before what was not done; no sentence
// is said twice in the whole step, in one message or in several (unless the
// clean run says it as often); and every message after the fault is one the
// clean run showed too, never its success. The files the step writes to the
// installation's output folders (documents, fiscal command files, reports,
// kitchen tickets, owed prints) are each the clean run's to the byte,
// absent, or owed, and a file absent or owed is told by the fault's message.
//
// A row is a few lines: its fixture, its files, how to drive it and what
// it says (FaultSweepStep); LUDRAMEK_SWEEP_SHOW=1 prints what the clean run
// said, ran, changed and which operations it made, for writing one.
#pragma once
#include "app/headless.h"
#include "app/runtime.h"
#include "app/testing/headless_driving.h"
#include "data/record_read.h"
#include "data/testing/failing_store.h"
#include "data/testing/pg_server.h"
#include "forms/testing/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace ludramek::testing {

// The records of a step's files: each file's records' bytes in key order.
using StepRecords = std::map<std::string, std::vector<std::string>>;
// The files of the output folders by their path in the installation, with
// their bytes.
using OutputFiles = std::map<std::string, std::string>;

// One row of the table: a step, the fixture it runs in (F a Fixture, or a
// fixture that holds one as `fx`) and what it says.
template <class F>
struct FaultSweepStep {
    const char* name;
    // A fresh fixture with the step's records, on the data server of the
    // connection string given ("" for the embedded store).
    std::function<std::unique_ptr<F>(const std::string& server)> make;
    // Every record file the step may change.
    std::vector<const FileDef*> files;
    // Drives the step (clicks, keys) on the runtime given, whose store is
    // the failing one; the engine answers the boxes it leaves open.
    std::function<void(Runtime&, F&)> step;
    // What the step says when it has done its work (none: it says nothing).
    std::vector<std::string> done;
    // Words by which the step says its work was kept when a fault met after
    // its commit stopped what follows (part of a message).
    std::vector<std::string> kept;
    // Answers to the step's questions by their text; any other box is
    // answered OK, or its default when it asks.
    std::map<std::string, MsgAnswer> answers;
    // Runs first, nothing failing yet: opens the step's screen, types its
    // amounts.
    std::function<void(Runtime&, F&)> before;
    // What a print after the commit may legitimately leave otherwise when a
    // fault stops it (a kitchen ticket left owed): applied to the records of
    // the clean run and of the faulty one before they are compared.
    std::function<void(StepRecords&)> owed;
    // Words that tell that what `owed` made up for is sent at the next
    // start (part of a message): a run that left such a print owed says
    // them, and a run that left none does not. None: not asked.
    std::string owedWords;
    // A step of several units of work, one after another (a payment, then
    // the fiscal invoice made from it): what the words say once the nth
    // unit landed and a fault stopped the ones after it (part of a
    // message). The records may then stand as the clean run left them
    // after that unit. None: the step is all or nothing.
    std::vector<std::string> keptAfterUnit;
    // What must hold after every run, whatever failed (a document annulled
    // only with its credit note sent or owed): "" when it holds, else what
    // does not.
    std::function<std::string(F&)> holds;
    // A step that writes nothing (the floor map drawn after a shift of
    // sales): its clean run changes no record, and a fault met in it says
    // "No se cambió nada.", whatever the steps before it kept.
    bool keepsNothing = false;
};

using ludramek::Failing;   // the Nth operation alone, or every one from it

inline const char* failingWords(Failing mode) {
    return mode == Failing::Once ? "failing" : "and every one after it failing";
}

// What one run of a step left.
struct StepRun {
    int operations = 0;
    std::vector<std::string> made;   // the operations in words, in order
    std::string failed;              // the operation that failed ("" none)
    StepRecords before, after;
    std::vector<StepRecords> afterUnits;   // after each outermost commit, in order
    std::vector<std::string> shown;      // the boxes' texts
    // For each box, the message as its step gave it when the box showed only
    // part of it (Message::given), else "".
    std::vector<std::string> given;
    std::vector<std::string> commands;   // the programs run
    std::vector<std::string> errors;     // procedures that failed, the driver's exceptions
    std::string broken;                  // what of the row's `holds` did not hold
    OutputFiles written;                 // the output files the step made or changed
};

// The form fixture of F.
template <class F>
Fixture& formFixture(F& f) {
    if constexpr (std::is_base_of_v<Fixture, F>) return f;
    else return f.fx;
}

// The records of `files` in the fixture's store.
inline StepRecords recordsOf(Fixture& fx, const std::vector<const FileDef*>& files) {
    StepRecords out;
    for (const FileDef* def : files) {
        auto& rows = out[def->name];
        if (!fx.store->exists(def->name)) continue;
        for (const Record& r : fx.all(*def)) rows.emplace_back(r.bytes());
    }
    return out;
}

// The installation's output folders: what the steps print and owe.
inline OutputFiles outputFiles(Fixture& fx) {
    namespace fs = std::filesystem;
    OutputFiles out;
    for (const char* folder : {"DOCUMENTOS", "REPORTES", "COMANDAS"}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fx.dir / folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            out[fs::relative(it->path(), fx.dir).generic_string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return out;
}

// What `after` holds that `before` did not, or held otherwise.
inline OutputFiles filesWritten(const OutputFiles& before, const OutputFiles& after) {
    OutputFiles out;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) out.emplace(name, bytes);
    }
    return out;
}

// Answers every box the screen waits on: by `answers`, else OK (a question
// its default).
inline void answerBoxes(HeadlessHost& host, const std::map<std::string, MsgAnswer>& answers) {
    for (int i = 0; i < 100; ++i) {
        const Message* m = host.pendingMessage();
        if (!m) return;
        const auto it = answers.find(m->text);
        host.answer(it != answers.end() ? it->second : m->buttons == MsgButtons::Ok ? MsgAnswer::Ok : m->defaultAnswer);
    }
    throw std::runtime_error("the screen keeps asking: " + host.pendingMessage()->text);
}

// Runs `s` on a fresh fixture, its nth operation failing with `fault` (0:
// none fails), alone or with every one after it.
template <class F>
StepRun runStep(const FaultSweepStep<F>& s, const std::string& server, int n, StoreFault fault,
                Failing mode = Failing::Once) {
    StepRun out;
    const std::unique_ptr<F> made = s.make(server);
    Fixture* fx = &formFixture(*made);
    const size_t log0 = fx->host.log.size();
    size_t shown0 = 0, commands0 = 0;
    {
        FailingStore failing(*fx->store);
        Runtime rt(fx->host, failing, fx->session, fx->clock, fx->paths, fx->commands);
        fx->host.attach(rt);
        try {
            if (s.before) s.before(rt, *made);
            answerBoxes(fx->host, s.answers);
            out.before = recordsOf(*fx, s.files);
            out.written = outputFiles(*fx);
            shown0 = fx->host.messages.size();
            commands0 = fx->commands.lines.size();
            failing.failOperation(n, fault, mode);
            failing.afterCommit = [&] { out.afterUnits.push_back(recordsOf(*fx, s.files)); };
            s.step(rt, *made);
            answerBoxes(fx->host, s.answers);
        } catch (const std::exception& e) {
            out.errors.push_back(e.what());
        }
        out.operations = failing.operations();
        out.made = failing.operationsMade();
        out.failed = failing.failedOperation();
        fx->host.stop();   // the forms the step left open go before their runtime
        fx->host.attach(fx->rt);
    }
    out.shown = test_support::messagesFrom(fx->host, shown0);
    for (size_t i = shown0; i < fx->host.messages.size(); ++i) out.given.push_back(fx->host.messages[i].given);
    for (size_t i = commands0; i < fx->commands.lines.size(); ++i) out.commands.push_back(fx->commands.lines[i]);
    for (size_t i = log0; i < fx->host.log.size(); ++i)
        if (fx->host.log[i].rfind("error: ", 0) == 0) out.errors.push_back(fx->host.log[i]);
    out.after = recordsOf(*fx, s.files);
    out.written = filesWritten(out.written, outputFiles(*fx));
    if (s.holds) out.broken = s.holds(*made);
    return out;
}

// The files whose records differ between two pictures.
inline std::string filesDiffering(const StepRecords& a, const StepRecords& b) {
    std::string out;
    for (const auto& [file, rows] : a) {
        const auto it = b.find(file);
        if (it == b.end() || it->second != rows) out += (out.empty() ? "" : ", ") + file;
    }
    return out;
}

// True when `part` is `whole` with some of its elements left out.
inline bool leavesOnlyOut(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    size_t at = 0;
    for (const std::string& p : part) {
        while (at < whole.size() && whole[at] != p) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

// The sentences of `text`, each with its closing mark (".", "!", "?").
inline std::vector<std::string> sentencesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = at;
        while (end < text.size() && !((text[end] == '.' || text[end] == '!' || text[end] == '?') &&
                                      (end + 1 == text.size() || text[end + 1] == ' ')))
            ++end;
        out.push_back(text.substr(at, end + 1 - at));
        at = end + 2;
    }
    return out;
}

// The sentences of a message's words after its first "!" (of the fault's
// cause).
inline std::vector<std::string> sentencesAfterCause(const std::string& message) {
    const size_t at = message.find("! ");
    if (at == std::string::npos) return {};
    return sentencesOf(message.substr(at + 2));
}

// A sentence that says what stands ("La factura 0100000001 quedó grabada.").
inline bool saysKept(const std::string& sentence) {
    return (sentence.find("quedó") != std::string::npos || sentence.find("quedaron") != std::string::npos) &&
           sentence.find(" no ") == std::string::npos;
}

// What is wrong with the words of a run whose fault was told in words of
// `cause`: the one form, what was kept first, each sentence once in the
// whole step; after it only messages the clean run showed too, never its
// success, or what a later message of the same cause alone has to say once
// that cause was told (app/kept_work.h), said once.
template <class F>
std::vector<std::string> wordsFaults(const FaultSweepStep<F>& s, const StepRun& clean, const StepRun& run,
                                     const std::string& cause) {
    std::vector<std::string> wrong;
    size_t told = run.shown.size();
    for (size_t i = 0; i < run.shown.size(); ++i) {
        const std::string& m = run.shown[i];
        if (m.find(cause) == std::string::npos) continue;
        if (told != run.shown.size()) {
            wrong.push_back("the fault told again: \"" + m + "\"");
            continue;
        }
        told = i;
        const size_t colon = m.find(": " + cause + "!");
        if (m.rfind("Problemas con ", 0) != 0 || colon == std::string::npos || m.find(':') != colon)
            wrong.push_back("not in the one form: \"" + m + "\"");
        const std::vector<std::string> sentences = sentencesAfterCause(m);
        if (sentences.empty()) wrong.push_back("nothing after the cause: \"" + m + "\"");
        bool undone = false;
        for (size_t k = 0; k < sentences.size(); ++k) {
            const std::string& sentence = sentences[k];
            if (sentence == kNothingChanged && k != 0) wrong.push_back("\"" + sentence + "\" after other words");
            if (saysKept(sentence) && undone) wrong.push_back("\"" + sentence + "\" after what was not done");
            if (!saysKept(sentence) && sentence != kNothingChanged) undone = true;
        }
        if (!sentences.empty() && sentences[0] != kNothingChanged && !saysKept(sentences[0]))
            wrong.push_back("neither what was kept nor \"" + std::string(kNothingChanged) + "\" first: \"" + m +
                            "\"");
    }
    for (size_t i = told + 1; i < run.shown.size(); ++i) {
        const std::string& m = run.shown[i];
        if (m.find(cause) != std::string::npos) continue;
        // Only the own part of a message its step gave with the cause told.
        const std::string& given = i < run.given.size() ? run.given[i] : std::string();
        const bool ownPartAlone = given.find(": " + cause + "!") != std::string::npos &&
                                  storeFaultOwnWords(given) == m &&
                                  std::count(run.shown.begin() + long(told), run.shown.end(), m) == 1;
        if (ownPartAlone) continue;
        if (std::find(clean.shown.begin(), clean.shown.end(), m) == clean.shown.end())
            wrong.push_back("after the fault a message the clean run never showed: \"" + m + "\"");
        else if (std::find(s.done.begin(), s.done.end(), m) != s.done.end())
            wrong.push_back("a success message after the fault: \"" + m + "\"");
    }
    // Each sentence once in the whole step, in one message or in several.
    std::map<std::string, int> inRun, inClean;
    for (const std::string& m : clean.shown)
        for (const std::string& sentence : sentencesOf(m)) ++inClean[sentence];
    for (const std::string& m : run.shown)
        for (const std::string& sentence : sentencesOf(m)) ++inRun[sentence];
    for (const auto& [sentence, times] : inRun)
        if (times > 1 && times > inClean[sentence])
            wrong.push_back("\"" + sentence + "\" said " + std::to_string(times) + " times in the step");
    return wrong;
}

// A credit note promised to the owed folder.
inline bool owedPrint(const std::string& name) { return name.find("/PENDIENTES/") != std::string::npos; }

// What is wrong with the files a run wrote to the output folders: each is
// the clean run's, absent, or owed, and what is absent is told with the
// fault, what is owed as going at the next start. (A promise left by a
// commit that met a lost server, its records unchanged, is no print owed:
// the next start finds its document not annulled and drops it.)
inline std::vector<std::string> filesFaults(const StepRun& clean, const StepRun& run, const std::string& cause) {
    std::vector<std::string> wrong;
    const auto said = [&](const std::string& words) {
        return std::any_of(run.shown.begin(), run.shown.end(), [&](const std::string& m) {
            return m.find(cause) != std::string::npos && m.find(words) != std::string::npos;
        });
    };
    const bool faultTold = said("");
    bool missing = false;
    for (const auto& [name, bytes] : run.written) {
        const auto inClean = clean.written.find(name);
        if (owedPrint(name) && inClean == clean.written.end()) {
            if (run.after != run.before && !said("al entrar de nuevo"))
                wrong.push_back(name + " owed and the words do not say so");
            continue;
        }
        if (inClean == clean.written.end())
            wrong.push_back("wrote " + name + ", which the clean run did not");
        else if (inClean->second != bytes)
            wrong.push_back("wrote " + name + " unlike the clean run");
    }
    for (const auto& [name, bytes] : clean.written)
        if (!run.written.count(name) && !owedPrint(name)) missing = true;
    if (missing && !faultTold) wrong.push_back("a file absent and the fault not told");
    return wrong;
}

// What is wrong with `run` (its fault `fault`) against the clean run; none
// when it kept the rules.
template <class F>
std::vector<std::string> faultsOf(const FaultSweepStep<F>& s, const StepRun& clean, const StepRun& run,
                                  StoreFault fault) {
    std::vector<std::string> wrong = run.errors;
    if (!run.broken.empty()) wrong.push_back(run.broken);
    const auto said = [&](auto pred) { return std::any_of(run.shown.begin(), run.shown.end(), pred); };
    const std::string cause = faultWords(fault);
    const bool namesCause = said([&](const std::string& t) { return t.find(cause) != std::string::npos; });
    const bool saysDone = said([&](const std::string& t) {
        return std::find(s.done.begin(), s.done.end(), t) != s.done.end();
    });
    const bool saysKept = saysDone || said([&](const std::string& t) {
        return std::any_of(s.kept.begin(), s.kept.end(),
                           [&](const std::string& k) { return t.find(k) != std::string::npos; });
    });
    const bool saysNothingChanged =
        said([&](const std::string& t) { return t.find(kNothingChanged) != std::string::npos; });

    const auto owed = [&](StepRecords records) {
        if (s.owed) s.owed(records);
        return records;
    };
    for (std::string& w : wordsFaults(s, clean, run, cause)) wrong.push_back(std::move(w));
    for (std::string& w : filesFaults(clean, run, cause)) wrong.push_back(std::move(w));
    const StepRecords after = owed(run.after);
    const bool unchanged = run.after == run.before;
    // A print left owed: a file `owed` makes up for stands otherwise than
    // the clean run left it, only in what `owed` makes up for.
    const StepRecords cleanOwed = owed(clean.after);
    bool leftOwed = false;
    for (const auto& [file, records] : clean.after) {
        const auto made = cleanOwed.find(file), ran = run.after.find(file), ranOwed = after.find(file);
        if (made == cleanOwed.end() || made->second == records || ran == run.after.end()) continue;
        if (ran->second != records && ranOwed != after.end() && ranOwed->second == made->second) leftOwed = true;
    }
    // The words on what is owed: said when a print is owed, and only then.
    const auto owedWordsFaults = [&](bool owedNow) {
        if (s.owedWords.empty() || unchanged) return;
        const bool sayOwed = said([&](const std::string& t) { return t.find(s.owedWords) != std::string::npos; });
        if (owedNow && !sayOwed) wrong.push_back("a print left owed and the words do not say \"" + s.owedWords + "\"");
        if (!owedNow && sayOwed) wrong.push_back("no print left owed and the words say \"" + s.owedWords + "\"");
    };
    const bool complete = after == owed(clean.after);
    // The units of a step of several that landed before the fault stopped it.
    size_t unitsKept = 0;
    for (size_t u = 0; u < s.keptAfterUnit.size() && u + 1 < clean.afterUnits.size(); ++u)
        if (after == owed(clean.afterUnits[u])) unitsKept = u + 1;
    if (!leavesOnlyOut(run.commands, clean.commands)) wrong.push_back("ran a program the clean run did not run");
    if (s.keepsNothing) {
        const bool asClean = run.shown == clean.shown && run.commands == clean.commands;
        if (!unchanged) wrong.push_back("changed " + filesDiffering(run.after, run.before) + ", which it never does");
        if (!asClean && !namesCause) wrong.push_back("the cause not named");
        for (const std::string& m : run.shown) {
            const std::vector<std::string> sentences = sentencesAfterCause(m);
            if (m.find(cause) != std::string::npos && (sentences.empty() || sentences[0] != kNothingChanged))
                wrong.push_back("a step that keeps nothing says otherwise: \"" + m + "\"");
        }
    } else if (unchanged) {
        if (!namesCause) wrong.push_back("nothing written and the cause not named");
        if (saysDone) wrong.push_back("a success message after a failure");
    } else if (complete) {
        const bool asClean = run.shown == clean.shown && run.commands == clean.commands && run.after == clean.after;
        if (!asClean) {
            if (!namesCause) wrong.push_back("written and the cause not named");
            if (saysNothingChanged) wrong.push_back("\"" + std::string(kNothingChanged) + "\" though it was written");
            if (!saysKept) wrong.push_back("written and the words do not say so");
        }
        if (!asClean) owedWordsFaults(leftOwed);
    } else if (unitsKept > 0) {
        const std::string& words = s.keptAfterUnit[unitsKept - 1];
        if (!namesCause) wrong.push_back("stopped after unit " + std::to_string(unitsKept) + " and the cause not named");
        if (saysNothingChanged) wrong.push_back("\"" + std::string(kNothingChanged) + "\" though a unit landed");
        if (!said([&](const std::string& t) { return t.find(words) != std::string::npos; }))
            wrong.push_back("stopped after unit " + std::to_string(unitsKept) + " and the words do not say \"" + words +
                            "\"");
        owedWordsFaults(leftOwed);
    } else {
        wrong.push_back("half written: " + filesDiffering(after, owed(clean.after)) + " unlike the clean run, " +
                        filesDiffering(run.after, run.before) + " changed");
    }
    return wrong;
}

inline std::string quoted(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + t + "\"";
    return out.empty() ? "(none)" : out;
}

// The clean run of `s`: it must change the step's records and say what the
// row says it says; nullopt (the test failed) when it did not.
template <class F>
std::optional<StepRun> cleanRun(const FaultSweepStep<F>& s, const std::string& server) {
    StepRun clean = runStep(s, server, 0, StoreFault::NoServer);
    // LUDRAMEK_SWEEP_SHOW=1: what the clean run said, ran and did, for writing a row.
    if (const char* show = std::getenv("LUDRAMEK_SWEEP_SHOW"); show && std::string(show) == "1")
        std::printf("[ clean    ] %s\n  said: %s\n  ran: %s\n  changed: %s\n  operations: %s\n", s.name,
                    quoted(clean.shown).c_str(), quoted(clean.commands).c_str(),
                    filesDiffering(clean.after, clean.before).c_str(), quoted(clean.made).c_str());
    const bool changes = clean.after != clean.before;
    bool good = clean.errors.empty() && changes != s.keepsNothing && clean.broken.empty();
    EXPECT_EQ(clean.broken, "") << s.name;
    EXPECT_TRUE(clean.errors.empty()) << s.name << ": " << quoted(clean.errors) << "; it said " << quoted(clean.shown);
    if (s.keepsNothing) EXPECT_FALSE(changes) << s.name << ": the clean run changed records";
    else EXPECT_TRUE(changes) << s.name << ": the clean run changed nothing";
    for (const std::string& d : s.done) {
        const bool said = std::find(clean.shown.begin(), clean.shown.end(), d) != clean.shown.end();
        EXPECT_TRUE(said) << s.name << ": the clean run did not say \"" << d << "\"; it said " << quoted(clean.shown);
        good = good && said;
    }
    if (!good) return std::nullopt;
    return clean;
}

// Runs `s` with operation `n` failing with `fault`, alone or with every one
// after it, and judges it.
template <class F>
void expectKeptTheRules(const FaultSweepStep<F>& s, const std::string& server, const StepRun& clean, int n,
                        StoreFault fault, Failing mode = Failing::Once) {
    const StepRun run = runStep(s, server, n, fault, mode);
    const std::vector<std::string> wrong = faultsOf(s, clean, run, fault);
    if (!wrong.empty())
        ADD_FAILURE() << s.name << ", operation " << n << " of " << clean.operations << " (" << run.failed << ") "
                      << failingWords(mode) << " with \"" << faultWords(fault) << "\": " << quoted(wrong)
                      << "\n  said: " << quoted(run.shown) << "\n  ran: " << quoted(run.commands);
}

// The operations that write: where a full disk fails a step.
inline bool writes(const std::string& operation) {
    for (const char* w : {"write", "writeEach", "rewrite", "remove", "moveRanges", "begin", "commit", "create", "drop"})
        if (operation == w || operation.rfind(std::string(w) + " ", 0) == 0) return true;
    return false;
}

// The whole sweep on the embedded store. Once: every operation with a lost
// server, every writing one with a full disk. FromThenOn: a server lost
// from each operation on, but the second and later of a run of the same
// operation (the records of one walk): each operation the step makes is
// still the first to fail in one run. Tells K on the test's output.
template <class F>
void expectEveryOperationFault(const FaultSweepStep<F>& s, Failing mode = Failing::Once) {
    const auto started = std::chrono::steady_clock::now();
    const std::optional<StepRun> measured = cleanRun(s, "");
    if (!measured) return;
    const StepRun& clean = *measured;
    int runs = 0;
    for (int n = 1; n <= clean.operations; ++n) {
        const bool again = n > 1 && clean.made[size_t(n - 1)] == clean.made[size_t(n - 2)];
        if (mode == Failing::FromThenOn && again) continue;
        expectKeptTheRules(s, "", clean, n, StoreFault::NoServer, mode);
        ++runs;
    }
    int full = 0;
    for (int n = 1; mode == Failing::Once && n <= clean.operations; ++n)
        if (writes(clean.made[size_t(n - 1)])) {
            expectKeptTheRules(s, "", clean, n, StoreFault::DiskFull);
            ++full;
        }
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    if (mode == Failing::Once)
        std::printf("[ sweep    ] %s: %d operations, %d of them writing; %lld ms\n", s.name, clean.operations, full,
                    static_cast<long long>(ms));
    else
        std::printf("[ sweep    ] %s: %d operations, the server lost from %d of them on; %lld ms\n", s.name,
                    clean.operations, runs, static_cast<long long>(ms));
}

// The same on the data server (a fresh schema for each run): the Nth
// operation failing alone for `samples` operations spread evenly from the
// first to the last, and the step's first commit; the server lost from the
// first operation on, from the first commit on, and from halfway between it
// and the last. Skipped without a server.
template <class F>
void expectSampledOperationFaults(const FaultSweepStep<F>& s, int samples = 6) {
    std::string why;
    const auto server = [&why] { return test_support::freshServerStore(why); };
    const std::optional<std::string> first = server();
    if (!first) GTEST_SKIP() << "no PostgreSQL server for the tests: " << why;
    const std::optional<StepRun> measured = cleanRun(s, *first);
    if (!measured) return;
    const StepRun& clean = *measured;
    const int k = clean.operations;
    std::set<int> once{1, k};
    for (int i = 1; i < samples - 1; ++i) once.insert(1 + i * (k - 1) / (samples - 1));
    const auto found = std::find(clean.made.begin(), clean.made.end(), "commit");
    const int commit = found != clean.made.end() ? int(found - clean.made.begin()) + 1 : 1;
    once.insert(commit);
    const std::set<int> fromThenOn{1, commit, commit + (k - commit + 1) / 2};
    for (const auto& [mode, chosen] : {std::pair{Failing::Once, once}, std::pair{Failing::FromThenOn, fromThenOn}})
        for (int n : chosen) {
            const std::optional<std::string> fresh = server();
            if (!fresh) {
                ADD_FAILURE() << "no fresh schema on the server: " << why;
                return;
            }
            expectKeptTheRules(s, *fresh, clean, n, StoreFault::NoServer, mode);
        }
    std::printf("[ sample   ] %s: %zu of %d operations on the server failing alone, %zu with the server lost from "
                "them on\n",
                s.name, once.size(), k, fromThenOn.size());
}

// Every row of a table.
template <class F>
void expectEveryOperationFault(const std::vector<FaultSweepStep<F>>& steps, Failing mode = Failing::Once) {
    for (const FaultSweepStep<F>& s : steps) expectEveryOperationFault(s, mode);
}
template <class F>
void expectSampledOperationFaults(const std::vector<FaultSweepStep<F>>& steps) {
    for (const FaultSweepStep<F>& s : steps) expectSampledOperationFaults(s);
}

} // namespace ludramek::testing
