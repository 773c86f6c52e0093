/*
 * Compares what the program shows, runs, stores and writes with what the script expects, and names
 * the arguments that must be masked when a line is printed. Message boxes and command lines are
 * consumed in order through counters kept per workstation; the other checks look at the state of
 * the moment. Script text is UTF-8 while files and records hold Windows-1252, so one side is
 * converted before comparing. A mismatch ends the line through fail() or expectEqual(), and values
 * known as access keys are replaced by the mask there.
 */
#include "app/record_key.h"
#include "app/shared_items.h"
#include "app/script_runner.h"

#include "data/text1252.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace ludramek::script {

namespace {

// These are the words the script uses for icons, so expectMessage both checks and compares with
// them.
const char* iconName(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None: return "none";
    case MsgIcon::Stop: return "stop";
    case MsgIcon::Exclamation: return "exclamation";
    case MsgIcon::Question: return "question";
    case MsgIcon::Information: return "information";
    }
    return "?";
}

// An item's value compared as a number ("2" is "2.000"); a secret one (an
// access key) keeps both values out of the failure.
void expectNumber(const std::string& name, const std::string& wanted, const std::string& got, bool secret) {
    // The wanted value is parsed first, so a slip in the script is reported as such. A value from
    // the program that is not a number counts as a mismatch.
    const auto want = Decimal::parse(wanted);
    if (!want) fail("not a number: " + showText(secret ? kMask : wanted));
    const auto have = Decimal::parse(got);
    if (!have || !(*have == *want))
        fail("expected " + name + " " + (secret ? kMask : wanted) + ", got " +
             (secret ? "another (an access key: not shown)" : got));
}

} // namespace

// Each call takes the next unchecked box, in the order shown. With two boxes shown, the first call
// reads box 0 and leaves the counter at 1. Title and icon are compared only when the line gives
// them.
void Runner::expectMessage(const Line& l) {
    const std::vector<Message>& shownBoxes = host().messages;
    if (ws_->checkedMessages >= shownBoxes.size()) fail("expected message " + showText(l["TEXT"]) + ", got no message");
    // The counter moves on before the comparison.
    const Message& m = shownBoxes[ws_->checkedMessages++];
    expectEqual("message ", l["TEXT"], m.text);
    if (l.has("T")) expectEqual("title ", l["T"], m.title);
    if (l.has("I")) {
        static const MsgIcon all[] = {MsgIcon::None, MsgIcon::Stop, MsgIcon::Exclamation, MsgIcon::Question,
                                      MsgIcon::Information};
        // An unknown word is caught first, so that a misspelt icon is not reported as a wrong one.
        if (std::none_of(std::begin(all), std::end(all), [&](MsgIcon i) { return l.word("I") == iconName(i); }))
            fail("unknown icon " + showText(l["I"]) + " (none, stop, exclamation, question or information)");
        if (l.word("I") != iconName(m.icon)) fail("expected icon " + l.word("I") + ", got " + iconName(m.icon));
    }
}

// Boxes already checked do not count; this asks only whether one is left over.
void Runner::expectNoMessage(const Line&) {
    if (ws_->checkedMessages < host().messages.size())
        fail("expected no message, got " + showText(host().messages[ws_->checkedMessages].text));
}

// Looks forward from the counter for a command line containing the text and moves past the match.
// With the counter at 1 and a match at index 2 it becomes 3, so the skipped entry 1 can no longer
// be matched.
void Runner::expectCommand(const Line& l) {
    const auto& history = inst().commands.history();
    for (size_t i = ws_->checkedCommands; i < history.size(); ++i) {
        if (history[i].find(l["TEXT"]) != std::string::npos) {
            ws_->checkedCommands = i + 1;
            return;
        }
    }
    fail("expected a command line with " + showText(l["TEXT"]) +
         (ws_->checkedCommands < history.size() ? ", got " + showText(history.back()) + " last" : ", got none"));
}

void Runner::expectNoCommand(const Line&) {
    const auto& history = inst().commands.history();
    // Like expectNoMessage, this concerns only what follows the last command matched; the first
    // such entry is quoted.
    if (ws_->checkedCommands < history.size())
        fail("expected no command, got " + showText(history[ws_->checkedCommands]));
}

void Runner::expectForm(const Line& l) {
    // Asks the host directly, because top() would fail before the expected form could be named.
    Form* f = host().top();
    expectEqual("form ", upper(l["FORM"]), f ? f->programName() : "(none)");
}

