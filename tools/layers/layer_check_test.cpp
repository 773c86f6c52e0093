// The layer check on small scratch trees compiled by the build's own compiler,
// against the README's table: each way an include has got around a check by
// text, and the real tree after its build.
#include "tools/layers/layer_check.h"

#include "data/testing/child_process.h"
#include "data/testing/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace ludramek::layers {
namespace {

namespace fs = std::filesystem;
using test_support::runProgram;

// The expected faults below rest on the real table, so a changed row in the README can change what
// these tests must expect.
const fs::path kReadme = fs::path(LUDRAMEK_SOURCE) / "README.md";

// A scratch source tree with its build folder inside (as build/ is in the
// real tree), compiled file by file as the build compiles (-MD), the objects
// listed as CMake lists them.
class ScratchBuild {
public:
    // Each stream is a temporary, closed at the end of its statement, so the text is on disk
    // before anything compiles it.
    explicit ScratchBuild(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files) {
            fs::create_directories((src / path).parent_path());
            std::ofstream(src / path) << text;
        }
        fs::create_directories(build);
    }

    // Compiles every .cpp of the tree with its dependency file beside the object.
    void compile() {
        // The walk enters the build folder too, as it lies inside src, but the objects and
        // dependency files there do not end in .cpp.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
            if (e.path().extension() != ".cpp") continue;
            const std::string object = objectOf(e.path()).string();
            // -E stops after preprocessing, which is enough to learn the files opened, so the
            // scratch sources need no real code. -MF is needed because -o already names the
            // preprocessed output, and -MT makes the object the target of the rule.
            const test_support::Ended cc = runProgram(LUDRAMEK_CXX, {"-E", "-MD", "-MT", object, "-MF", object + ".d",
                                                                     "-I", src.string(), e.path().string(), "-o", object});
            // ASSERT_EQ needs a function returning void, and leaves only compile(): the caller
            // carries on after a failed compile.
            ASSERT_EQ(cc.exitCode, 0) << cc.err;
        }
    }

    // The list of objects, as CMake writes it, for `generator`.
    fs::path listObjects(const std::string& generator, const fs::path& makeProgram = {}) {
        // The stream closes when the function returns, so the caller finds the whole list on disk.
        std::ofstream list(build / "layer_objects.txt");
        list << "generator\t" << generator << "\nmake-program\t" << makeProgram.string() << "\nsource\t" << src.string()
             << "\nbuild\t" << build.string() << "\nobjects\t" << build.string() << "\t";
        // The objects are worked out from the sources, not looked up in the build folder, so one
        // that was never compiled is listed as well. A ";" follows each name, the last included.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(src))
            if (e.path().extension() == ".cpp") list << objectOf(e.path()).string() << ";";
        list << "\n";
        return build / "layer_objects.txt";
    }

    // Compiling comes first because checkBuild reports an object without its dependency file as a
    // problem, which would join the expected faults.
    std::vector<std::string> check() {
        compile();
        return checkBuild(kReadme, listObjects("Unix Makefiles"));
    }

    fs::path objectOf(const fs::path& source) const {
        std::string name = source.lexically_relative(src).generic_string();
        std::replace(name.begin(), name.end(), '/', '_');
        return build / (name + ".o");
    }

    // Declared before src and build because members are initialized in this order and both paths
    // start from it.
    store_testing::TempFolder tmp;
    const fs::path src = tmp.path / "src", build = tmp.path / "src" / "build";
};

// One way to break the layers: a tree given as path and text, and the complete list of faults it
// must give, in sorted order. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct Bypass {
    const char* name;
    std::map<std::string, std::string> files;
    std::vector<std::string> faults;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const Bypass& b) { return out << b.name; }

// This and kSideways must stay above kBypasses: strings at namespace scope in one file are built
// in the order they are defined, and the cases copy from them.
const std::string kHeader = "#pragma once\n";
const std::string kSideways = "forms/orders may not include forms/lines";

