#include "devices/scale.h"
#include "app/command.h"
#include "data/decimal.h"
#include "data/layouts/cajas.h"
#include "forms/testing/fixture.h"
#include <fstream>
#include <gtest/gtest.h>

namespace ludramek {
namespace {

using testing::Fixture;
namespace C = layout::CAJAS;
namespace fs = std::filesystem;

TEST(Scale, WeightOfTheFirstLine) {
    struct Case { const char* line; std::optional<long long> thousandths; };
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

// A workstation whose batch files are real programs of its installation.
struct ScaleStation {
    Fixture f;
    ProcessRunner runner{f.paths};
    Runtime rt{f.host, *f.store, f.session, f.clock, f.paths, runner};

    explicit ScaleStation(const std::string& box) {
        f.host.attach(rt);
        f.session.reg07Par.setText(C::CAJA, box);
    }
    // PESAJE01.BAT as the installation has it: a script.
    void batch(const std::string& name, const std::string& body) {
        std::ofstream(f.dir / (name + ".sh")) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(f.dir / (name + ".sh"), fs::perms::owner_all);
    }
    bool read() {
        bool got = false;
        f.host.start([this, &got] { got = readScale(rt); });
        return got;
    }
};

TEST(Scale, TheDemoScaleDeliversItsWeight) {
    ScaleStation st("01");
    fs::create_directories(st.f.dir / "bin");
    fs::copy_file(fs::path(LUDRAMEK_SOURCE) / "demo/devices/dispositivo.sh", st.f.dir / "bin/dispositivo.sh");
    st.batch("PESAJE01", "exec \"$(dirname \"$0\")/bin/dispositivo.sh\" PESAJE01.BAT \"$@\"");
    EXPECT_TRUE(st.read());
    EXPECT_EQ(st.f.session.cantidadDefecto, Decimal(1250, 3));
    EXPECT_TRUE(st.f.host.messages.empty());
}

TEST(Scale, NoWeightAfterABoundedWaitLeavesTheQuantity) {
    ScaleStation st("02");
    st.batch("PESAJE02", "mkdir -p BALANZA02; echo run >> runs.txt");
    st.f.session.cantidadDefecto = Decimal(3000, 3);
    EXPECT_FALSE(st.read());
    ASSERT_EQ(st.f.host.messages.size(), 1u);
    EXPECT_EQ(st.f.host.messages[0].text, "Balanza no entrega peso!");
    EXPECT_EQ(st.f.session.cantidadDefecto, Decimal(3000, 3));
    std::ifstream runs(st.f.dir / "runs.txt");
    int count = 0;
    for (std::string line; std::getline(runs, line);) ++count;
    EXPECT_EQ(count, kScaleAttempts);
}

TEST(Scale, SomethingThatIsNotAWeightNeverReachesTheQuantity) {
    ScaleStation st("03");
    st.batch("PESAJE03", "mkdir -p BALANZA03; printf '1.250\\r\\n' > BALANZA03/PESO.TXT");
    EXPECT_FALSE(st.read());
    EXPECT_EQ(st.f.session.cantidadDefecto, Decimal(1000, 3));
    EXPECT_EQ(st.f.host.messages.at(0).text, "Balanza no entrega peso!");
}

TEST(Scale, ACashBoxWithoutAScaleGetsNoWeight) {
    ScaleStation st("04");
    EXPECT_FALSE(st.read());
    EXPECT_EQ(st.f.host.messages.at(0).text, "Balanza no entrega peso!");
    EXPECT_TRUE(st.runner.history().empty());
}

} // namespace
} // namespace ludramek