// Order counts: names are joined in the order of openForms(), so the same forms listed in another
// order do not match.
void Runner::expectForms(const Line& l) {
    std::string expected, got;
    for (const Token& t : l.rest) expected += (expected.empty() ? "" : " ") + upper(t.text);
    for (const std::string& n : host().openForms()) got += (got.empty() ? "" : " ") + n;
    expectEqual("open forms ", expected, got);
}

void Runner::expectEnded(const Line&) {
    // If the program runs with no form open, top() raises its own failure while this text is being
    // built.
    if (host().running()) fail("expected the program to have ended, got " + top().programName() + " open");
}

void Runner::expectTitle(const Line& l) { expectEqual("title ", l["TEXT"], top().title); }

void Runner::expectCaption(const Line& l) {
    Control& c = control(l["CONTROL"]);
    const std::string expected = rtrim(l["TEXT"]);
    // Either the caption as shown or the stored one will do. Trailing spaces are ignored on both
    // sides.
    if (expected != rtrim(withoutCR(c.shownCaption())) && expected != rtrim(withoutCR(c.caption)))
        fail("expected caption " + showText(expected) + ", got " + showText(withoutCR(c.shownCaption())));
}

void Runner::expectText(const Line& l) {
    const Control& c = control(l["CONTROL"]);
    // A key box is compared like other text, but neither value may reach the failure.
    if (c.def().password) {
        if (rtrim(l["TEXT"]) != rtrim(c.text)) fail("expected text " + std::string(kMask) + ", got another (a key box: not shown)");
        return;
    }
    expectEqual("text ", rtrim(l["TEXT"]), rtrim(c.text));
}

void Runner::expectColor(const Line& l) {
    Control& c = control(l["CONTROL"]);
    // The command word chooses between text and background colour. Both sides are then written by
    // colorText(), so the comparison does not depend on how the script spelt the numbers.
    const Color got = l.word("color|forecolor") == "forecolor" ? c.fore : c.back;
    expectEqual("colour ", colorText(parseColor(l["R,G,B"])), colorText(got));
}

void Runner::expectState(const Line& l) {
    Control& c = control(l["CONTROL"]);
    const std::string what = l.word("enabled|visible|checked");
    // Checked is read from the control's value, the other two from the flags that usable() tests.
    const bool got = what == "enabled" ? c.enabled : what == "visible" ? c.visible : c.value;
    const bool want = yesNo(l["YES|NO"]);
    if (got != want) fail("expected " + what + " " + yesNoText(want) + ", got " + yesNoText(got));
}

void Runner::expectFocus(const Line& l) {
    const Ref r = parseRef(l["CONTROL"]);
    Control* f = top().focus_;
    expectEqual("focus on ", r.label(), f ? Ref{f->name(), f->index()}.label() : "(none)");
}

// Only the end of the path is compared, ignoring case, so the script can name a picture without
// its folder.
void Runner::expectPicture(const Line& l) {
    const std::string got = rtrim(control(l["CONTROL"]).picture);
    const std::string want = upper(l["FILE"]);
    // The length test must come first: with 5 characters against 8 wanted, the unsigned
    // subtraction would wrap and substr would throw.
    if (upper(got).size() < want.size() || upper(got).substr(upper(got).size() - want.size()) != want)
        fail("expected picture ending in " + showText(l["FILE"]) + ", got " + showText(got));
}

void Runner::expectCount(const Line& l) {
    Control& c = control(l["CONTROL"]);
    const std::string what = l.word("rows|listitems");
    const int got = what == "rows" ? c.rowCount() : int(c.items.size());
    expectEqual(what + " ", l["N"], std::to_string(got));
}

void Runner::expectRow(const Line& l) {
    Control& c = control(l["LIST"]);
    const int n = toInt(l["N"], "a row number");
    // Checked before any cell is read, so a row beyond the list is reported with the real number
    // of rows.
    if (n < 1 || n > c.rowCount())
        fail("expected row " + std::to_string(n) + ", the list has " + std::to_string(c.rowCount()) + " rows");
    std::string expected, got;
    // Only as many cells as the line gives are compared, from column 1 on. Two texts check columns
    // 1 and 2, and later columns may hold anything.
    for (size_t i = 0; i < l.rest.size(); ++i) {
        expected += (i ? " | " : "") + rtrim(l.rest[i].text);
        got += (i ? " | " : "") + rtrim(c.cell(n, int(i + 1)));
    }
    expectEqual("row " + std::to_string(n) + " ", expected, got);
}

