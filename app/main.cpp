// The point of sale: `ludramek --install DIR` shows the screens (Qt host);
// `ludramek --headless --install DIR --script FILE` runs a script headless.
#include "app/installation.h"
#include "app/script.h"
#include "forms/all_forms.h"

#if defined(LUDRAMEK_WITH_QT) && __has_include("app/qt/qt_host.h")
#include "app/qt/qt_host.h"
// Set only when the build asks for Qt and the host's header is really there, so the Qt calls in
// `main` compile in or drop out together.
#define LUDRAMEK_HAS_QT_HOST 1
#endif

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

const char* kStartForm = "FRMACCESO";

// Takes the stream because `--help` prints to standard output and exits 0, while a bad command
// line prints to standard error and exits 2.
void usage(std::ostream& out) {
    out << "usage: ludramek --install DIR [--date YYYYMMDD [--time HHMMSS]]\n"
           "       ludramek --headless --install DIR --script FILE [--date YYYYMMDD [--time HHMMSS]]\n"
           "       ludramek --help-script\n"
           "\n"
           "  --install DIR   the installation folder (DATA, IMAGENES, DOCUMENTOS ...)\n"
           "  --headless      no screen: run FILE, print what was shown, exit 1 at the\n"
           "                  first failed line\n"
           "  --date, --time  a fixed clock (the time defaults to 12:00:00)\n"
           "  --help-script   the script language alone\n"
           "\n"
        << ludramek::scriptHelp();
}

} // namespace

// Refusals made here return 2, which keeps them apart from the 1 of a failed script line; past
// them the status is that of the script run or the Qt host.
int main(int argc, char** argv) {
    std::string install, script, date, time;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own `i`, so the value is not read again as an argument. Whatever
        // comes next is taken, even another option: `--install --headless` makes "--headless" the
        // folder.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::cerr << "ludramek: " << arg << " needs a value\n";
                std::exit(2);
            }
            into = argv[++i];
        };
        if (arg == "--install") value(install);
        else if (arg == "--script") value(script);
        else if (arg == "--date") value(date);
        else if (arg == "--time") value(time);
        else if (arg == "--headless") headless = true;
        else if (arg == "--help" || arg == "-h") { usage(std::cout); return 0; }
        else if (arg == "--help-script") { std::cout << ludramek::scriptHelp(); return 0; }
        else {
            std::cerr << "ludramek: unknown argument " << arg << "\n\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (install.empty()) {
        std::cerr << "ludramek: --install DIR is required\n\n";
        usage(std::cerr);
        return 2;
    }
    // True when just one of the two was given: `--headless` alone compares true with false,
    // `--script` alone false with true. An empty script path counts as not given.
    if (headless != !script.empty()) {
        std::cerr << "ludramek: --headless and --script go together\n";
        return 2;
    }
    std::optional<ludramek::DateTime> fixed;
    if (!time.empty() && date.empty()) {
        std::cerr << "ludramek: --time needs --date\n";
        return 2;
    }
    if (!date.empty()) {
        // `--date 20240305` alone gives noon of that day; 20241399 has no month 13 and is refused.
        // Without `--date`, `fixed` stays empty.
        fixed = ludramek::parseDateTime(date, time.empty() ? "120000" : time);
        if (!fixed) {
            std::cerr << "ludramek: bad --date/--time (YYYYMMDD, HHMMSS)\n";
            return 2;
        }
    }

    std::string error;
    auto inst = ludramek::Installation::open(install, fixed, error);
    if (!inst) {
        std::cerr << "ludramek: " << error << "\n";
#ifdef LUDRAMEK_HAS_QT_HOST
        // A headless run has the message on standard error alone, so no screen is needed to report
        // it.
        if (!headless) ludramek::tellUnstarted(error);
#endif
        return 2;
    }
    ludramek::registerAllForms();

    if (headless) {
        // Binary mode hands the script's bytes over without newline translation.
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            std::cerr << "ludramek: cannot read the script " << script << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        // The script's path goes along with its text so that a failed line can be named, as in
        // "script.txt:2:".
        return ludramek::runScript(*inst, text.str(), script, std::cout, std::cerr, kStartForm);
    }
#ifdef LUDRAMEK_HAS_QT_HOST
    return ludramek::runQtHost(*inst, kStartForm);
#else
    std::cerr << "ludramek: this build has no screen host; use --headless --script FILE\n";
    return 2;
#endif
}
