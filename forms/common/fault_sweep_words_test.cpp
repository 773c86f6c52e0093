// How the operation fault sweep (forms/testing/operation_faults.h) reads a
// run's words after its fault was told: a later message passes when the
// clean run showed it too, or when it is what a later message of the same
// cause alone has to say (app/kept_work.h), said once; any other new
// sentence fails the run.
#include "forms/testing/operation_faults.h"

#include <gtest/gtest.h>

namespace ludramek::testing {
namespace {

TEST(FaultSweepWords, ALaterSentencePassesOnlyAsTheCleanRunsOrAsTheOwnPartOfTheCauseTold) {
    const std::string cause = faultWords(StoreFault::NoServer);
    const std::string told = "Problemas con PEDIDOS-R: " + cause + "! No se cambió nada.";
    const std::string own = "La anulación no fue impresa.";
    const std::string givenWithCause = "Problemas con CAJAS: " + cause + "! No se cambió nada. " + own;
    const std::string givenWithAnother =
        "Problemas con CAJAS: " + faultWords(StoreFault::DiskFull) + "! No se cambió nada. " + own;
    const std::string question = "Desea eliminar pedido?";
    struct Box {
        std::string shown, given;
    };
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        bool passes;
    };
    const Case cases[] = {
        {"the own part of a later message of the cause told", {{question, ""}, {told, ""}, {own, givenWithCause}}, true},
        {"a message the clean run showed", {{told, ""}, {question, ""}}, true},
        {"a sentence no message of the cause gave", {{question, ""}, {told, ""}, {own, ""}}, false},
        {"the own part of a message of another cause", {{question, ""}, {told, ""}, {own, givenWithAnother}}, false},
        {"the own part of the cause told, said twice",
         {{question, ""}, {told, ""}, {own, givenWithCause}, {own, givenWithCause}},
         false},
    };
    const FaultSweepStep<Fixture> step{.name = "a step"};
    StepRun clean;
    clean.shown = {question};
    for (const Case& c : cases) {
        StepRun run;
        for (const Box& b : c.boxes) {
            run.shown.push_back(b.shown);
            run.given.push_back(b.given);
        }
        const std::vector<std::string> wrong = wordsFaults(step, clean, run, cause);
        EXPECT_EQ(wrong.empty(), c.passes) << c.what << ": " << quoted(wrong);
    }
}

} // namespace
} // namespace ludramek::testing