void Runner::expectCell(const Line& l) {
    Control& c = control(l["LIST"]);
    const int r = toInt(l["ROW"], "a row number"), col = toInt(l["COLUMN"], "a column number");
    expectEqual("cell ", rtrim(l["TEXT"]), rtrim(c.cell(r, col)));
}

void Runner::expectSelected(const Line& l) {
    Control& c = control(l["LIST"]);
    // Both forms count from 1 here: a list view already keeps its row that way, while listIndex
    // starts at 0. A listIndex of -1 therefore reads as 0.
    const int got = c.kind() == ControlKind::ListView ? c.selectedRow : c.listIndex + 1;
    expectEqual("selected ", l["N"], std::to_string(got));
}

void Runner::expectListItem(const Line& l) {
    Control& c = control(l["CONTROL"]);
    const int n = toInt(l["N"], "an item number");
    // A number outside the list compares against "(none)" and never reaches the vector.
    expectEqual("item ", rtrim(l["TEXT"]), n >= 1 && n <= int(c.items.size()) ? rtrim(c.items[size_t(n - 1)]) : "(none)");
}

void Runner::expectInterval(const Line& l) {
    // Searches every open form, because the timer may belong to one that lies under the top form.
    const Control& c = anyControl(l["TIMER"]);
    // Called only to refuse text that is not a number; the comparison uses the text itself.
    toInt(l["MS"], "milliseconds");
    expectEqual("interval ", l["MS"], std::to_string(c.interval));
}

void Runner::expectMonth(const Line& l) {
    const Control& c = control(l["CALENDAR"]);
    if (c.kind() != ControlKind::Calendar) fail(l["CALENDAR"] + " is not a calendar");
    char got[16];
    // Year and month are padded with zeros, so May of 2024 becomes 202405.
    std::snprintf(got, sizeof got, "%04d%02d", c.year, c.month);
    expectEqual("month ", l["YYYYMM"], got);
}

// The item's one value, which every open form that binds it reads.
void Runner::expectItem(const Line& l) {
    const SessionItem item = sessionItem(l["NAME"]);
    // Asked before reading: an item that the open forms do not hold fails with that reason and is
    // not compared.
    if (auto why = item.unheld(ws_->rt.stack())) fail(item.name() + ": " + *why);
    const std::string got = ws_->rt.item(item);
    // Numbers leave here, so the code below deals only with text.
    if (item.numeric()) return expectNumber(item.name(), l["VALUE"], got, item.secret());
    const std::string expected = rtrim(recordText(l["VALUE"], item.name()));
    if (expected == rtrim(got)) return;
    // Two different keys can look the same once shown() has treated them. expectEqual() would then
    // see equal texts and let the line pass, so the mismatch is failed here.
    if (item.secret() && !item.shown(got).empty() && item.shown(expected) == item.shown(rtrim(got)))
        fail("expected " + item.name() + " " + kMask + ", got another (an access key: not shown)");
    expectEqual(item.name() + " ", cp1252ToUtf8(item.shown(expected)), cp1252ToUtf8(item.shown(rtrim(got))));
}

// Turns a script's file name into a path within the installation. It does not ask whether the file
// exists, because "missing" needs the path too.
std::filesystem::path Runner::installationFile(const std::string& name) {
    // What a program started without waiting writes (a printer stand-in's
    // copy) is looked at once it has ended.
    inst().commands.awaitUnwaited(std::chrono::seconds(10));
    const std::optional<std::filesystem::path> resolved = inst().paths.resolve(name);
    if (!resolved) fail("file " + name + " is outside the installation");
    return *resolved;
}

