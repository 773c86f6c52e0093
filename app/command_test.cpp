/*
 * Runs small shell scripts from a temporary installation folder through ProcessRunner and checks
 * what reaches them, what is refused and how they end. The fixture builds the folder anew for each
 * test. A test hands the runner a command line or a CommandSpec, then compares the CommandResult,
 * the history and the files the scripts left. The scripts write to relative names that are read
 * back from the installation folder, so the tests also depend on programs running with that folder
 * as their working directory.
 */
#include "app/command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace ludramek;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// An installation folder with small programs standing in for batch files.
class Commands : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX inside the string itself, so the pattern has to be a writable
    // std::string, and dir is taken from it only after the call has succeeded.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ludramek-cmd-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // Writes each argument on a line of args.txt.
        script("ECHOARGS.sh", "printf '%s\\n' \"$@\" > args.txt\n", true);
        script("visor.sh", "echo visor \"$1\" > visor.txt\n", false);   // no execute permission
        script("BIXOLON", "echo bixolon \"$@\"\n", true);
        script("X.BAT", "echo exact > which.txt\n", true);
        // X.BAT and x.sh both answer to the name X.BAT and write different words to which.txt, so
        // the file tells which of the two ran.
        script("x.sh", "echo sh > which.txt\n", true);
        // exec puts sleep in the shell's own process, so the number in pid.txt is that of the
        // process that lasts 30 seconds, not of a parent that has already gone.
        script("SLEEPY.sh", "echo $$ > pid.txt\nexec sleep 30\n", true);
        script("QUICK.sh", "echo $$ > pid.txt\n", true);
        script("SLOW.sh", "sleep 1\necho done > slow.txt\n", true);
        script("FAILS.sh", "exit 3\n", true);
        script("NOTES.TXT", "not a program\n", false);
        // The link's name lies inside the installation and its target can be executed, so only
        // following the link shows that it leads out.
        fs::create_symlink("/usr/bin/touch", dir / "LINKED.BAT");
    }
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The stream is a temporary, closed at the end of its statement. The file is therefore
    // complete and no longer open for writing when a test executes it; Linux refuses to execute a
    // file that is open for writing.
    void script(const std::string& name, const std::string& body, bool executable) {
        std::ofstream(dir / name) << "#!/bin/sh\n" << body;
        fs::permissions(dir / name, executable ? fs::perms(0755) : fs::perms(0644));
    }
    // Gives the whole file, final newline included. A missing file reads as an empty string, so a
    // test that needs the file must check for that.
    std::string read(const std::string& name) {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

} // namespace

TEST(CommandLine, SplitsOnBlanksAndDoubleQuotesGroup) {
    // Inside quotes a doubled quote stands for one literal quote. In the fourth case the three
    // quotes at the end are such a pair followed by the closing quote, which gives: dice "hola".
    // An empty pair of quotes still counts as a word.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"VISOR.BAT 1 HOLA", {"VISOR.BAT", "1", "HOLA"}},
        {"  A   B  ", {"A", "B"}},
        {"MENSAJE.BAT \"DOS PALABRAS\" x", {"MENSAJE.BAT", "DOS PALABRAS", "x"}},
        {"A \"dice \"\"hola\"\"\"", {"A", "dice \"hola\""}},
        {"A \"\"", {"A", ""}},
    };
    for (const auto& [line, words] : cases) EXPECT_EQ(splitCommandLine(line), words) << line;
    // quoteArgument and splitCommandLine must be inverses: quotes, blanks and > come back as one
    // unchanged word.
    EXPECT_EQ(splitCommandLine("P " + quoteArgument("a \"b\" > c")), (std::vector<std::string>{"P", "a \"b\" > c"}));
}

