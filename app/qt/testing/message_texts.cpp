/*
 * Scans C++ source text for the messages it can show, without compiling it. literals() first finds
 * the string literals and their positions; messageTextsIn then looks for message and ask calls and
 * for assignments to a .text member, and has expressionText put each text together from the
 * literals in that range. Literals taken this way are noted in a shared set, so the last pass,
 * which picks up literals ending in "!" or "?", leaves them alone. messageTexts runs this over
 * whole folders and drops repeated texts across files.
 */
#include "app/qt/testing/message_texts.h"
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace ludramek::qt::real {

namespace fs = std::filesystem;

namespace {

// What stands for a value in a text pieced together.
const std::string kValue = "XXXXXXXXXX";

// Half-open range: s[begin] is the opening quote and end lies just past the closing one. For
// joined literals it spans from the first opening quote to the last closing one.
struct Literal {
    size_t begin, end;   // of the literal in the source, quotes included
    std::string text;    // unescaped
};

// The string literals of a source, comments and character literals aside;
// literals that follow one another (C++ joins them) come as one.
std::vector<Literal> literals(const std::string& s) {
    std::vector<Literal> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            // A comment that never closes ends the scan; what was found until then is still
            // returned.
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (s[i] == '\'') {
            // Character literals are stepped over so that a quote character inside one, as in '"',
            // does not open a string. The extra step after a backslash keeps an escaped apostrophe
            // from ending it early.
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (s[i] == '"') {
            Literal lit{i, i, {}};
            for (++i; i < s.size() && s[i] != '"'; ++i) {
                if (s[i] != '\\') {
                    lit.text += s[i];
                    continue;
                }
                const char e = s[++i];
                if (e == 'n') lit.text += '\n';
                else if (e == 't') lit.text += '\t';
                else if (e == 'r') lit.text += '\r';
                else if (e == 'x') {
                    // Takes at most two hex digits and stores them as one byte: for \x41, v
                    // becomes 4, then 4 * 16 + 1 = 65, the letter A. Bytes of a UTF-8 character
                    // written this way line up again in the text.
                    int v = 0, n = 0;
                    while (n < 2 && i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
                        v = v * 16 + std::stoi(std::string(1, s[++i]), nullptr, 16);
                        ++n;
                    }
                    lit.text += char(v);
                } else lit.text += e;
            }
            lit.end = ++i;
            // Joined with the literal before it when only blanks lie between.
            if (!out.empty() && s.find_first_not_of(" \t\r\n", out.back().end) == lit.begin) {
                out.back().text += lit.text;
                out.back().end = lit.end;
            } else {
                out.push_back(lit);
            }
        } else {
            ++i;
        }
    }
    return out;
}

bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text of the expression between `from` and `to`: its literals in
// order, a value joined on between or after them as kValue.
std::string expressionText(const std::string& s, size_t from, size_t to, const std::vector<Literal>& lits,
                           std::set<size_t>& used) {
    // For "Mesa " + n + " ocupada" the first literal is taken, the piece holding n adds kValue,
    // and the second literal follows: "Mesa XXXXXXXXXX ocupada".
    std::string text;
    bool anyLiteral = false;
    size_t at = from;
    // A value joined on with "+" (a wrapping call's parentheses are none).
    auto between = [&](size_t a, size_t b) {
        const std::string part = s.substr(a, b - a);
        // A piece without "+" joins nothing on, and one made only of blanks, "+" and parentheses
        // holds no value.
        if (part.find('+') == std::string::npos || part.find_first_not_of(" \t\r\n+()") == std::string::npos) return;
        // Two values with only an empty literal between them count as one, so the run of X does
        // not grow.
        if (text.size() >= kValue.size() && text.compare(text.size() - kValue.size(), kValue.size(), kValue) == 0)
            return;
        text += kValue;
    };
    for (size_t k = 0; k < lits.size(); ++k) {
        const Literal& l = lits[k];
        // Only literals lying wholly within the range belong to the expression.
        if (l.begin < from || l.end > to) continue;
        between(at, l.begin);
        text += l.text;
        anyLiteral = true;
        used.insert(k);
        at = l.end;
    }
    // An expression of values alone, such as a variable passed on, has no text to report.
    if (!anyLiteral) return {};
    between(at, to);
    return text;
}

// Where the first argument of the call whose "(" is at `open` ends.
size_t firstArgumentEnd(const std::string& s, size_t open, const std::vector<Literal>& lits) {
    // The scan starts on the "(" itself, so depth 1 means directly inside the call. In ask(f(a,
    // b), c) the comma after a is at depth 2 and is passed over; the one before c ends the
    // argument.
    int depth = 0;
    size_t k = 0;
    for (size_t i = open; i < s.size(); ++i) {
        while (k < lits.size() && lits[k].end <= i) ++k;
        if (k < lits.size() && lits[k].begin == i) {
            // Jumps over the literal, so commas and brackets in a message do not count. The loop's
            // own ++i then lands on its end.
            i = lits[k].end - 1;
            continue;
        }
        const char c = s[i];
        if (c == '(' || c == '[' || c == '{') ++depth;
        else if (c == ')' || c == ']' || c == '}') {
            if (--depth == 0) return i;
        } else if ((c == ',' || c == ';') && depth == 1) {
            return i;
        }
    }
    return s.size();
}

void add(std::vector<std::string>& out, std::set<std::string>& seen, const std::string& text) {
    if (text.empty() || text == kValue || !seen.insert(text).second) return;
    out.push_back(text);
}

} // namespace

std::vector<std::string> messageTextsIn(const std::string& s) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    const std::vector<Literal> lits = literals(s);
    std::set<size_t> used;
    // Texts handed to a message box or a question, and a Message's text.
    for (const char* name : {"message", "ask", "text"}) {
        const std::string word = name;
        for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + 1)) {
            // The name must be a whole word: "task" or "message_" does not match.
            if (at > 0 && identifierChar(s[at - 1])) continue;
            size_t next = at + word.size();
            if (next < s.size() && identifierChar(s[next])) continue;
            next = s.find_first_not_of(" \t\r\n", next);
            if (next == std::string::npos) break;
            const bool call = word != "text" && s[next] == '(';
            // Wants a member access before the word and a single "=" after it, so box.text = "..."
            // counts and box.text == other does not.
            const bool assigned = word == "text" && s[next] == '=' && s[next + 1] != '=' && at > 0 && s[at - 1] == '.';
            if (!call && !assigned) continue;
            // A call is read up to the end of its first argument, an assignment up to its
            // semicolon; npos is cut to the source's length below.
            const size_t end = call ? firstArgumentEnd(s, next, lits) : s.find(';', next);
            add(out, seen, expressionText(s, next + 1, std::min(end, s.size()), lits, used));
        }
    }
    // Any other literal that reads as a message.
    for (size_t k = 0; k < lits.size(); ++k) {
        const std::string& t = lits[k].text;
        // Texts under six bytes, such as "?" or "Ok!", are too short to be taken for messages.
        if (used.count(k) || t.size() < 6) continue;
        if (t.back() == '!' || t.back() == '?') add(out, seen, t);
    }
    return out;
}

std::vector<std::string> messageTexts(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders)
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            const fs::path& p = e.path();
            const std::string name = p.filename().string();
            const bool source = p.extension() == ".cpp" || p.extension() == ".h";
            const bool test = name.find("_test.") != std::string::npos || p.string().find("/testing/") != std::string::npos;
            if (e.is_regular_file() && source && !test) files.push_back(p);
        }
    // Directory order is not fixed; sorting the paths gives the texts the same order each time.
    std::sort(files.begin(), files.end());
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        std::stringstream text;
        text << in.rdbuf();
        for (const std::string& t : messageTextsIn(text.str())) add(out, seen, t);
    }
    return out;
}

} // namespace ludramek::qt::real
