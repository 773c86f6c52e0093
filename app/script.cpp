/*
 * Runs a test script against an Installation, one command per line, and prints the language's help
 * from the same table. runScript splits a line into tokens, findCommand looks for the first entry
 * in commands() whose syntax matches them, and one Runner, kept for the whole script, carries out
 * that entry with the values found. The first Failure ends the run. scriptHelp and
 * scriptCommandList walk the same table, so an entry added there becomes both runnable and
 * documented. A line is put into its printable form before it runs, because the transcript and the
 * failure message both quote it.
 */
#include "app/script.h"

#include "app/script_runner.h"

#include <algorithm>
#include <sstream>

namespace ludramek {

namespace script {

using R = Runner;

// The script language: one line per command, in the order of the help. A
// new command is one line here and its procedure in Runner.
const std::vector<Command>& commands() {
    // Built on the first call and kept until the program ends, so the Command pointers that
    // findCommand hands out stay valid. The order matters beyond the help: the search stops at the
    // first syntax that matches, so an entry placed above another takes any line that both would
    // accept. A \n in an explanation starts a new line in the help's right column, and an empty
    // explanation leaves the syntax alone on its line.
    static const std::vector<Command> table = {
        {"start FORM", "opens FORM (only before anything else has run)", Needs::Nothing, &R::start},
        {"click CONTROL", "a click (the focus moves to it first)", Needs::Input, &R::click},
        {"type CONTROL TEXT", "focus, then each character as a key press", Needs::Input, &R::type, &R::typedSecret},
        {"clear CONTROL", "focus, empty the text", Needs::Input, &R::clear},
        {"key KEY", "Enter Escape Tab Backspace Space F1..F12\nCtrl+F1.. Alt+X or one character", Needs::Input, &R::key},
        {"focus CONTROL", "", Needs::Input, &R::focus},
        {"tick TIMER [held]", "the timer's interval passed: fails when the\ntick was held off (or, with held, when it ran)",
         Needs::Input, &R::tick},
        {"row LIST N", "a click on row N", Needs::Input, &R::rowAction},
        {"dblclick LIST N", "a double click on row N", Needs::Input, &R::rowAction},
        {"header LIST N", "a click on the header of column N", Needs::Input, &R::rowAction},
        {"select CONTROL N|\"ITEM\"", "combo or list box: item N or the item so named", Needs::Input, &R::select},
        {"date CALENDAR YYYYMMDD", "", Needs::Input, &R::date},
        {"close", "the window's close box", Needs::Input, &R::close},
        {"answer OK|YES|NO|DEFAULT", "the message box waiting, else the next one", Needs::Nothing, &R::answer},
        {"advance SECONDS", "moves the fixed clock (of every workstation)", Needs::Nothing, &R::advance},
        {"show", "prints the top form's controls", Needs::Screen, &R::show},
        {"set item NAME VALUE", "sets the item's one value, which forms opened\n"
                                "by name read (and an open screen's own);\n"
                                "refused when it does not fit the item, when\n"
                                "nothing reads it, or when only a screen keeps\n"
                                "it and none that does is open",
         Needs::Nothing, &R::setItem,
         &R::itemSecret},
        {"workstation NAME", "goes on at workstation NAME (the first is A):\n"
                             "a session of its own on the same installation,\n"
                             "with its own connections and record locks",
         Needs::Nothing, &R::workstation},

        {"expect message TEXT [title T] [icon I]", "the next message box not yet checked; icons:\n"
                                                  "none stop exclamation question information",
         Needs::Screen, &R::expectMessage},
        {"expect no message", "every message box has been checked", Needs::Nothing, &R::expectNoMessage},
        {"expect command TEXT", "a command line run since the last one checked\ncontains TEXT", Needs::Nothing,
         &R::expectCommand},
        {"expect no command", "", Needs::Nothing, &R::expectNoCommand},
        {"expect form FORM", "the form on top", Needs::Screen, &R::expectForm},
        {"expect forms [FORM...]", "every open form, bottom first", Needs::Screen, &R::expectForms},
        {"expect ended", "the program has ended", Needs::Screen, &R::expectEnded},
        {"expect title TEXT", "", Needs::Screen, &R::expectTitle},
        {"expect caption CONTROL TEXT", "without the & marks; \\n between lines", Needs::Screen, &R::expectCaption},
        {"expect text CONTROL TEXT", "", Needs::Screen, &R::expectText, &R::textSecret},
        {"expect color|forecolor CONTROL R,G,B", "back (fore) colour, or a name: yellow, red ...", Needs::Screen,
         &R::expectColor},
        {"expect enabled|visible|checked CONTROL YES|NO", "", Needs::Screen, &R::expectState},
        {"expect focus CONTROL", "", Needs::Screen, &R::expectFocus},
        {"expect picture CONTROL FILE", "the picture's path ends with FILE", Needs::Screen, &R::expectPicture},
        {"expect rows|listitems CONTROL N", "rows of a list, items of a combo or list box", Needs::Screen,
         &R::expectCount},
        {"expect row LIST N CELL...", "", Needs::Screen, &R::expectRow},
        {"expect cell LIST ROW COLUMN TEXT", "", Needs::Screen, &R::expectCell},
        {"expect selected LIST N", "", Needs::Screen, &R::expectSelected},
        {"expect listitem CONTROL N TEXT", "item N of a combo or list box", Needs::Screen, &R::expectListItem},
        {"expect interval TIMER MS", "", Needs::Screen, &R::expectInterval},
        {"expect month CALENDAR YYYYMM", "the month the calendar shows", Needs::Screen, &R::expectMonth},
        {"expect item NAME VALUE", "an item as the innermost open form that\n"
                                   "holds it holds it (its own INDICE-TEXTO, the\n"
                                   "answer it gives, the request it was given),\n"
                                   "else its one value as last set, given or\n"
                                   "answered: MESA-LECTURA, AUTORIZACION, a record\n"
                                   "area REG-08-PAR or one of its fields\n"
                                   "REG-08-PAR.CODIGO; access keys show masked",
         Needs::Nothing, &R::expectItem, &R::itemSecret},
        {"expect file PATH contains|lacks TEXT", "PATH in the installation", Needs::Nothing, &R::expectFileContains},
        {"expect file PATH exists|missing", "", Needs::Nothing, &R::expectFileExists},
        {"expect file PATH equals FILE", "byte for byte; FILE in the script's folder", Needs::Nothing,
         &R::expectFileEquals},
        {"expect file PATH line N TEXT", "line N, without trailing blanks", Needs::Nothing, &R::expectFileLine},
        {"expect record FILE KEY FIELD VALUE", "", Needs::Nothing, &R::expectRecord, &R::recordSecret},
        {"expect no record FILE KEY", "", Needs::Nothing, &R::expectNoRecord, &R::recordSecret},
    };
    return table;
}

namespace {

// The command whose syntax the line matches, with its values; nullopt and a
// reason (the usage of the commands of that name, or an unknown command).
std::optional<std::pair<const Command*, Line>> findCommand(const std::vector<Token>& tokens, std::string& why) {
    // Commands whose name fits the line but whose full syntax does not. They are only used for the
    // reason when no entry matches at all.
    std::vector<const Command*> named;
    for (const Command& c : commands()) {
        // The values are moved out of the match, while the command is passed on as a pointer into
        // the static table.
        if (auto line = c.syntax.match(tokens)) return std::make_pair(&c, std::move(*line));
        if (c.syntax.named(tokens)) named.push_back(&c);
    }
    // Candidates are joined with bars, as in "usage: A | B". The reason quotes the syntaxes and
    // not the line's own values, so a mistyped secret does not come back through it. The branches
    // below read tokens[0], so the caller must not pass an empty list; runScript skips such lines
    // beforehand.
    if (!named.empty()) {
        why = "usage:";
        for (size_t i = 0; i < named.size(); ++i) why += std::string(i ? " |" : "") + " " + named[i]->syntax.text();
    } else if (lower(tokens[0].text) == "expect" && tokens.size() > 1) {
        why = "unknown expectation " + showText(tokens[1].text);
    } else {
        why = "unknown command " + showText(tokens[0].text);
    }
    return std::nullopt;
}

// A line of a command with access keys that does not match its syntax keeps
// only the command's name in the transcript.
std::string shownUnread(const std::vector<Token>& tokens) {
    // Without a match there are no parsed values to mask one by one, so everything after the name
    // is dropped: a type line lacking its text is shown as "type ...". One entry with secrets that
    // fits the name is enough to cut the line, even if other entries of that name have none.
    for (const Command& c : commands()) {
        const size_t n = c.syntax.nameWords();
        // A line holding just the name has nothing to hide and is shown whole, without the dots.
        if (c.secrets && tokens.size() > n && c.syntax.named(tokens))
            return commandText(std::vector<Token>(tokens.begin(), tokens.begin() + std::ptrdiff_t(n))) + " ...";
    }
    return commandText(tokens);
}

// An empty string gives no pieces at all, not one empty piece; section relies on this to recognise
// a command without an explanation. A separator at the very end adds no empty piece either.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, sep)) out.push_back(piece);
    return out;
}

// The help's column for the explanations.
constexpr size_t kHelpColumn = 32;

// Appends the title and then those table entries that are expectations, or those that are not, in
// table order.
void section(std::string& out, const char* title, bool expectations) {
    out += title;
    for (const Command& c : commands()) {
        if (c.isExpectation() != expectations) continue;
        const std::string syntax = std::string("  ") + c.syntax.text();
        const std::vector<std::string> help = split(c.help, '\n');
        if (help.empty()) {
            out += syntax + "\n";
            continue;
        }
        // At least two blanks must separate syntax and explanation, so a syntax of more than 30
        // characters, indent included, gets a line of its own. "  start FORM" has 12 characters
        // and is followed by 20 blanks. The test also keeps the subtraction in the else branch
        // from wrapping around, since both sizes are unsigned.
        if (syntax.size() + 2 > kHelpColumn) out += syntax + "\n" + std::string(kHelpColumn, ' ');
        else out += syntax + std::string(kHelpColumn - syntax.size(), ' ');
        for (size_t i = 0; i < help.size(); ++i) out += (i ? std::string(kHelpColumn, ' ') : "") + help[i] + "\n";
    }
}

} // namespace

} // namespace script