// Reads in binary, so line breaks and Windows-1252 characters arrive exactly as written. The error
// code keeps a failed look at the path from throwing; it then counts as a missing file.
std::string Runner::fileBytes(const std::string& name) {
    const auto path = installationFile(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) fail("expected file " + name + ", the file is missing");
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void Runner::expectFileContains(const Line& l) {
    const std::string mode = l.word("contains|lacks");
    std::error_code ec;
    // Tested here as well as in fileBytes(), so the failure can quote the text looked for. A
    // missing file fails "lacks" too.
    if (!std::filesystem::is_regular_file(installationFile(l["PATH"]), ec))
        fail("expected file " + l["PATH"] + " " + mode + " " + showText(l["TEXT"]) + ", the file is missing");
    const bool found = fileBytes(l["PATH"]).find(utf8ToCp1252(l["TEXT"])) != std::string::npos;
    // For "contains" the text must be found, for "lacks" it must not: found with "lacks" compares
    // true with false and fails.
    if (found != (mode == "contains"))
        fail("expected file " + l["PATH"] + (found ? " not to contain " : " to contain ") + showText(l["TEXT"]));
}

void Runner::expectFileExists(const Line& l) {
    std::error_code ec;
    // Only a regular file counts, so a folder of that name is reported as missing.
    const bool exists = std::filesystem::is_regular_file(installationFile(l["PATH"]), ec);
    if (exists != (l.word("exists|missing") == "exists"))
        fail("expected file " + l["PATH"] + (exists ? " to be missing, it exists" : " to exist, it is missing"));
}

namespace {

// The lines of a file, each without its "\n" (a last line without one
// counts too).
std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::istringstream in(bytes);
    // getline gives no extra empty line after a final "\n": "a\nb\n" and "a\nb" both yield two
    // lines. A "\r" stays at the end of its line.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

} // namespace

// Equality is decided on the whole bytes. The split into lines serves only to describe the first
// difference.
void Runner::expectFileEquals(const Line& l) {
    // The script's folder is the base of the files it compares with: the one
    // resolver keeps them inside it.
    const PathResolver scriptFiles(std::filesystem::absolute(scriptFolder_));
    const std::optional<std::filesystem::path> file = scriptFiles.resolve(l["FILE"]);
    if (!file) fail("the file to compare with must lie in the script's folder: " + showText(l["FILE"]));
    std::ifstream in(*file, std::ios::binary);
    if (!in) fail("cannot read " + file->string());
    std::stringstream golden;
    golden << in.rdbuf();
    const std::string want = golden.str(), got = fileBytes(l["PATH"]);
    if (want == got) return;
    const std::vector<std::string> a = lines(want), b = lines(got);
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        // Equal lines are passed over; the first that is unequal, or that one side lacks, ends in
        // one of the failures below.
        if (i < a.size() && i < b.size() && a[i] == b[i]) continue;
        const std::string line = "line " + std::to_string(i + 1) + " ";
        if (i >= b.size()) fail("file " + l["PATH"] + " ends before " + line + showText(cp1252ToUtf8(a[i])));
        if (i >= a.size()) fail("file " + l["PATH"] + " goes on at " + line + showText(cp1252ToUtf8(b[i])));
        fail("file " + l["PATH"] + " differs from " + l["FILE"] + " at " + line + ": expected " +
             showText(cp1252ToUtf8(a[i])) + ", got " + showText(cp1252ToUtf8(b[i])));
    }
    // Reached only when every line agrees but the bytes do not, which leaves a final "\n" present
    // in just one of the files.
    fail("file " + l["PATH"] + " differs from " + l["FILE"] + " only in the line break at its end");
}

void Runner::expectFileLine(const Line& l) {
    const int n = toInt(l["N"], "a line number");
    const std::vector<std::string> all = lines(fileBytes(l["PATH"]));
    // The test for n < 1 stands first, so a negative number is never converted to a huge size_t.
    if (n < 1 || size_t(n) > all.size())
        fail("expected line " + std::to_string(n) + " of " + l["PATH"] + ", the file has " + std::to_string(all.size()) +
             " lines");
    expectEqual("line " + std::to_string(n) + " ", rtrim(l["TEXT"]), rtrim(cp1252ToUtf8(all[size_t(n - 1)])));
}

namespace {

// Case does not matter in the script's file name. The reference is to the shared definition, not a
// copy.
const FileDef& recordFile(const std::string& name) {
    const FileDef* def = findFileDef(upper(name));
    if (!def) fail("unknown record file " + name);
    return *def;
}

// A record's key as printed: masked when it holds an access key.
std::string shownKey(const FileDef& def, const std::string& key) {
    // Places the key in a blank record and masks that record's access keys. If the masking changes
    // any byte, the key holds one and must not be printed; otherwise it is shown as the script
    // wrote it.
    Record rec(def);
    placeKey(rec, def.keys.at(0), utf8ToCp1252(key));
    const std::string bytes(rec.bytes());
    return withAccessKeysMasked(def, bytes) == bytes ? showText(key) : kMask;
}

} // namespace

