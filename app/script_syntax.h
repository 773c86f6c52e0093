// The words of the script language: a line's tokens, the values they name
// (controls, colours, numbers), and a command's syntax as the help writes
// it, against which a line is matched.
//
// Syntax: lower-case words are written as they stand ("expect", "held";
// "contains|lacks" is either word), upper-case words stand for a value
// ("CONTROL", "N|\"ITEM\""), a word ending in "..." takes the rest of the
// line (one word or more), and "[...]" holds optional words, in their order.
// Literal words match unquoted tokens in any letter case.
#pragma once
#include "app/form.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ludramek::script {

// A failed line: the message names what was expected and what was found.
struct Failure {
    std::string text;
};
[[noreturn]] void fail(const std::string& text);

struct Token {
    std::string text;
    bool quoted = false;
};

// Words separated by blanks; "double quoted" text keeps its blanks and knows
// \" \\ \n and \t; an unquoted # starts a comment.
std::vector<Token> tokenize(const std::string& line);
// "text" with \" \\ \n \r escaped, as failures quote values.
std::string showText(const std::string& s);
// The tokens as a line again (quoted ones quoted).
std::string commandText(const std::vector<Token>& tokens);

std::string lower(std::string s);
std::string upper(std::string s);
std::string rtrim(std::string s);          // without trailing blanks and CRs
std::string withoutCR(std::string s);
int toInt(const std::string& s, const char* what);   // 0..999999999, else fails naming `what`
bool yesNo(const std::string& s);          // yes/si/sí/true, no/false
std::string yesNoText(bool b);

// A control as scripts write it: name or name(N).
struct Ref {
    std::string name;
    int index = 0;
    std::string label() const { return index ? name + "(" + std::to_string(index) + ")" : name; }
};
Ref parseRef(const std::string& s);
Color parseColor(const std::string& s);    // "255,255,0" or a name ("yellow")
std::string colorText(const Color& c);
const char* kindName(ControlKind k);

// A line matched against a syntax: its tokens and its values by the names
// the syntax gives them.
struct Line {
    std::vector<Token> tokens;
    std::map<std::string, size_t> at;   // syntax name -> token number
    std::vector<Token> rest;            // the words of a "..." value

    bool has(const std::string& name) const { return at.count(name) != 0; }
    const Token& token(const std::string& name) const { return tokens.at(at.at(name)); }
    const std::string& operator[](const std::string& name) const { return token(name).text; }
    std::string word(const std::string& name) const { return lower((*this)[name]); }
};

class Syntax {
public:
    Syntax(const char* text);   // NOLINT: the command table writes syntaxes as text
    const char* text() const { return text_; }
    // The line's values when the whole line matches.
    std::optional<Line> match(const std::vector<Token>& tokens) const;
    // The command's name: its leading literal words ("expect file").
    size_t nameWords() const { return nameWords_; }
    // Whether the line begins with the command's name.
    bool named(const std::vector<Token>& tokens) const;

    struct Element {
        std::string name;                 // as written: "CONTROL", "contains|lacks"
        std::vector<std::string> words;   // the words a literal accepts; empty for a value
        bool rest = false;                // "CELL...": the rest of the line
        std::vector<Element> optional;    // "[title T]"
    };

private:
    const char* text_;
    std::vector<Element> elements_;
    size_t nameWords_ = 0;
};

} // namespace ludramek::script
