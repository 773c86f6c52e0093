/*
 * Checks the parsing of a weight line, then whole weighings against shell scripts in a temporary
 * folder. A test writes its batch file through ScaleStation and weighs; the script decides what
 * lands in the weight file.
 */
#include "devices/scale.h"
#include "data/testing/store.h"
#include <fstream>
#include <gtest/gtest.h>

namespace ludramek {
namespace {

namespace fs = std::filesystem;

TEST(Scale, WeightOfTheFirstLine) {
    struct Case { const char* line; std::optional<long long> thousandths; };
    // "00000" is a weight of zero, not a missing one. Text after the fifth character is ignored,
    // but a leading blank, sign or point is no digit.
    for (const Case c : {Case{"01250", 1250}, Case{"01250 KG ESTABLE", 1250}, Case{"00000", 0},
                         Case{"99999", 99999}, Case{"1.250", std::nullopt}, Case{" 1250", std::nullopt},
                         Case{"-0125", std::nullopt}, Case{"012", std::nullopt}}) {
        const auto w = weightOfLine(c.line);
        ASSERT_EQ(w.has_value(), c.thousandths.has_value()) << c.line;
        if (w) {
            EXPECT_EQ(*w, Decimal(*c.thousandths, 3)) << c.line;
        }
    }
}

// A cash box whose batch files are real programs of its installation.
struct ScaleStation {
    // Must stay above `runner`: members are initialized in this order, and the runner is built
    // from this path.
    store_testing::TempFolder dir;
    ProcessRunner runner{PathResolver(dir.path)};
    int box;

    explicit ScaleStation(int cashBox) : box(cashBox) {}
    // PESAJE01.BAT as the installation has it: a script.
    void batch(const std::string& name, const std::string& body) {
        std::ofstream(dir.path / (name + ".sh")) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(dir.path / (name + ".sh"), fs::perms::owner_all);
    }
    // Keeps the weight alone, so a refusal looks like no weight here.
    std::optional<Decimal> weigh() { return weighOnScale(runner, PathResolver(dir.path), box).weight; }
};

TEST(Scale, TheDemoScaleDeliversItsWeight) {
    ScaleStation st(1);
    fs::create_directories(st.dir.path / "bin");
    fs::copy_file(fs::path(LUDRAMEK_SOURCE) / "demo/devices/dispositivo.sh", st.dir.path / "bin/dispositivo.sh");
    // The script finds its own folder through $0 and passes its batch name on as the first
    // argument.
    st.batch("PESAJE01", "exec \"$(dirname \"$0\")/bin/dispositivo.sh\" PESAJE01.BAT \"$@\"");
    EXPECT_EQ(st.weigh(), Decimal(1250, 3));
}

TEST(Scale, NoWeightAfterABoundedWait) {
    ScaleStation st(2);
    // Never writes a weight, but adds one line per run, so the lines counted below are the
    // attempts made.
    st.batch("PESAJE02", "mkdir -p BALANZA02; echo run >> runs.txt");
    EXPECT_EQ(st.weigh(), std::nullopt);
    std::ifstream runs(st.dir.path / "runs.txt");
    int count = 0;
    for (std::string line; std::getline(runs, line);) ++count;
    EXPECT_EQ(count, kScaleAttempts);
}

TEST(Scale, SomethingThatIsNotAWeightIsNoWeight) {
    ScaleStation st(3);
    // Five characters long, so it is the point that fails it, not the length.
    st.batch("PESAJE03", "mkdir -p BALANZA03; printf '1.250\\r\\n' > BALANZA03/PESO.TXT");
    EXPECT_EQ(st.weigh(), std::nullopt);
}

TEST(Scale, ACashBoxWithoutAScaleGetsNoWeight) {
    ScaleStation st(4);
    EXPECT_EQ(st.weigh(), std::nullopt);
    // Box 4 is turned away before the runner is used.
    EXPECT_TRUE(st.runner.history().empty());
}

} // namespace
} // namespace ludramek