// Reads one record by the file's first key. The record is prepared with that key, and the read
// fills in the rest. A file that does not open leaves found false, just as an absent record does.
Record Runner::readRecord(const FileDef& def, const std::string& key, bool& found) {
    Record rec(def);
    placeKey(rec, def.keys.at(0), utf8ToCp1252(key));
    found = false;
    // Opening, reading and closing happen in one step handed to the host, so the file is not left
    // open between script lines.
    host().betweenLooks([&] {
        auto file = inst().store->connect(def);
        file->open(OpenMode::Input);
        if (file->ok()) {
            file->read(rec, 0);
            // Taken before close(), since ok() is asked after each operation and has to speak for
            // the read.
            found = file->ok();
            file->close();
        }
    });
    return rec;
}

void Runner::expectRecord(const Line& l) {
    const FileDef& def = recordFile(l["FILE"]);
    bool found = false;
    const Record rec = readRecord(def, l["KEY"], found);
    // The record is looked for before the field name is checked, so a missing record is reported
    // first.
    if (!found) fail("expected " + def.name + " record " + shownKey(def, l["KEY"]) + ", it is missing");
    const Field* field = def.field(upper(l["FIELD"]));
    if (!field) fail(def.name + " has no field " + l["FIELD"]);
    const std::string& value = l["VALUE"];
    const std::string name = def.name + "." + field->name + " ";
    // Numeric fields are compared by value, so leading zeros or decimal places in the script make
    // no difference.
    if (field->kind == FieldKind::Unsigned || field->kind == FieldKind::Signed) {
        const auto expected = Decimal::parse(value);
        if (!expected) fail("not a number: " + showText(field->accessKey ? kMask : value));
        const Decimal got = rec.num(*field);
        if (!(got == *expected))
            fail("expected " + name + (field->accessKey ? kMask : value) + ", got " + (field->accessKey ? kMask : got.toString()));
    } else if (field->accessKey) {
        // Compared as record bytes, with the mask in place of the wanted key and no trace of the
        // stored one.
        if (rtrim(utf8ToCp1252(value)) != rtrim(std::string(rec.text(*field))))
            fail("expected " + name + kMask + ", got another (an access key: not shown)");
    } else {
        // Trailing spaces are dropped on both sides, and the stored text is converted so that a
        // failure prints in UTF-8.
        expectEqual(name, rtrim(value), rtrim(cp1252ToUtf8(rec.text(*field))));
    }
}

void Runner::expectNoRecord(const Line& l) {
    const FileDef& def = recordFile(l["FILE"]);
    bool found = false;
    readRecord(def, l["KEY"], found);
    if (found) fail("expected no " + def.name + " record " + shownKey(def, l["KEY"]) + ", it exists");
}

// ---- Access keys in the transcript ------------------------------------------

// Typed into a key box, or into a control the program has not shown yet.
std::vector<std::string> Runner::typedSecret(const Line& l) const {
    // With no form open there is no telling whether the control is a key box, so the text is
    // masked.
    if (!ws_->host.top() || passwordBox(l["CONTROL"])) return {"TEXT"};
    return {};
}

std::vector<std::string> Runner::textSecret(const Line& l) const {
    return passwordBox(l["CONTROL"]) ? std::vector<std::string>{"TEXT"} : std::vector<std::string>{};
}

std::vector<std::string> Runner::itemSecret(const Line& l) const {
    // Uses find() and not sessionItem(), which fails on an unknown name; here the line only has to
    // be printed, and the command reports the name.
    auto item = SessionItem::find(l["NAME"]);
    return item && item->secret() ? std::vector<std::string>{"VALUE"} : std::vector<std::string>{};
}

std::vector<std::string> Runner::recordSecret(const Line& l) const {
    const FileDef* def = findFileDef(upper(l["FILE"]));
    if (!def) return {};
    std::vector<std::string> out;
    // The record key can itself contain an access key, so it is judged apart from the value.
    if (shownKey(*def, l["KEY"]) == kMask) out.push_back("KEY");
    // A line that expects no record has no field to look up, hence the test before reading FIELD.
    if (l.has("FIELD"))
        if (const Field* f = def->field(upper(l["FIELD"])); f && f->accessKey) out.push_back("VALUE");
    return out;
}

} // namespace ludramek::script