using namespace script;

// Returns 0 when every command passed and 1 at the first Failure, leaving the remaining lines
// unread. Only Failure is caught here; any other exception goes on to the caller.
int runScript(Installation& inst, const std::string& text, const std::string& name, std::ostream& out,
              std::ostream& err, const std::string& startForm) {
    // The runner gets the folder part of the script's name, which is empty when the name has no
    // folder.
    Runner runner(inst, out, startForm, std::filesystem::path(name).parent_path());
    // Drops a leading UTF-8 byte order mark, which would otherwise stick to the first word and
    // keep that line from matching.
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0, passed = 0;
    while (std::getline(in, line)) {
        // Counts blank lines too, so that the number agrees with the one an editor shows; passed
        // counts only commands that ran without failing.
        ++number;
        // getline cuts at \n only, so a script with Windows line ends would leave \r at the end of
        // the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Declared outside the try so that the handler can quote it. It is still empty if tokenize
        // fails, and the message then carries just the position and the reason.
        std::string shown;
        try {
            const std::vector<Token> tokens = tokenize(line);
            if (tokens.empty()) continue;
            std::string why;
            const auto found = findCommand(tokens, why);
            shown = found ? runner.shown(*found->first, found->second) : shownUnread(tokens);
            // Pads the number to four columns: three blanks before 7, one before 120. The line is
            // written before the command runs, so whatever the command prints appears beneath it.
            out << std::string(number < 10 ? 3 : number < 100 ? 2 : number < 1000 ? 1 : 0, ' ') << number << " "
                << shown << "\n";
            // fail has to leave by an exception, as the next statement dereferences found. Raising
            // it only now lets the unmatched line appear in the transcript first.
            if (!found) fail(why);
            runner.run(*found->first, found->second);
            runner.printLog();
            ++passed;
        } catch (const Failure& f) {
            // The failed command skipped the printLog above, so what it logged is written here,
            // ahead of the FAILED line.
            runner.printLog();
            const std::string where = name + ":" + std::to_string(number) + ": ";
            const std::string what = shown.empty() ? "" : shown + ": ";
            out << "FAILED " << where << what << f.text << "\n";
            err << where << what << f.text << "\n";
            return 1;
        }
    }
    out << "ok: " << passed << " lines passed\n";
    return 0;
}

