/*
 * Turns JSON text into a document through the JSON library's event interface, refusing input that
 * a plain parse would accept or silently cut short. The library calls Reader's handlers in text
 * order; they attach values to the growing document and keep a stack of the containers still open.
 * That stack supplies both the place for the next value and the path named in messages. A handler
 * that refuses records a message and returns false, which ends the parse. readRecordsText then
 * decides which refusal to report and hands the document over only when there is none.
 */
#include "data/records_text.h"

#include <set>
#include <vector>

namespace ludramek {

namespace {

using nlohmann::json;

struct Position {
    size_t line = 1, column = 1;
};

Position positionOf(std::string_view text, size_t offset) {
    Position p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string at(std::string_view text, size_t offset) {
    const Position p = positionOf(text, offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Builds the document the way the parser's own reader would, one container
// open per frame, and checks names, depth and numbers as they come.
class Reader final : public nlohmann::json_sax<json> {
public:
    json doc;
    std::optional<std::string> error;
    size_t errorOffset = std::string_view::npos;  // where the parser stopped, when it did

    // "TASASIVA, row 2, field DESDE" as far as the reading got.
    std::string where() const {
        std::string w;
        // An empty key here means that no file name has been read yet, or that the text's
        // outermost value is not an object.
        if (stack_.empty() || stack_[0].key.empty()) return w;
        w = stack_[0].key;
        if (stack_.size() >= 2 && stack_[1].value->is_array() && stack_[1].elements > 0)
            w += ", row " + std::to_string(stack_[1].elements);
        if (stack_.size() >= 3 && stack_[2].value->is_object() && !stack_[2].key.empty())
            w += ", field " + stack_[2].key;
        return w;
    }

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& name) override {
        Frame& f = stack_.back();
        f.key = name;
        // The key is stored in the frame before this test, so where() already names the repeated
        // field.
        if (f.keys.insert(name).second) return true;
        if (stack_.size() == 1) return fail(name + ": listed twice");
        return fail(where() + ": given twice");
    }

    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) override {
        // The position counts the bytes read, including the one that stopped the parser, so the
        // offset of that byte is one less.
        errorOffset = position > 0 ? position - 1 : 0;
        std::string what = e.what();
        if (auto end = what.find("] "); end != std::string::npos) what = what.substr(end + 2);
        // The parser's own position is in its message; ours follows the path.
        if (auto colon = what.find(": "); what.rfind("parse error", 0) == 0 && colon != std::string::npos)
            what = what.substr(colon + 2);
        const std::string place = where();
        const std::string message = e.id == 406 ? "the number " + lastToken + " is out of range"
                                                : "not valid JSON: " + what;
        error = (place.empty() ? "" : place + ": ") + message;
        return false;
    }

private:
    // Each value points into doc. Only the innermost open container grows, so a list never
    // reallocates while one of its elements has a frame here.
    struct Frame {
        json* value;
        std::set<std::string> keys;   // names met in an object
        std::string key;              // the name of the value being read
        size_t elements = 0;          // values begun in a list
    };
    std::vector<Frame> stack_;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Places a value where the reading stands; returns it.
    json* place(json&& v) {
        if (stack_.empty()) {
            doc = std::move(v);
            return &doc;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            // Counted before the value's own contents are read, so an error inside the second row
            // says row 2.
            ++f.elements;
            f.value->push_back(std::move(v));
            return &f.value->back();
        }
        json& slot = (*f.value)[f.key];
        slot = std::move(v);
        return &slot;
    }

    bool put(json&& v) {
        place(std::move(v));
        return true;
    }

    bool open(json&& container) {
        // Tested before the container is placed: with a limit of 8, the eighth opens and the ninth
        // is refused.
        if (stack_.size() >= size_t(kMaxRecordsDepth)) {
            if (!stack_.empty() && stack_.back().value->is_array()) ++stack_.back().elements;
            const std::string place = where();
            return fail((place.empty() ? "" : place + ": ") + "lists and objects nested more than " +
                        std::to_string(kMaxRecordsDepth) + " deep");
        }
        json* value = place(std::move(container));
        stack_.push_back(Frame{value, {}, {}, 0});
        return true;
    }

    bool close() {
        // The parent's key and count stay, so an error just after a row closes still names that
        // row.
        stack_.pop_back();
        return true;
    }
};

} // namespace

std::optional<std::string> readRecordsText(std::string_view text, json& doc) {
    // The parser ends the text at a NUL byte without a word: read up to it,
    // then refuse it where the reading stood.
    const size_t nul = text.find('\0');
    const std::string_view readable = text.substr(0, nul);
    Reader reader;
    json::sax_parse(readable.begin(), readable.end(), &reader);
    // Refusals by key() and open() leave errorOffset at npos, and they come from text before the
    // NUL. A parser error counts as earlier only if it lies more than one byte before the NUL:
    // with the NUL at 10, offset 8 is reported as itself, while 9 or 10 is put down to the NUL.
    const bool failedBeforeNul = reader.error && (reader.errorOffset == std::string_view::npos ||
                                                  reader.errorOffset + 1 < nul);
    // Also true when the text before the NUL was a complete document.
    const bool stoppedAtNul = nul != std::string_view::npos && !failedBeforeNul;
    if (stoppedAtNul) {
        const std::string place = reader.where();
        return (place.empty() ? "" : place + ": ") + "a NUL byte at " + at(text, nul) +
               "; what follows it would not be read";
    }
    if (reader.error) {
        if (reader.errorOffset != std::string_view::npos) return *reader.error + " (" + at(text, reader.errorOffset) + ")";
        return reader.error;
    }
    doc = std::move(reader.doc);
    return std::nullopt;
}

} // namespace ludramek
