#include "app/script.h"

#include "app/headless.h"
#include "app/installation.h"
#include "app/record_key.h"
#include "app/runtime.h"
#include "data/text1252.h"

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace ludramek {

namespace {

// A failed line: the message names what was expected and what was found.
struct Failure {
    std::string text;
};

[[noreturn]] void fail(const std::string& text) { throw Failure{text}; }

struct Token {
    std::string text;
    bool quoted = false;
};

// Words separated by blanks; "double quoted" text keeps its blanks and knows
// \" \\ \n and \t; an unquoted # starts a comment.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size()) {
        const char ch = line[i];
        if (ch == ' ' || ch == '\t') { ++i; continue; }
        if (ch == '#') break;
        Token t;
        if (ch == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') { closed = true; break; }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    c = e == 'n' ? '\n' : e == 't' ? '\t' : e;
                }
                t.text += c;
            }
            if (!closed) fail("unterminated quoted text");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::string showText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"' || c == '\\') { out += '\\'; out += c; }
        else out += c;
    }
    return out + "\"";
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string rtrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string withoutCR(std::string s) {
    std::string out;
    for (char c : s) if (c != '\r') out += c;
    return out;
}

int toInt(const std::string& s, const char* what) {
    if (s.empty() || s.size() > 9) fail(std::string("expected ") + what + ", got " + showText(s));
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) fail(std::string("expected ") + what + ", got " + showText(s));
    return std::stoi(s);
}

bool yesNo(const std::string& s) {
    const std::string v = lower(s);
    if (v == "yes" || v == "si" || v == "sí" || v == "true") return true;
    if (v == "no" || v == "false") return false;
    fail("expected yes or no, got " + showText(s));
}

std::string yesNoText(bool b) { return b ? "yes" : "no"; }

struct Ref {
    std::string name;
    int index = 0;
    std::string label() const { return index ? name + "(" + std::to_string(index) + ")" : name; }
};

Ref parseRef(const std::string& s) {
    Ref r;
    const size_t open = s.find('(');
    if (open == std::string::npos) {
        r.name = s;
    } else {
        if (s.back() != ')' || open == 0) fail("bad control " + showText(s) + " (write name or name(3))");
        r.name = s.substr(0, open);
        r.index = toInt(s.substr(open + 1, s.size() - open - 2), "an element number");
    }
    if (r.name.empty()) fail("missing control name");
    return r;
}

Color parseColor(const std::string& s) {
    static const std::map<std::string, Color> named = {
        {"lightgrey", colors::LightGrey}, {"lightgray", colors::LightGrey}, {"grey", colors::LightGrey},
        {"yellow", colors::Yellow}, {"red", colors::Red}, {"magenta", colors::Magenta},
        {"blue", colors::Blue}, {"white", colors::White}, {"cyan", colors::Cyan},
        {"black", colors::Black}, {"green", colors::Green}};
    if (auto it = named.find(lower(s)); it != named.end()) return it->second;
    int part[3];
    size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        size_t comma = s.find(',', at);
        std::string piece = s.substr(at, i < 2 ? comma - at : std::string::npos);
        if ((i < 2 && comma == std::string::npos) || piece.empty()) fail("bad colour " + showText(s) + " (write 255,255,0 or yellow)");
        part[i] = toInt(piece, "a colour part 0..255");
        if (part[i] > 255) fail("bad colour " + showText(s));
        at = comma + 1;
    }
    return Color{std::uint8_t(part[0]), std::uint8_t(part[1]), std::uint8_t(part[2])};
}