TEST_F(Commands, AValueFullOfShellCharactersArrivesAsOneArgument) {
    ProcessRunner runner{PathResolver(dir)};
    const std::string nasty = "; touch pwned1 `touch pwned2` $(touch pwned3) | & < * ' \" > pwned4";
    // $HOME is left unquoted on purpose: it must arrive as those five characters, since no shell
    // expands it.
    CommandResult r = runner.runLine("ECHOARGS.BAT 1 " + quoteArgument(nasty) + " $HOME", true, 10s);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(read("args.txt"), "1\n" + nasty + "\n$HOME\n");
    for (const char* f : {"pwned1", "pwned2", "pwned3", "pwned4"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
    EXPECT_EQ(runner.history().back(), "ECHOARGS.BAT 1 " + quoteArgument(nasty) + " $HOME");
}

TEST_F(Commands, ProgramsAreFoundInTheInstallationWhateverTheirCase) {
    ProcessRunner runner{PathResolver(dir)};
    EXPECT_TRUE(runner.runLine("echoargs.bat a", true, 10s).started);           // ECHOARGS.sh
    EXPECT_TRUE(runner.runLine("VISOR.BAT 1 HOLA", true, 10s).started);         // visor.sh through /bin/sh
    // The script echoes only its first argument, so HOLA does not appear.
    EXPECT_EQ(read("visor.txt"), "visor 1\n");
    EXPECT_TRUE(runner.runLine("BIXOLON.EXE SendFileCmd", true, 10s).started);  // BIXOLON
    EXPECT_TRUE(runner.runLine("X.BAT", true, 10s).started);                    // X.BAT itself before x.sh
    EXPECT_EQ(read("which.txt"), "exact\n");
    EXPECT_EQ(runner.runLine("FAILS.BAT", true, 10s).exitCode, 3);
    // Accented letters fold too, as in every other file name of the installation.
    script("Señal.sh", "echo señal > which.txt\n", true);
    EXPECT_TRUE(runner.runLine("SEÑAL.BAT", true, 10s).started);
    EXPECT_EQ(read("which.txt"), "señal\n");
}

TEST_F(Commands, FailuresComeBackAsErrorsWithoutStarting) {
    ProcessRunner runner{PathResolver(dir)};
    // Each line is paired with a fragment its error must contain, either the name at fault or the
    // reason.
    const std::pair<const char*, const char*> cases[] = {
        {"NOEXISTE.BAT 1", "NOEXISTE.BAT"},
        {"NOTES.TXT", "no es ejecutable"},
        {"ls -l", "ls"},                          // the system's PATH is not searched
        {"   ", "vacío"},
        {"ECHOARGS.BAT a > ..\\fuera.txt", "fuera de la instalación"},
        {"ECHOARGS.BAT a > NOFOLDER\\x.lst", "NOFOLDER"},
        {"ECHOARGS.BAT a >", "sin archivo"},
        {"..\\..\\..\\..\\usr\\bin\\touch pwned", "fuera de la instalación"},
        {"/usr/bin/touch pwned", "fuera de la instalación"},   // not on drive C; the machine's own
        {"/bin/sh -c \"touch pwned\"", "fuera de la instalación"},
        {"/usr/bin/no-such-program", "No se encontró"},    // on neither
        {"C:\\..\\..\\..\\usr\\bin\\touch pwned", "fuera de la instalación"},
        {"LINKED.BAT pwned", "fuera de la instalación"},   // a link to /usr/bin/touch
        {"ECHOARGS.BAT C:\\..\\..\\etc\\passwd", "fuera de la instalación"},
        {"ECHOARGS.BAT a > C:\\..\\..\\fuera.txt", "fuera de la instalación"},
    };
    for (const auto& [line, error] : cases) {
        CommandResult r = runner.runLine(line, true, 10s);
        EXPECT_FALSE(r.started) << line;
        EXPECT_NE(r.error.find(error), std::string::npos) << line << ": " << r.error;
    }
    // The refused lines could have left a file in the folder above, in the installation or in the
    // test's own working directory, so all three are looked at.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "fuera.txt"));
    EXPECT_FALSE(fs::exists(dir / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_EQ(runner.history().size(), std::size(cases));   // refused lines are still shown
}

TEST_F(Commands, OutputRedirectionIsDoneWithoutAShell) {
    ProcessRunner runner{PathResolver(dir)};
    ASSERT_TRUE(runner.runLine("BIXOLON.EXE UploadStatusCmd > x.lst", true, 10s).started);
    ASSERT_TRUE(runner.runLine("BIXOLON.EXE ReadFpStatus >>x.lst", true, 10s).started);
    // Both lines are present only if >> appended; a second truncation would leave just
    // ReadFpStatus.
    EXPECT_EQ(read("x.lst"), "bixolon UploadStatusCmd\nbixolon ReadFpStatus\n");
    ASSERT_TRUE(runner.runLine("BIXOLON.EXE \">\" y", true, 10s).started);   // a quoted > is an argument
    EXPECT_FALSE(fs::exists(dir / "y"));
}

TEST_F(Commands, DrivePathsArePassedAsThisMachinesPaths) {
    ProcessRunner runner{PathResolver(dir)};
    ASSERT_TRUE(runner.runLine("ECHOARGS.BAT SendFileCmd C:\\IntTFHKA\\FACTURA.TXT", true, 10s).started);
    EXPECT_EQ(read("args.txt"), "SendFileCmd\n" + (dir / "drives" / "C" / "IntTFHKA" / "FACTURA.TXT").string() + "\n");
}

TEST_F(Commands, ACommandThatNeverEndsIsKilledAtItsBound) {
    ProcessRunner runner{PathResolver(dir)};
    // The bound of 300 ms is far below the script's 30 seconds, yet must leave it time to write
    // pid.txt first.
    CommandResult r = runner.runLine("SLEEPY.BAT", true, 300ms);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.error.empty());
    const std::string pid = read("pid.txt");
    ASSERT_FALSE(pid.empty());
    // The last character cut off is the newline from echo. Left in, the path would never exist and
    // the check would pass for a live process too. The assertion before it keeps size() - 1 from
    // wrapping around on an empty string.
    EXPECT_FALSE(fs::exists("/proc/" + pid.substr(0, pid.size() - 1)));   // killed and reaped
}

TEST_F(Commands, ACommandNotWaitedForLeavesNoZombie) {
    ProcessRunner runner{PathResolver(dir)};
    ASSERT_TRUE(runner.runLine("QUICK.BAT", false, 10s).started);
    // This must come before pid.txt is read: runLine returned without waiting, so the script may
    // not have written it yet.
    ASSERT_TRUE(runner.awaitUnwaited(60s));   // it ended, and the runner saw it end
    const std::string pid = read("pid.txt");
    ASSERT_FALSE(pid.empty());
    EXPECT_FALSE(fs::exists("/proc/" + pid.substr(0, pid.size() - 1)));   // a zombie would keep its entry
}

TEST_F(Commands, ProgramsNotWaitedForCanBeAwaitedLater) {
    ProcessRunner runner{PathResolver(dir)};
    // With nothing outstanding the answer is true at once, even with a bound of zero.
    EXPECT_TRUE(runner.awaitUnwaited(0ms));
    ASSERT_TRUE(runner.runLine("SLOW.BAT", false, 10s).started);
    // The script sleeps for one second, so 50 ms runs out first. A false answer does not give the
    // program up: the next call still sees it end.
    EXPECT_FALSE(runner.awaitUnwaited(50ms));
    EXPECT_TRUE(runner.awaitUnwaited(10s));
    EXPECT_EQ(read("slow.txt"), "done\n");
}

// An argument list takes every value as one argument, exactly as given: no
// splitting, no quotes, no redirection, no drive path turned into a file.
TEST_F(Commands, AnArgumentListPassesEachValueAsItIs) {
    ProcessRunner runner{PathResolver(dir)};
    const std::string nasty = "X > pwned1 \"; touch pwned2";
    const CommandSpec command{.program = "ECHOARGS.BAT", .args = {"/D:" + nasty, "", "C:\\..\\..\\etc\\passwd", ">>pwned3"}};
    CommandResult r = runner.run(command, true, 10s);
    ASSERT_TRUE(r.started) << r.error;
    // The empty argument shows as the blank line between the first value and the path.
    EXPECT_EQ(read("args.txt"), "/D:" + nasty + "\n\nC:\\..\\..\\etc\\passwd\n>>pwned3\n");
    for (const char* f : {"pwned1", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
    // The history line reads back as the same program and arguments.
    std::vector<std::string> words = {command.program};
    words.insert(words.end(), command.args.begin(), command.args.end());
    EXPECT_EQ(splitCommandLine(runner.history().back()), words);
    // Words without blanks or quotes are joined as they are, with no quotes added.
    EXPECT_EQ(describeCommand({.program = "PRINT", .args = {"/D:LPT1", "ABRECAJA.TXT"}}), "PRINT /D:LPT1 ABRECAJA.TXT");
}

TEST_F(Commands, AnArgumentListRedirectsOnlyIntoTheInstallation) {
    ProcessRunner runner{PathResolver(dir)};
    ASSERT_TRUE(runner.run({.program = "BIXOLON.EXE", .args = {"A"}, .redirectTo = "x.lst"}, true, 10s).started);
    // X.LST must find the existing x.lst whatever the case; otherwise B would land in a second
    // file and the read below would show only A.
    ASSERT_TRUE(runner.run({.program = "BIXOLON.EXE", .args = {"B"}, .redirectTo = "X.LST", .append = true}, true, 10s).started);
    EXPECT_EQ(read("x.lst"), "bixolon A\nbixolon B\n");
    EXPECT_EQ(runner.history().back(), "BIXOLON.EXE B >> X.LST");

    // A folder on the way is never a link, wherever it leads.
    fs::create_directory(dir / "elsewhere");
    // This link stays within the installation and is still refused, so the rule concerns the link
    // itself and not where it ends. The target below spells it salida, so the folder is matched
    // without regard to case as well.
    fs::create_directory_symlink(dir / "elsewhere", dir / "SALIDA");
    fs::create_symlink("/tmp", dir / "TMP");
    const struct {
        const char* target;
        const char* told;
    } refused[] = {{"salida\\y.lst", "una carpeta de su camino es un enlace"},
                   {"TMP\\fuera.txt", "una carpeta de su camino es un enlace"},
                   {"..\\fuera.txt", "lleva fuera de la instalación"},
                   {"C:\\..\\..\\fuera.txt", "lleva fuera de la instalación"}};
    for (const auto& c : refused) {
        CommandResult r = runner.run({.program = "BIXOLON.EXE", .redirectTo = c.target}, true, 10s);
        EXPECT_FALSE(r.started) << c.target;
        // outputRefused tells a refused output file apart from other reasons for not starting.
        EXPECT_TRUE(r.outputRefused) << c.target;
        // The whole message is compared: the target appears as the caller wrote it, not as a
        // resolved path.
        EXPECT_EQ(r.error, std::string("No se pudo abrir ") + c.target + ": " + c.told);
    }
    EXPECT_FALSE(fs::exists(dir / "elsewhere" / "y.lst"));
    EXPECT_FALSE(fs::exists("/tmp/fuera.txt"));
    EXPECT_FALSE(fs::exists(dir.parent_path() / "fuera.txt"));
}
