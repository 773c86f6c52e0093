/*
 * Cuts a line of script text into tokens and binds them to the named values of a command's syntax.
 * The Syntax constructor turns the syntax text into elements once; match() then walks a line's
 * tokens along those elements and returns a Line or nothing. The small parsers read numbers,
 * controls and colours out of bound values, and the text helpers write values back for messages. A
 * bad value leaves through fail() as a Failure, while a line that merely does not fit is told by
 * the return value.
 */
#include "app/script_syntax.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace ludramek::script {

void fail(const std::string& text) { throw Failure{text}; }

// A quote or # has its meaning only where a token begins: a#b stays one word. A closing quote ends
// its token even without a blank behind it, so "a"b gives two tokens.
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
        else if (c == '\r') out += "\\r";
        else if (c == '"' || c == '\\') { out += '\\'; out += c; }
        else out += c;
    }
    return out + "\"";
}

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for the negative values that bytes of accented UTF-8
    // letters have where char is signed.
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
    // Nine digits at most keep the value within a 32-bit int, so stoi below cannot overflow. The
    // digit check refuses signs and blanks.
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

Ref parseRef(const std::string& s) {
    Ref r;
    const size_t open = s.find('(');
    if (open == std::string::npos) {
        r.name = s;
    } else {
        // A found parenthesis means s is not empty, so back() is valid. For mesa(2) open is 4 and
        // the size 7, which leaves one character from position 5 as the index.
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
    // Not a known name, so three parts are cut at the commas. The last part takes all that is
    // left: in 1,2,3,4 it is "3,4", which toInt refuses.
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


std::string commandText(const std::vector<Token>& t) {
    std::string s;
    for (const Token& tok : t) s += (s.empty() ? "" : " ") + (tok.quoted ? showText(tok.text) : tok.text);
    return s;
}

namespace {

using Element = Syntax::Element;

// Empty pieces are dropped, so several blanks in a syntax count as one and the Syntax constructor
// can use front() and back() of each word.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string piece;
    std::istringstream in(s);
    while (std::getline(in, piece, sep))
        if (!piece.empty()) out.push_back(piece);
    return out;
}

Element element(const std::string& word) {
    Element e;
    e.name = word;
    // One capital letter or double quote makes the word a value, whose words stay empty. Otherwise
    // contains|lacks accepts either word, but is bound under the whole text "contains|lacks".
    const bool literal = std::none_of(word.begin(), word.end(), [](char c) {
        return std::isupper(static_cast<unsigned char>(c)) || c == '"';
    });
    if (literal) e.words = split(word, '|');
    if (word.size() > 3 && word.compare(word.size() - 3, 3, "...") == 0) {
        e.rest = true;
        e.name = word.substr(0, word.size() - 3);
    }
    return e;
}

// Matches the elements from token `i` on, binding values into `line`.
bool matchElements(const std::vector<Element>& elements, Line& line, size_t& i) {
    const std::vector<Token>& t = line.tokens;
    for (const Element& e : elements) {
        if (!e.optional.empty()) {
            // The group is tried on copies, so one that fits only halfway leaves neither bindings
            // nor a moved position behind. A group that fits is kept; it is not given up later
            // when the following elements fail.
            Line tried = line;
            size_t j = i;
            if (matchElements(e.optional, tried, j)) {
                line = std::move(tried);
                i = j;
            }
            continue;
        }
        if (i >= t.size()) return false;
        // The check above has already made sure of one token, so the rest is never empty.
        if (e.rest) {
            line.at[e.name] = i;
            line.rest.assign(t.begin() + std::ptrdiff_t(i), t.end());
            i = t.size();
            continue;
        }
        if (!e.words.empty() &&
            (t[i].quoted || std::find(e.words.begin(), e.words.end(), lower(t[i].text)) == e.words.end()))
            return false;
        line.at[e.name] = i++;
    }
    return true;
}

} // namespace

// A word with a leading [ adds an element whose optional list takes the words up to the closing ].
// Nothing is added to elements_ meanwhile, so the pointer into its last element stays valid.
// Groups do not nest.
Syntax::Syntax(const char* text) : text_(text) {
    std::vector<Element>* into = &elements_;
    for (std::string word : split(text, ' ')) {
        if (word.front() == '[') {
            elements_.emplace_back();
            into = &elements_.back().optional;
            word.erase(0, 1);
        }
        const bool closes = word.back() == ']';
        if (closes) word.pop_back();
        into->push_back(element(word));
        if (closes) into = &elements_;
    }
    // Stops at the first value or group: 2 for "expect file PATH exists|missing", 1 for "tick
    // TIMER [held]".
    while (nameWords_ < elements_.size() && !elements_[nameWords_].words.empty() &&
           elements_[nameWords_].optional.empty())
        ++nameWords_;
}

std::optional<Line> Syntax::match(const std::vector<Token>& tokens) const {
    Line line{tokens, {}, {}};
    size_t i = 0;
    // Tokens left over refuse the line: "tick Timer held extra" fits every element but still does
    // not match.
    if (matchElements(elements_, line, i) && i == tokens.size()) return line;
    return std::nullopt;
}

// Tokens behind the name are ignored, so a line with wrong values is still recognised: "expect
// message" alone is named by the syntax that goes on with TEXT, though match() refuses it.
bool Syntax::named(const std::vector<Token>& tokens) const {
    if (tokens.size() < nameWords_) return false;
    Line line{tokens, {}, {}};
    size_t i = 0;
    const std::vector<Element> name(elements_.begin(), elements_.begin() + std::ptrdiff_t(nameWords_));
    return matchElements(name, line, i);
}

} // namespace ludramek::script