std::string scriptHelp() {
    std::string out = R"(Script language (UTF-8 text, one command per line, # starts a comment):
Controls are written name or name(N) for element N of a control array; rows,
columns, items and elements count from 1; "quoted text" keeps blanks and knows
\" \\ \n. Upper-case words stand for values, [ ] holds optional words.
The program starts on the start form before the first line that needs it,
unless the script begins with: start FORM.

)";
    section(out, "Actions\n", false);
    section(out, "\nExpectations (the first one that fails ends the run with exit status 1)\n", true);
    return out;
}

// Builds two bullets, actions and expectations, with each syntax in backquotes and the lines
// wrapped at 80 columns.
std::string scriptCommandList() {
    std::string out;
    for (const bool expectations : {false, true}) {
        std::string line = expectations ? "- Expectations:" : "- Actions:";
        bool first = true;
        for (const Command& c : commands()) {
            if (c.isExpectation() != expectations) continue;
            const std::string item = std::string(first ? " " : " · ") + "`" + c.syntax.text() + "`";
            first = false;
            // "·" is two bytes and one column.
            auto width = [](const std::string& s) {
                // Counts the bytes that do not continue a UTF-8 character (continuation bytes have
                // the form 10xxxxxx), which gives one per character.
                return size_t(std::count_if(s.begin(), s.end(), [](char ch) { return (ch & 0xC0) != 0x80; }));
            };
            // With 70 columns used, an item of 9 makes 70 + 9 + 2 = 81 and moves to the next line.
            if (width(line) + width(item) + 2 > 80) {   // room for the " ·" that ends a line
                out += line + (item.rfind(" · ", 0) == 0 ? " ·" : "") + "\n";
                // The separator stays behind on the finished line, so the item loses it here: four
                // bytes for " · ", or one for the blank before a bullet's first item.
                line = "  " + item.substr(item.rfind(" · ", 0) == 0 ? 4 : 1);
            } else {
                line += item;
            }
        }
        // Writes the line still being filled, which the loop only does when it wraps.
        out += line + "\n";
    }
    return out;
}

} // namespace ludramek