// Each tree holds just the files its case needs. In ThroughAHeader, store.cpp opens store.h,
// keypad.h and runtime.h. Walking back from keypad.h finds store.h, which may not include it, and
// that is the fault. Walking back from runtime.h finds keypad.h, which may, so nothing is added.
// record.cpp leads to the same line, which the set of faults holds once. In AFileInNoLayer the
// source has no layer, so its include of data/store.h is not judged.
const Bypass kBypasses[] = {
    {"RelativeInclude",
     {{"forms/orders/order_screen.cpp", "#include \"../lines/line_menu.h\"\n"}, {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.cpp includes forms/lines/line_menu.h: " + kSideways}},
    {"SpaceAfterTheHash",
     {{"forms/orders/order_screen.cpp", "#  include \"forms/lines/line_menu.h\"\n"}, {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.cpp includes forms/lines/line_menu.h: " + kSideways}},
    {"AngleBrackets",
     {{"forms/orders/order_screen.cpp", "#include <forms/lines/line_menu.h>\n"}, {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.cpp includes forms/lines/line_menu.h: " + kSideways}},
    {"SidewaysBetweenAreas",
     {{"forms/orders/order_screen.cpp", "#include \"forms/lines/line_menu.h\"\n"}, {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.cpp includes forms/lines/line_menu.h: " + kSideways}},
    {"AnHppFile",
     {{"forms/orders/order_screen.cpp", "#include \"forms/orders/order_screen.hpp\"\n"},
      {"forms/orders/order_screen.hpp", "#include \"forms/lines/line_menu.h\"\n"},
      {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.hpp includes forms/lines/line_menu.h: " + kSideways}},
    {"IncludeThroughAMacro",
     {{"forms/orders/order_screen.cpp", "#define MENU \"forms/lines/line_menu.h\"\n#include MENU\n"},
      {"forms/lines/line_menu.h", kHeader}},
     {"forms/orders/order_screen.cpp opens forms/lines/line_menu.h by an include not spelled out: " + kSideways}},
    {"DataIncludesForms",
     {{"data/store.cpp", "#include \"forms/common/keypad.h\"\n"}, {"forms/common/keypad.h", kHeader}},
     {"data/store.cpp includes forms/common/keypad.h: data may not include forms/common"}},
    {"DataIncludesApp",
     {{"data/store.cpp", "#include \"app/runtime.h\"\n"}, {"app/runtime.h", kHeader}},
     {"data/store.cpp includes app/runtime.h: data may not include app"}},
    {"PrintingIncludesSales",
     {{"printing/templates/document.cpp", "#include \"sales/invoice.h\"\n"}, {"sales/invoice.h", kHeader}},
     {"printing/templates/document.cpp includes sales/invoice.h: printing may not include sales"}},
    {"PrintingIncludesForms",
     {{"printing/kitchen/kitchen_pass.cpp", "#include \"forms/kitchen/ticket_form.h\"\n"},
      {"forms/kitchen/ticket_form.h", kHeader}},
     {"printing/kitchen/kitchen_pass.cpp includes forms/kitchen/ticket_form.h: printing may not include forms/kitchen"}},
    {"AppIncludesForms",
     {{"app/runtime.cpp", "#include \"forms/common/keypad.h\"\n"}, {"forms/common/keypad.h", kHeader}},
     {"app/runtime.cpp includes forms/common/keypad.h: app may not include forms/common"}},
    {"SalesIncludesDevices",
     {{"sales/invoice.cpp", "#include \"devices/cash_drawer.h\"\n"}, {"devices/cash_drawer.h", kHeader}},
     {"sales/invoice.cpp includes devices/cash_drawer.h: sales may not include devices"}},
    {"DevicesReadTheSession",
     {{"devices/pole_display.cpp", "#include \"app/session.h\"\n"}, {"app/session.h", kHeader}},
     {"devices/pole_display.cpp includes app/session.h: devices may not include app"}},
    {"DevicesIncludeForms",
     {{"devices/pole_display.cpp", "#include \"forms/common/local_config.h\"\n"},
      {"forms/common/local_config.h", kHeader}},
     {"devices/pole_display.cpp includes forms/common/local_config.h: devices may not include forms/common"}},
    // The header that wrote the include is named, once: what it brings in
    // turn (app/ below forms/common) is its fault, not a second one.
    {"ThroughAHeader",
     {{"data/store.cpp", "#include \"data/store.h\"\n"}, {"data/store.h", "#include \"forms/common/keypad.h\"\n"},
      {"data/record.cpp", "#include \"data/store.h\"\n"},
      {"forms/common/keypad.h", "#include \"app/runtime.h\"\n"}, {"app/runtime.h", kHeader}},
     {"data/store.h includes forms/common/keypad.h: data may not include forms/common"}},
    {"AFileInNoLayer",
     {{"extras/helper.cpp", "#include \"data/store.h\"\n"}, {"data/store.h", kHeader}},
     {"extras/helper.cpp: no layer of the table takes it"}},
    {"ATestIncludesAnotherAreasTesting",
     {{"forms/lines/line_menu_test.cpp", "#include \"forms/orders/testing/order_fixture.h\"\n"},
      {"forms/orders/testing/order_fixture.h", kHeader}},
     {"forms/lines/line_menu_test.cpp includes forms/orders/testing/order_fixture.h: "
      "forms/lines tests may not include forms/orders tests"}},
};

class LayerCheckBypass : public ::testing::TestWithParam<Bypass> {};

TEST_P(LayerCheckBypass, FailsNamingTheFileAndTheEdge) {
    ScratchBuild tree(GetParam().files);
    // The whole list is compared, so a second fault for the same edge fails the test as much as a
    // missing one.
    EXPECT_EQ(tree.check(), GetParam().faults);
}

// Names each test after its case, as in
// LayerCheck/LayerCheckBypass.FailsNamingTheFileAndTheEdge/AngleBrackets, where the default would
// be a number.
INSTANTIATE_TEST_SUITE_P(LayerCheck, LayerCheckBypass, ::testing::ValuesIn(kBypasses),
                         [](const ::testing::TestParamInfo<Bypass>& info) { return std::string(info.param.name); });

// Includes down the map, and a test with the testing folders, pass.
TEST(LayerCheck, IncludesDownTheLayersPass) {
    // The screen uses a quoted, an angled and a relative spelling, and its headers reach down in
    // steps, as keypad.h to runtime.h to command.h to paths.h. The check must therefore follow the
    // table's includes through other layers. Several headers are opened twice without a guard,
    // which does no harm as they define nothing.
    ScratchBuild tree({
        {"forms/orders/order_screen.cpp", "#include \"forms/common/keypad.h\"\n#include <sales/invoice.h>\n"
                                          "#include \"../../devices/cash_drawer.h\"\n#include \"forms/all_forms.h\"\n"},
        {"forms/common/keypad.h", "#include \"app/runtime.h\"\n"},
        {"forms/all_forms.h", "#include \"app/runtime.h\"\n"},
        {"sales/invoice.h", "#include \"printing/templates/document.h\"\n"},
        {"printing/templates/document.h", "#include \"data/store.h\"\n"},
        {"devices/cash_drawer.h", "#include \"app/command.h\"\n"},
        {"app/runtime.h", "#include \"app/command.h\"\n"},
        {"app/command.h", "#include \"data/paths.h\"\n"},
        {"data/store.h", kHeader}, {"data/paths.h", kHeader},
        {"forms/orders/order_screen_test.cpp", "#include \"forms/orders/testing/order_fixture.h\"\n"},
        {"forms/orders/testing/order_fixture.h", "#include \"forms/testing/fixture.h\"\n"},
        {"forms/testing/fixture.h", "#include \"forms/all_forms.h\"\n#include \"app/testing/recording_runner.h\"\n"},
        {"app/testing/recording_runner.h", "#include \"app/command.h\"\n"},
    });
    EXPECT_EQ(tree.check(), std::vector<std::string>{});
}

// The check never passes for want of dependency files: an object not built
// yet, a build folder never configured, a generator whose files it cannot read.
TEST(LayerCheck, MissingDependencyFilesFail) {
    // Nothing is compiled yet, so the object is listed while its dependency file does not exist.
    ScratchBuild tree({{"data/store.cpp", kHeader}});
    EXPECT_EQ(checkBuild(kReadme, tree.listObjects("Unix Makefiles")),
              std::vector<std::string>{"no dependency file data_store.cpp.o.d: build the tree before checking it"});
    // Without a list there are no objects to look at, so this must be the one problem returned.
    EXPECT_EQ(checkBuild(kReadme, tree.build / "nowhere.txt"),
              std::vector<std::string>{"no list of the build's objects at " + (tree.build / "nowhere.txt").string() +
                                       ": configure the build first"});
    // With the dependency files now in place, the generator's name is the only thing left to
    // refuse.
    tree.compile();
    EXPECT_EQ(checkBuild(kReadme, tree.listObjects("Xcode")),
              std::vector<std::string>{"a Xcode build: the check reads the dependency files of Makefiles and Ninja builds only"});
}

// Ninja reads each dependency file into its log and deletes it: the check
// reads the log.
TEST(LayerCheck, ANinjaBuildIsReadFromNinjasLog) {
    // A machine without ninja fails here instead of skipping the test, so the Ninja path cannot go
    // untested unnoticed.
    ASSERT_TRUE(fs::exists(LUDRAMEK_NINJA)) << "no ninja here (setup.sh installs ninja-build)";
    // Two objects give the log two records. Only invoice.cpp breaks a layer: order.cpp includes a
    // header of its own folder, so a fault naming it would mean the records were mixed up.
    ScratchBuild tree({{"sales/invoice.cpp", "#include \"devices/cash_drawer.h\"\n"}, {"devices/cash_drawer.h", kHeader},
                       {"sales/order.cpp", "#include \"sales/invoice.h\"\n"}, {"sales/invoice.h", kHeader}});
    std::ofstream ninja(tree.build / "build.ninja");
    // "deps = gcc" is what makes ninja take the dependency file into its log. $in, $out and the
    // $out.d names are filled in by ninja for each build line.
    ninja << "rule cc\n  command = " << LUDRAMEK_CXX << " -E -MD -MF $out.d -I " << tree.src.string()
          << " $in -o $out\n  deps = gcc\n  depfile = $out.d\n";
    // The objects are named here by file name alone, relative to the build folder, while
    // listObjects writes absolute paths. The check has to match the two.
    for (const char* source : {"sales/invoice.cpp", "sales/order.cpp"})
        ninja << "build " << tree.objectOf(tree.src / source).filename().string() << ": cc "
              << (tree.src / source).string() << "\n";
    // Closed by hand because the stream lives to the end of the test, and ninja must not read a
    // half-written file.
    ninja.close();
    const test_support::Ended built = runProgram(LUDRAMEK_NINJA, {"-C", tree.build.string()});
    ASSERT_EQ(built.exitCode, 0) << built.out << built.err;
    // Shows that the dependency file is gone, so the result below can only come from the log.
    ASSERT_FALSE(fs::exists(tree.objectOf(tree.src / "sales/invoice.cpp").string() + ".d"));
    EXPECT_EQ(checkBuild(kReadme, tree.listObjects("Ninja", LUDRAMEK_NINJA)),
              std::vector<std::string>{"sales/invoice.cpp includes devices/cash_drawer.h: sales may not include devices"});
}

// The table itself: a layer named twice, an include of a layer without a row,
// layers that include each other.
TEST(LayerCheck, AWrongTableFails) {
    // The rows alone; the heading row and the rule above them are added in the loop.
    struct Case { const char* rows; std::vector<std::string> errors; };
    // Each case expects its errors in full and in order. The second row `a` is compared with the
    // first, giving one error, not two. In the ring of three, a reaches b, c and then a again, and
    // the same holds from b and from c, so each row is named. With no rows at all, the heading and
    // the rule alone do not count as a table.
    const Case cases[] = {
        {"| `a` | `a/` | |\n| `a` | `b/` | |\n", {"README.md: the layer a has two rows"}},
        {"| `a` | `a/` | `b` |\n", {"README.md: the layer a includes b, which has no row"}},
        {"| `a` | `a/` | `b` |\n| `b` | `b/` | `c` |\n| `c` | `c/` | `a` |\n",
         {"README.md: the layer a includes itself through the layers it includes",
          "README.md: the layer b includes itself through the layers it includes",
          "README.md: the layer c includes itself through the layers it includes"}},
        {"", {"README.md: no table of layers under \"Layers and folders\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The returned table is dropped, as the errors are what is tested. The blank line after
        // the rows ends the table before the next heading does.
        LayerTable::fromReadme(std::string("# X\n\n## Layers and folders\n\n| Layer | Files | Includes |\n|---|---|---|\n") +
                                   c.rows + "\n## Next\n",
                               errors);
        EXPECT_EQ(errors, c.errors) << c.rows;
    }
}

// The tree as built: every object's dependency file against the README's table.
TEST(LayerCheck, TheRealTreeKeepsItsLayers) {
    // Needs the whole tree built beforehand: an object without dependency information counts here
    // as a failure too.
    const std::vector<std::string> faults = checkBuild(kReadme, LUDRAMEK_LAYER_OBJECTS);
    // Joined into one text so that a failure shows all the faults at once.
    std::string shown;
    for (const std::string& f : faults) shown += f + "\n";
    EXPECT_TRUE(faults.empty()) << shown;
}

} // namespace
} // namespace ludramek::layers