std::string colorText(const Color& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

const char* kindName(ControlKind k) {
    switch (k) {
    case ControlKind::Button: return "button";
    case ControlKind::TextBox: return "text box";
    case ControlKind::Label: return "label";
    case ControlKind::Static: return "static";
    case ControlKind::Picture: return "picture";
    case ControlKind::Option: return "option";
    case ControlKind::Check: return "check box";
    case ControlKind::Combo: return "combo box";
    case ControlKind::ListBox: return "list box";
    case ControlKind::ListView: return "list";
    case ControlKind::Timer: return "timer";
    case ControlKind::Calendar: return "calendar";
    case ControlKind::Frame: return "frame";
    }
    return "?";
}

class Runner {
public:
    Runner(Installation& inst, std::ostream& out, std::string startForm)
        : inst_(inst), out_(out), startForm_(std::move(startForm)),
          rt_(host_, *inst.store, inst.session, *inst.clock, inst.paths, inst.commands) {
        host_.attach(rt_);
    }
    ~Runner() { host_.stop(); }

    void run(const std::vector<Token>& t);
    void printLog();

private:
    using Args = std::vector<Token>;
    void need(const Args& t, size_t n, const char* usage) {
        if (t.size() != n) fail(std::string("usage: ") + usage);
    }
    void ensureStarted() {
        if (started_) return;
        started_ = true;
        guard([&] { host_.start(startForm_); });
    }
    template <class F> void guard(F&& f) {
        try {
            f();
        } catch (const std::runtime_error& e) {
            printLog();
            fail(e.what());
        }
    }
    Form& top() {
        Form* f = host_.top();
        if (!f) fail(host_.running() ? "no form is open" : "the program has ended");
        return *f;
    }
    Control& control(const std::string& s) {
        const Ref r = parseRef(s);
        Form& f = top();
        if (!f.has(r.name, r.index)) fail(f.programName() + " has no control " + r.label());
        return f.c(r.name, r.index);
    }
    Control& usable(const std::string& s) {
        Control& c = control(s);
        if (!c.visible) fail(parseRef(s).label() + " is hidden");
        if (!c.enabled) fail(parseRef(s).label() + " is disabled");
        return c;
    }
    void expect(const Args& t);
    void expectEqual(const std::string& what, const std::string& expected, const std::string& got) {
        if (expected != got) fail("expected " + what + showText(expected) + ", got " + showText(got));
    }
    void key(const std::string& name);
    void show();

    Installation& inst_;
    std::ostream& out_;
    std::string startForm_;
    HeadlessHost host_;
    Runtime rt_;
    bool started_ = false;
    size_t printedLog_ = 0, checkedMessages_ = 0, checkedCommands_ = 0;
};

void Runner::printLog() {
    for (; printedLog_ < host_.log.size(); ++printedLog_) out_ << "        " << host_.log[printedLog_] << "\n";
}

void Runner::key(const std::string& name) {
    const std::string k = lower(name);
    static const std::map<std::string, int> named = {
        {"enter", keys::Enter}, {"escape", keys::Escape}, {"esc", keys::Escape},
        {"tab", keys::Tab}, {"backspace", keys::Backspace}, {"space", ' '}};
    if (auto it = named.find(k); it != named.end()) {
        guard([&] { host_.key(it->second); });
        return;
    }
    bool ctrl = false;
    std::string rest = k;
    if (rest.rfind("ctrl+", 0) == 0) { ctrl = true; rest = rest.substr(5); }
    if (rest.size() >= 2 && rest[0] == 'f' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        const int n = toInt(rest.substr(1), "a function key F1..F12");
        if (n < 1 || n > 12) fail("no function key " + name);
        guard([&] { host_.key(keys::functionKey(n), ctrl); });
        return;
    }
    if (!ctrl && rest.rfind("alt+", 0) == 0 && rest.size() == 5) {
        guard([&] { host_.accessKey(rest[4]); });
        return;
    }
    const std::string bytes = utf8ToCp1252(name);
    if (!ctrl && bytes.size() == 1) {
        guard([&] { host_.key(static_cast<unsigned char>(bytes[0])); });
        return;
    }
    fail("unknown key " + showText(name) + " (Enter, Escape, Tab, Backspace, Space, F1..F12, Ctrl+F1.., Alt+X or one character)");
}

void Runner::show() {
    Form& f = top();
    out_ << "        [" << f.programName() << "] " << f.title << "\n";
    for (Control* c : f.controls()) {
        if (!c->visible || c->kind() == ControlKind::Timer) continue;
        std::string line = Ref{c->name(), c->index()}.label() + " " + kindName(c->kind());
        if (!c->caption.empty()) line += " " + showText(c->shownCaption());
        if (!c->text.empty()) line += " text " + showText(c->def().password ? std::string(c->text.size(), '*') : c->text);
        if (!(c->back == c->def().back)) line += " colour " + colorText(c->back);
        if (!c->enabled) line += " disabled";
        if (f.focus_ == c) line += " focus";
        out_ << "          " << line << "\n";
        for (int r = 1; r <= c->rowCount(); ++r) {
            std::string row;
            for (const std::string& cell : c->rows[size_t(r - 1)]) row += (row.empty() ? "" : " | ") + cell;
            out_ << "            " << r << (r == c->selectedRow ? "* " : "  ") << row << "\n";
        }
    }
}

void Runner::run(const Args& t) {
    const std::string cmd = lower(t[0].text);
    if (cmd == "start") {
        need(t, 2, "start FORM");
        if (started_) fail("the program has started already");
        started_ = true;
        guard([&] { host_.start(t[1].text); });
        return;
    }
    if (cmd == "answer") {
        need(t, 2, "answer OK|Yes|No|default");
        const std::string a = lower(t[1].text);
        const Message* pending = host_.pendingMessage();
        MsgAnswer answer;
        if (a == "ok") answer = MsgAnswer::Ok;
        else if (a == "yes" || a == "si" || a == "sí") answer = MsgAnswer::Yes;
        else if (a == "no") answer = MsgAnswer::No;
        else if (a == "default") {
            if (!pending) fail("answer default needs a message box waiting");
            answer = pending->buttons == MsgButtons::Ok ? MsgAnswer::Ok : pending->defaultAnswer;
        } else fail("usage: answer OK|Yes|No|default");
        if (pending) guard([&] { host_.answer(answer); });
        else host_.answerNext(answer);
        return;
    }
    if (cmd == "advance") {
        need(t, 2, "advance SECONDS");
        if (!inst_.fixedClock) fail("advance needs a fixed clock (--date)");
        inst_.fixedClock->advanceSeconds(toInt(t[1].text, "seconds"));
        return;
    }
    if (cmd == "expect") {
        expect(t);
        return;
    }
    ensureStarted();
    if (cmd != "show") {
        if (const Message* m = host_.pendingMessage())
            fail("a message box waits for its answer: " + showText(m->text));
    }
    if (cmd == "click") {
        need(t, 2, "click CONTROL");
        usable(t[1].text);
        const Ref r = parseRef(t[1].text);
        guard([&] { host_.click(r.name, r.index); });
    } else if (cmd == "type") {
        need(t, 3, "type CONTROL TEXT");
        usable(t[1].text);
        const Ref r = parseRef(t[1].text);
        if (r.index) {
            guard([&] { host_.focus(r.name, r.index); });
            const std::string bytes = utf8ToCp1252(t[2].text);
            for (unsigned char ch : bytes) guard([&] { host_.key(ch); });
        } else {
            guard([&] { host_.type(r.name, t[2].text); });
        }
    } else if (cmd == "clear") {
        need(t, 2, "clear CONTROL");
        usable(t[1].text);
        const Ref r = parseRef(t[1].text);
        guard([&] { host_.clear(r.name, r.index); });
    } else if (cmd == "key") {
        need(t, 2, "key KEY");
        key(t[1].text);
    } else if (cmd == "focus") {
        need(t, 2, "focus CONTROL");
        usable(t[1].text);
        const Ref r = parseRef(t[1].text);
        guard([&] { host_.focus(r.name, r.index); });
    } else if (cmd == "tick") {
        if (t.size() != 2 && !(t.size() == 3 && lower(t[2].text) == "held"))
            fail("usage: tick TIMER [held]");
        const Ref r = parseRef(t[1].text);
        const bool wantHeld = t.size() == 3;
        bool ran = false;
        guard([&] { ran = host_.tick(r.name, r.index); });
        if (ran == wantHeld)
            fail(wantHeld ? "expected the tick of " + r.label() + " to be held off, but it ran"
                          : "the tick of " + r.label() + " was held off (timer off, form not on top, or busy)");
    } else if (cmd == "row" || cmd == "dblclick") {
        need(t, 3, cmd == "row" ? "row LIST N" : "dblclick LIST N");
        usable(t[1].text);
        const int n = toInt(t[2].text, "a row number");
        guard([&] {
            if (cmd == "row") host_.rowClick(t[1].text, n);
            else host_.doubleClick(t[1].text, n);
        });
    } else if (cmd == "header") {
        need(t, 3, "header LIST N");
        usable(t[1].text);
        const int n = toInt(t[2].text, "a column number");
        guard([&] { host_.headerClick(t[1].text, n); });
    } else if (cmd == "select") {
        need(t, 3, "select CONTROL ITEM");
        Control& c = usable(t[1].text);
        int item = -1;
        if (t[2].quoted) {
            for (size_t i = 0; i < c.items.size(); ++i)
                if (rtrim(c.items[i]) == rtrim(t[2].text)) { item = int(i); break; }
            if (item < 0) fail(t[1].text + " has no item " + showText(t[2].text));
        } else {
            item = toInt(t[2].text, "an item number") - 1;
        }
        guard([&] { host_.select(t[1].text, item); });
    } else if (cmd == "date") {
        need(t, 3, "date CALENDAR YYYYMMDD");
        usable(t[1].text);
        const auto d = parseDateTime(t[2].text, "000000");
        if (!d) fail("bad date " + showText(t[2].text));
        guard([&] { host_.setDate(t[1].text, d->day, d->month, d->year); });
    } else if (cmd == "close") {
        need(t, 1, "close");
        top();
        guard([&] { host_.closeWindow(); });
    } else if (cmd == "show") {
        need(t, 1, "show");
        show();
    } else {
        fail("unknown command " + showText(t[0].text));
    }
}

void Runner::expect(const Args& t) {
    if (t.size() < 2) fail("usage: expect WHAT ...");
    const std::string what = lower(t[1].text);
    const bool no = what == "no";
    const std::string sub = no && t.size() >= 3 ? lower(t[2].text) : "";

    if (what == "message") {
        need(t, 3, "expect message TEXT");
        ensureStarted();
        if (checkedMessages_ >= host_.messages.size()) fail("expected message " + showText(t[2].text) + ", got no message");
        const std::string got = host_.messages[checkedMessages_++].text;
        expectEqual("message ", t[2].text, got);
        return;
    }
    if (no && sub == "message") {
        need(t, 3, "expect no message");
        if (checkedMessages_ < host_.messages.size())
            fail("expected no message, got " + showText(host_.messages[checkedMessages_].text));
        return;
    }
    if (what == "command") {
        need(t, 3, "expect command TEXT");
        const auto& history = inst_.commands.history();
        for (size_t i = checkedCommands_; i < history.size(); ++i) {
            if (history[i].find(t[2].text) != std::string::npos) {
                checkedCommands_ = i + 1;
                return;
            }
        }
        fail("expected a command line with " + showText(t[2].text) +
             (checkedCommands_ < history.size() ? ", got " + showText(history.back()) + " last" : ", got none"));
    }
    if (no && sub == "command") {
        need(t, 3, "expect no command");
        const auto& history = inst_.commands.history();
        if (checkedCommands_ < history.size()) fail("expected no command, got " + showText(history[checkedCommands_]));
        return;
    }
    if (what == "form") {
        need(t, 3, "expect form FORM");
        ensureStarted();
        Form* f = host_.top();
        expectEqual("form ", upper(t[2].text), f ? f->programName() : "(none)");
        return;
    }
    if (what == "forms") {
        ensureStarted();
        std::string expected, got;
        for (size_t i = 2; i < t.size(); ++i) expected += (i > 2 ? " " : "") + upper(t[i].text);
        for (const std::string& n : host_.openForms()) got += (got.empty() ? "" : " ") + n;
        expectEqual("open forms ", expected, got);
        return;
    }
    if (what == "ended") {
        need(t, 2, "expect ended");
        ensureStarted();
        if (host_.running()) fail("expected the program to have ended, got " + top().programName() + " open");
        return;
    }
    if (what == "title") {
        need(t, 3, "expect title TEXT");
        ensureStarted();
        expectEqual("title ", t[2].text, top().title);
        return;
    }
    if (what == "file") {
        if (t.size() < 4) fail("usage: expect file PATH contains|lacks TEXT, expect file PATH exists|missing");
        const std::optional<std::filesystem::path> resolved = inst_.paths.resolve(t[2].text);
        if (!resolved) fail("file " + t[2].text + " is outside the installation");
        const std::filesystem::path& path = *resolved;
        const std::string mode = lower(t[3].text);
        std::error_code ec;
        const bool exists = std::filesystem::is_regular_file(path, ec);
        if (mode == "exists" || mode == "missing") {
            need(t, 4, "expect file PATH exists|missing");
            if (exists != (mode == "exists"))
                fail("expected file " + t[2].text + (exists ? " to be missing, it exists" : " to exist, it is missing"));
            return;
        }
        if (mode != "contains" && mode != "lacks") fail("usage: expect file PATH contains|lacks TEXT");
        need(t, 5, "expect file PATH contains|lacks TEXT");
        if (!exists) fail("expected file " + t[2].text + " " + mode + " " + showText(t[4].text) + ", the file is missing");
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        const bool found = content.str().find(utf8ToCp1252(t[4].text)) != std::string::npos;
        if (found != (mode == "contains"))
            fail("expected file " + t[2].text + (found ? " not to contain " : " to contain ") + showText(t[4].text));
        return;
    }
    if (what == "record" || (no && sub == "record")) {
        const size_t at = no ? 3 : 2;
        if (no) need(t, 5, "expect no record FILE KEY");
        else need(t, 6, "expect record FILE KEY FIELD VALUE");
        const FileDef* def = findFileDef(upper(t[at].text));
        if (!def) fail("unknown record file " + t[at].text);
        auto file = inst_.store->connect(*def);
        file->open(OpenMode::Input);
        Record rec(*def);
        placeKey(rec, rec.def().keys.at(0), utf8ToCp1252(t[at + 1].text));
        bool found = false;
        if (file->ok()) {
            file->read(rec, 0);
            found = file->ok();
            file->close();
        }
        if (no) {
            if (found) fail("expected no " + def->name + " record " + showText(t[at + 1].text) + ", it exists");
            return;
        }
        if (!found) fail("expected " + def->name + " record " + showText(t[at + 1].text) + ", it is missing");
        const Field* field = def->field(upper(t[at + 2].text));
        if (!field) fail(def->name + " has no field " + t[at + 2].text);
        const std::string& value = t[at + 3].text;
        if (field->kind == FieldKind::Unsigned || field->kind == FieldKind::Signed) {
            const auto expected = Decimal::parse(value);
            if (!expected) fail("not a number: " + showText(value));
            const Decimal got = rec.num(*field);
            if (!(got == *expected)) fail("expected " + def->name + "." + field->name + " " + value + ", got " + got.toString());
        } else {
            expectEqual(def->name + "." + field->name + " ", rtrim(value), rtrim(cp1252ToUtf8(rec.text(*field))));
        }
        return;
    }

    // Expectations on a control of the top form.
    ensureStarted();
    if (t.size() < 3) fail("usage: expect " + what + " CONTROL ...");
    if (what == "caption") {
        need(t, 4, "expect caption CONTROL TEXT");
        Control& c = control(t[2].text);
        const std::string expected = rtrim(t[3].text);
        if (expected != rtrim(withoutCR(c.shownCaption())) && expected != rtrim(withoutCR(c.caption)))
            fail("expected caption " + showText(expected) + ", got " + showText(withoutCR(c.shownCaption())));
    } else if (what == "text") {
        need(t, 4, "expect text CONTROL TEXT");
        expectEqual("text ", rtrim(t[3].text), rtrim(control(t[2].text).text));
    } else if (what == "color" || what == "colour" || what == "forecolor") {
        need(t, 4, "expect color CONTROL R,G,B");
        Control& c = control(t[2].text);
        const Color got = what == "forecolor" ? c.fore : c.back;
        expectEqual("colour ", colorText(parseColor(t[3].text)), colorText(got));
    } else if (what == "enabled" || what == "visible" || what == "checked") {
        need(t, 4, "expect enabled|visible|checked CONTROL yes|no");
        Control& c = control(t[2].text);
        const bool got = what == "enabled" ? c.enabled : what == "visible" ? c.visible : c.value;
        const bool want = yesNo(t[3].text);
        if (got != want) fail("expected " + what + " " + yesNoText(want) + ", got " + yesNoText(got));
    } else if (what == "focus") {
        need(t, 3, "expect focus CONTROL");
        const Ref r = parseRef(t[2].text);
        Control* f = top().focus_;
        expectEqual("focus on ", r.label(), f ? Ref{f->name(), f->index()}.label() : "(none)");
    } else if (what == "picture") {
        need(t, 4, "expect picture CONTROL FILE");
        const std::string got = rtrim(control(t[2].text).picture);
        const std::string want = upper(t[3].text);
        if (upper(got).size() < want.size() || upper(got).substr(upper(got).size() - want.size()) != want)
            fail("expected picture ending in " + showText(t[3].text) + ", got " + showText(got));
    } else if (what == "rows" || what == "items") {
        need(t, 4, "expect rows|items CONTROL N");
        Control& c = control(t[2].text);
        const int got = what == "rows" ? c.rowCount() : int(c.items.size());
        expectEqual(what + " ", t[3].text, std::to_string(got));
    } else if (what == "row") {
        if (t.size() < 5) fail("usage: expect row LIST N CELL...");
        Control& c = control(t[2].text);
        const int n = toInt(t[3].text, "a row number");
        if (n < 1 || n > c.rowCount())
            fail("expected row " + std::to_string(n) + ", the list has " + std::to_string(c.rowCount()) + " rows");
        std::string expected, got;
        for (size_t i = 4; i < t.size(); ++i) {
            expected += (i > 4 ? " | " : "") + rtrim(t[i].text);
            got += (i > 4 ? " | " : "") + rtrim(c.cell(n, int(i - 3)));
        }
        expectEqual("row " + std::to_string(n) + " ", expected, got);
    } else if (what == "cell") {
        need(t, 6, "expect cell LIST ROW COLUMN TEXT");
        Control& c = control(t[2].text);
        const int r = toInt(t[3].text, "a row number"), col = toInt(t[4].text, "a column number");
        expectEqual("cell ", rtrim(t[5].text), rtrim(c.cell(r, col)));
    } else if (what == "selected") {
        need(t, 4, "expect selected LIST N");
        Control& c = control(t[2].text);
        const int got = c.kind() == ControlKind::ListView ? c.selectedRow : c.listIndex + 1;
        expectEqual("selected ", t[3].text, std::to_string(got));
    } else if (what == "item") {
        need(t, 5, "expect item CONTROL N TEXT");
        Control& c = control(t[2].text);
        const int n = toInt(t[3].text, "an item number");
        expectEqual("item ", rtrim(t[4].text),
                    n >= 1 && n <= int(c.items.size()) ? rtrim(c.items[size_t(n - 1)]) : "(none)");
    } else {
        fail("unknown expectation " + showText(t[1].text));
    }
}

std::string commandText(const std::vector<Token>& t) {
    std::string s;
    for (const Token& tok : t) s += (s.empty() ? "" : " ") + (tok.quoted ? showText(tok.text) : tok.text);
    return s;
}

} // namespace

