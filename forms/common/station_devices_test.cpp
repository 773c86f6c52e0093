/*
 * Checks which setting decides the pole display, and what a scale reading gives for each kind of
 * weight file. The scale cases run readScale on a fixture whose command hook plays the batch file,
 * putting the answer in place when the program is run. Messages are answered as they appear, then
 * the weight, the messages and the runs are compared.
 */
#include "forms/common/station_devices.h"
#include "data/answer_file.h"
#include "devices/scale.h"
#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "forms/testing/fixture.h"
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ludramek {
namespace {

using testing::Fixture;
namespace C = layout::CAJAS;
namespace E = layout::EMPRESAS;

TEST(PoleDisplay, InUseByTheWorkstationOrTheCashBox) {
    struct Case { int local; const char* visor; int cashBox; bool inUse; };
    // In each row the two settings disagree, so reading the wrong one fails.
    for (const Case c : {Case{1, "S", 0, true}, Case{1, "N", 1, false}, Case{0, "S", 0, false},
                         Case{0, "N", 1, true}}) {
        Session s;
        s.empresaLoaded = true;
        s.regEmpPar.setNum(E::USA_CONFIGURACION_LOCAL, c.local);
        s.configuracionLocal = c.visor;
        s.reg07Par.setNum(C::VISOR, c.cashBox);
        EXPECT_EQ(poleDisplayInUse(s), c.inUse) << c.local << c.visor << c.cashBox;
    }
}

// The cash box's scale: its weight comes back; anything else tells the
// cashier and gives no weight. A blank first line is no weight yet: the
// batch file is run again, a bounded number of times. However large the
// weight file, only the start of its first line is read.
TEST(Scale, TheWeightComesBackOrTheCashierIsTold) {
    std::string huge;
    for (int i = 0; i < 2 << 20; ++i) huge += "\r\n";   // 4 MB of empty lines
    const std::vector<std::string> runOnce = {"PESAJE01.BAT"};
    const std::vector<std::string> runsAll(size_t(kScaleAttempts), "PESAJE01.BAT");
    const std::vector<std::string> noWeight = {"Balanza no entrega peso!"};
    struct Case {
        const char* what;
        std::string delivered;   // "<pipe>": a named pipe in place of the file
        std::optional<Decimal> weight;
        std::vector<std::string> messages;
        std::vector<std::string> runs;
    };
    // The weight is five digits with three implied decimals: "01250" is 1.250. A malformed first
    // line ends the reading after one run, while an empty one, or a pipe, uses up the attempts.
    const Case cases[] = {
        {"weight", "01250\r\n", Decimal(1250, 3), {}, runOnce},
        {"weight, then a huge rest", "01250" + huge, Decimal(1250, 3), {}, runOnce},
        {"letters", "ERROR balanza\r\n", std::nullopt, noWeight, runOnce},
        {"a point", "1.250\r\n", std::nullopt, noWeight, runOnce},
        {"a sign", "-0125\r\n", std::nullopt, noWeight, runOnce},
        {"control bytes", "01\x1b" "50\r\n", std::nullopt, noWeight, runOnce},
        {"NUL bytes", std::string(20, '\0'), std::nullopt, noWeight, runOnce},
        {"short line", "012\r\n", std::nullopt, noWeight, runOnce},
        {"empty first line", "\r\n01250\r\n", std::nullopt, noWeight, runsAll},
        {"huge file", huge, std::nullopt, noWeight, runsAll},
        {"pipe", "<pipe>", std::nullopt, noWeight, runsAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.session.reg07Par.setText(C::CAJA, "01");
        const auto file = f.paths.resolve("BALANZA01\\PESO.TXT");
        // Runs on each attempt, so a retry meets the same content again.
        f.commands.onRun = [&](const CommandSpec&) {
            if (c.delivered == "<pipe>") {
                std::filesystem::create_directories(file->parent_path());
                // mkfifo fails on an existing name, so the pipe of the previous attempt goes
                // first. Opening a pipe that has no writer for plain reading blocks, so a reader
                // that did so would hang here.
                std::filesystem::remove(*file);
                ::mkfifo(file->c_str(), 0600);
            } else {
                f.writeFile("BALANZA01\\PESO.TXT", c.delivered);
            }
        };
        // Starts at 3.000, a weight no case expects, so an empty result must come from readScale
        // itself.
        std::optional<Decimal> got = Decimal(3000, 3);
        f.host.start([&] { got = readScale(f.rt); });
        while (f.host.pendingMessage()) f.host.answer(MsgAnswer::Ok);
        EXPECT_EQ(got, c.weight);
        std::vector<std::string> messages;
        for (const auto& m : f.host.messages) messages.push_back(m.text);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(f.commands.lines, c.runs);
        // Reads the file once more to check the bound: even the 4 MB file costs at most one chunk.
        EXPECT_LE(readWeightAnswer(*file).bytesRead, AnswerFile::kChunk);
    }
}

} // namespace
} // namespace ludramek
