/*
 * Carries out a script line's actions on the program of the current workstation. run() starts the
 * program if the command needs it, calls the command's procedure and then checks every workstation
 * for shared items out of step. The action procedures look a control up on the top form, test that
 * a person could use it, and pass the event to the host through guard(). Anything wrong leaves
 * through fail(), which does not return. ws_ and current_ name the workstation in use, and only
 * workstation() here changes them.
 */
#include "app/script_runner.h"

#include "data/text1252.h"

#include <cctype>

namespace ludramek::script {

// printedLog counts the entries already written for this workstation, so repeated calls print only
// new ones. The name prefix appears once a second workstation exists.
void Runner::printLog() {
    const std::string who = stations_.size() > 1 ? "[" + current_ + "] " : "";
    for (; ws_->printedLog < host().log.size(); ++ws_->printedLog)
        out_ << "        " << who << host().log[ws_->printedLog] << "\n";
}

// Works on a copy of the tokens, so the command still receives the real text. For "type txtClave
// 1234" with TEXT reported as secret, the third token is replaced by the mask before the line is
// put together.
std::string Runner::shown(const Command& c, const Line& line) const {
    std::vector<Token> tokens = line.tokens;
    if (c.secrets)
        for (const std::string& name : (this->*c.secrets)(line)) tokens[line.at.at(name)] = Token{kMask, false};
    return commandText(tokens);
}

void Runner::run(const Command& c, const Line& line) {
    // Starting comes before the message check, so a box that the first form raises also holds up
    // this line.
    if (c.needs != Needs::Nothing) ensureStarted();
    if (c.needs == Needs::Input)
        if (const Message* m = host().pendingMessage()) fail("a message box waits for its answer: " + showText(m->text));
    (this->*c.run)(line);
    // Every member an open form binds shows its item's one value.
    for (const auto& [name, ws] : stations_)
        if (auto why = ws->rt.incoherence()) fail("a shared item out of step in " + *why);
}

// The reference is always valid: with no form open this fails, and the text tells a running
// program without forms from one that has ended.
Form& Runner::top() {
    Form* f = host().top();
    if (!f) fail(host().running() ? "no form is open" : "the program has ended");
    return *f;
}

// Looks only at the top form and accepts hidden or disabled controls, since expectations must be
// able to read those too.
Control& Runner::control(const std::string& s) {
    const Ref r = parseRef(s);
    Form& f = top();
    if (!f.has(r.name, r.index)) fail(f.programName() + " has no control " + r.label());
    return f.c(r.name, r.index);
}

// For input: adds to control() the two conditions under which a person could not act on the
// control. Hidden is reported before disabled.
Control& Runner::usable(const std::string& s) {
    Control& c = control(s);
    if (!c.visible) fail(parseRef(s).label() + " is hidden");
    if (!c.enabled) fail(parseRef(s).label() + " is disabled");
    return c;
}

Control& Runner::anyControl(const std::string& s) {
    const Ref r = parseRef(s);
    // Called only for its failure when no form is open.
    top();
    // The list is searched from its end, so if two open forms have the control, the one listed
    // later wins.
    const std::vector<std::string> open = host().openForms();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (Form* f = host().find(*it); f && f->has(r.name, r.index)) return f->c(r.name, r.index);
    fail("no open form has a control " + r.label());
}

// Used to decide on masking, so it must not fail: no form, a malformed reference or an unknown
// control all give null, and the command itself reports the mistake.
const Control* Runner::passwordBox(const std::string& s) const {
    Form* f = ws_->host.top();
    if (!f) return nullptr;
    Ref r;
    try {
        r = parseRef(s);
    } catch (const Failure&) {
        return nullptr;
    }
    return f->has(r.name, r.index) && f->c(r.name, r.index).def().password ? &f->c(r.name, r.index) : nullptr;
}

// ---- Actions ---------------------------------------------------------------

void Runner::start(const Line& l) {
    if (ws_->started) fail("the program has started already");
    // Set before the host runs, so a start that fails part way still counts as the one start.
    ws_->started = true;
    guard([&] { host().start(l["FORM"]); });
}

void Runner::click(const Line& l) {
    usable(l["CONTROL"]);
    const Ref r = parseRef(l["CONTROL"]);
    guard([&] { host().click(r.name, r.index); });
}

void Runner::type(const Line& l) {
    usable(l["CONTROL"]);
    const Ref r = parseRef(l["CONTROL"]);
    // host().type takes a name without an index, so an element of a control array gets the focus
    // first and then its text key by key.
    if (r.index) {
        guard([&] { host().focus(r.name, r.index); });
        // One Windows-1252 byte is one key: "sí" is three bytes in UTF-8 but two keys. The loop
        // variable is unsigned because í is 237 and could turn into -19 as a plain char.
        for (unsigned char ch : utf8ToCp1252(l["TEXT"])) guard([&] { host().key(ch); });
    } else {
        guard([&] { host().type(r.name, l["TEXT"]); });
    }
}

void Runner::clear(const Line& l) {
    usable(l["CONTROL"]);
    const Ref r = parseRef(l["CONTROL"]);
    guard([&] { host().clear(r.name, r.index); });
}

// Tries named keys, function keys, Alt+letter and single characters in that order. Names ignore
// case.
void Runner::key(const Line& l) {
    const std::string& name = l["KEY"];
    const std::string k = lower(name);
    static const std::map<std::string, int> named = {
        {"enter", keys::Enter}, {"escape", keys::Escape}, {"esc", keys::Escape},
        {"tab", keys::Tab}, {"backspace", keys::Backspace}, {"space", ' '}};
    // Compared before "ctrl+" is cut off, so Ctrl+Enter matches nothing here and ends as an
    // unknown key.
    if (auto it = named.find(k); it != named.end()) {
        guard([&] { host().key(it->second); });
        return;
    }
    bool ctrl = false;
    std::string rest = k;
    if (rest.rfind("ctrl+", 0) == 0) { ctrl = true; rest = rest.substr(5); }
    // The digit test lets a lone "f" through as an ordinary character. "Ctrl+F5" arrives here as
    // "f5" and gives n = 5 with ctrl set.
    if (rest.size() >= 2 && rest[0] == 'f' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        const int n = toInt(rest.substr(1), "a function key F1..F12");
        if (n < 1 || n > 12) fail("no function key " + name);
        guard([&] { host().key(keys::functionKey(n), ctrl); });
        return;
    }
    // Length 5 means exactly one byte after "alt+", so a letter that takes two bytes in UTF-8 is
    // not accepted.
    if (!ctrl && rest.rfind("alt+", 0) == 0 && rest.size() == 5) {
        guard([&] { host().accessKey(rest[4]); });
        return;
    }
    // Taken from the name as written, not the lower-case copy, so "A" is typed as a capital.
    const std::string bytes = utf8ToCp1252(name);
    if (!ctrl && bytes.size() == 1) {
        guard([&] { host().key(static_cast<unsigned char>(bytes[0])); });
        return;
    }
    fail("unknown key " + showText(name) + " (Enter, Escape, Tab, Backspace, Space, F1..F12, Ctrl+F1.., Alt+X or one character)");
}

void Runner::focus(const Line& l) {
    usable(l["CONTROL"]);
    const Ref r = parseRef(l["CONTROL"]);
    guard([&] { host().focus(r.name, r.index); });
}

void Runner::tick(const Line& l) {
    const Ref r = parseRef(l["TIMER"]);
    const bool wantHeld = l.has("held");
    bool ran = false;
    guard([&] { ran = host().tick(r.name, r.index); });
    // Without "held" the tick must run, with it the tick must not, so equal values are the failure
    // in both cases.
    if (ran == wantHeld)
        fail(wantHeld ? "expected the tick of " + r.label() + " to be held off, but it ran"
                      : "the tick of " + r.label() + " was held off (timer off, form not on top, or busy)");
}

void Runner::rowAction(const Line& l) {
    usable(l["LIST"]);
    // The command word itself picks the event; a word other than row or dblclick is taken as
    // header.
    const std::string action = lower(l.tokens[0].text);
    const int n = toInt(l["N"], action == "header" ? "a column number" : "a row number");
    guard([&] {
        if (action == "row") host().rowClick(l["LIST"], n);
        else if (action == "dblclick") host().doubleClick(l["LIST"], n);
        else host().headerClick(l["LIST"], n);
    });
}

void Runner::select(const Line& l) {
    const std::string& name = l["CONTROL"];
    Control& c = usable(name);
    const Token& which = l.token("N|\"ITEM\"");
    int item = -1;
    // Quotes decide the meaning: "2" in quotes looks for an item with that text, a bare 2 is the
    // second item, index 1. Among equal texts the first wins, and trailing spaces do not count.
    if (which.quoted) {
        for (size_t i = 0; i < c.items.size(); ++i)
            if (rtrim(c.items[i]) == rtrim(which.text)) { item = int(i); break; }
        if (item < 0) fail(name + " has no item " + showText(which.text));
    } else {
        item = toInt(which.text, "an item number") - 1;
    }
    guard([&] { host().select(name, item); });
}

void Runner::date(const Line& l) {
    usable(l["CALENDAR"]);
    // The parser wants a time as well; midnight is passed and only the date is used.
    const auto d = parseDateTime(l["YYYYMMDD"], "000000");
    if (!d) fail("bad date " + showText(l["YYYYMMDD"]));
    guard([&] { host().setDate(l["CALENDAR"], d->day, d->month, d->year); });
}

void Runner::close(const Line&) {
    top();
    guard([&] { host().closeWindow(); });
}

void Runner::answer(const Line& l) {
    const std::string a = lower(l["OK|YES|NO|DEFAULT"]);
    const Message* pending = host().pendingMessage();
    MsgAnswer answer;
    if (a == "ok") answer = MsgAnswer::Ok;
    else if (a == "yes" || a == "si" || a == "sí") answer = MsgAnswer::Yes;
    else if (a == "no") answer = MsgAnswer::No;
    else if (a == "default") {
        // The default is read from the waiting box, so it cannot be given ahead of one.
        if (!pending) fail("answer default needs a message box waiting");
        answer = pending->buttons == MsgButtons::Ok ? MsgAnswer::Ok : pending->defaultAnswer;
    } else fail("usage: answer OK|YES|NO|DEFAULT");
    // A waiting box is answered now, under guard() because the program goes on from there.
    // Otherwise the answer is left for the next box.
    if (pending) guard([&] { host().answer(answer); });
    else host().answerNext(answer);
}

// Every workstation's clock moves: they stand for machines that keep one time.
void Runner::advance(const Line& l) {
    const int seconds = toInt(l["SECONDS"], "seconds");
    for (auto& [name, ws] : stations_) {
        if (!ws->inst.fixedClock) fail("advance needs a fixed clock (--date)");
        ws->inst.fixedClock->advanceSeconds(seconds);
    }
}

void Runner::show(const Line&) {
    Form& f = top();
    out_ << "        [" << f.programName() << "] " << f.title << "\n";
    for (Control* c : f.controls()) {
        // A person would see neither hidden controls nor timers.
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

SessionItem sessionItem(const std::string& name) {
    auto item = SessionItem::find(name);
    if (!item) fail("no item " + showText(name) + ": nothing reads it (an item such as MESA-LECTURA, a record area "
                    "such as REG-USR-PAR, or one of its fields: REG-USR-PAR.NOMBRE; a screen's own INDICE-TEXTO "
                    "while that screen is open)");
    return *item;
}

// Script text (UTF-8) as record bytes; refuses characters a record cannot hold.
std::string recordText(const std::string& utf8, const std::string& what) {
    // The check is a round trip: a character outside Windows-1252 does not come back the same.
    const std::string bytes = utf8ToCp1252(utf8);
    if (cp1252ToUtf8(bytes) != utf8) fail(what + " has characters that a record cannot hold");
    return bytes;
}

// The item's one value, and the member of the innermost open form that keeps
// it as its own (app/session.h).
void Runner::setItem(const Line& l) {
    const SessionItem item = sessionItem(l["NAME"]);
    const std::string value = recordText(l["VALUE"], item.name());
    std::optional<std::string> refused = ws_->rt.setItem(item, value);
    if (!refused) return;
    // Past this line the item is secret, so neither the value nor a reason quoting it may be
    // printed.
    if (!item.secret()) fail(item.name() + " refuses " + showText(l["VALUE"]) + ": " + *refused);
    // The reason may quote the value.
    for (size_t at; !l["VALUE"].empty() && (at = refused->find(l["VALUE"])) != std::string::npos;)
        refused->replace(at, l["VALUE"].size(), kMask);
    fail(item.name() + " refuses " + kMask + ": " + *refused);
}

void Runner::workstation(const Line& l) {
    const std::string name = upper(l["NAME"]);
    auto it = stations_.find(name);
    if (it == stations_.end()) {
        Installation& first = stations_.at("A")->inst;
        // A new workstation opens the same folder at A's present time, so after "advance 60" it
        // starts with the clock already moved.
        std::optional<DateTime> time;
        if (first.fixedClock) time = first.fixedClock->now();
        std::string error;
        auto own = Installation::open(first.folder, time, error);
        if (!own) fail("workstation " + name + ": " + error);
        it = stations_.emplace(name, std::make_unique<Workstation>(first, std::move(own))).first;
    }
    // Switched only once the workstation exists; a failed opening leaves the previous one current.
    // Coming back to a known name finds its session as it was left.
    ws_ = it->second.get();
    current_ = name;
}

} // namespace ludramek::script