int runScript(Installation& inst, const std::string& text, const std::string& name, std::ostream& out,
              std::ostream& err, const std::string& startForm) {
    Runner runner(inst, out, startForm);
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string line;
    int number = 0, passed = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Token> tokens;
        try {
            tokens = tokenize(line);
            if (tokens.empty()) continue;
            out << std::string(number < 10 ? 3 : number < 100 ? 2 : number < 1000 ? 1 : 0, ' ') << number
                << " " << commandText(tokens) << "\n";
            runner.run(tokens);
            runner.printLog();
            ++passed;
        } catch (const Failure& f) {
            runner.printLog();
            const std::string where = name + ":" + std::to_string(number) + ": ";
            const std::string what = tokens.empty() ? "" : commandText(tokens) + ": ";
            out << "FAILED " << where << what << f.text << "\n";
            err << where << what << f.text << "\n";
            return 1;
        }
    }
    out << "ok: " << passed << " lines passed\n";
    return 0;
}

const char* scriptHelp() {
    return R"(Script language (UTF-8 text, one command per line, # starts a comment):
Controls are written name or name(N) for element N of a control array; rows,
columns, items and elements count from 1; "quoted text" keeps blanks and knows
\" \\ \n. The program starts on the start form before the first line that
needs it, unless the script begins with: start FORM.

Actions
  click CONTROL                 a click (the focus moves to it first)
  type CONTROL TEXT             focus, then each character as a key press
  clear CONTROL                 focus, empty the text
  key KEY                       Enter Escape Tab Backspace Space F1..F12
                                Ctrl+F1.. Alt+X or one character
  focus CONTROL
  tick TIMER [held]             the timer's interval passed: fails when the
                                tick was held off (or, with held, when it ran)
  row LIST N | dblclick LIST N | header LIST N
  select CONTROL N|"item"       combo or list box
  date CALENDAR YYYYMMDD
  close                         the window's close box
  answer OK|Yes|No|default      the waiting message box, else the next one
  advance SECONDS               moves the fixed clock
  show                          prints the top form's controls

Expectations (the first one that fails ends the run with exit status 1)
  expect message TEXT           the next message box not yet checked
  expect no message
  expect command TEXT           a command line run since the last one checked
  expect no command             contains TEXT
  expect form FORM              the form on top
  expect forms FORM...          every open form, bottom first
  expect ended                  the program has ended
  expect title TEXT
  expect caption CONTROL TEXT   (without the & marks; \n between lines)
  expect text CONTROL TEXT
  expect color CONTROL R,G,B    back colour (or a name: yellow, red ...)
  expect forecolor CONTROL R,G,B
  expect enabled|visible|checked CONTROL yes|no
  expect focus CONTROL
  expect picture CONTROL FILE   the picture's path ends with FILE
  expect rows LIST N | expect row LIST N CELL... | expect cell LIST R C TEXT
  expect selected LIST N | expect items CONTROL N | expect item CONTROL N TEXT
  expect file PATH contains|lacks TEXT | expect file PATH exists|missing
  expect record FILE KEY FIELD VALUE | expect no record FILE KEY
)";
}

} // namespace ludramek
