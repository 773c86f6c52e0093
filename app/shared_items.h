// The shared items: the session context and the dialog parameters that
// forms hand each other by name. Each name holds one value for the whole
// run, of the size and kind declared here once: text of N characters, a
// number of so many digits and decimals, or a record area of a file's
// layout. The forms that read a name, and those that answer it, bind it to
// a member of their own (app/item_builders.h); a value is always that of
// the item, whatever form reads it.
#pragma once
#include "app/call.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct FileDef;
class Form;
struct Session;

struct SharedItem {
    enum class Kind { Text, Number, Area };
    std::string_view name;
    Kind kind = Kind::Text;
    int size = 0;                       // Text: its characters; Number: its digits, decimals included
    int decimals = 0;                   // Number only
    const FileDef* layout = nullptr;    // Area only
    std::string_view meaning;
    // The value before any is written; "": blanks, zero, a blank record.
    std::string_view start = "";

    bool numeric() const { return kind == Kind::Number; }
    // Why `value` does not fit the item (too long, not a number of its
    // digits); nullopt when it does.
    std::optional<std::string> refuses(std::string_view value) const;
    // A value that fits, as the item holds it: text blank-filled to its
    // size, a number with its decimals ("2.500", "12"), a record's bytes.
    std::string held(std::string_view value) const;
    // The value before any is written, as held.
    std::string startValue() const { return held(start); }
};

// The declarations: a text of `size` characters, a number of `digits`
// digits (`decimals` of them after the point), a record area of `layout`.
constexpr SharedItem textItem(std::string_view name, int size, std::string_view meaning, std::string_view start = "") {
    return {name, SharedItem::Kind::Text, size, 0, nullptr, meaning, start};
}
constexpr SharedItem numberItem(std::string_view name, int digits, int decimals, std::string_view meaning,
                                std::string_view start = "") {
    return {name, SharedItem::Kind::Number, digits, decimals, nullptr, meaning, start};
}
inline SharedItem areaItem(std::string_view name, const FileDef& layout, std::string_view meaning) {
    return {name, SharedItem::Kind::Area, 0, 0, &layout, meaning, ""};
}

// The shared items of the system; the one so named (in capitals), nullptr
// when none.
const std::vector<SharedItem>& sharedItems();
const SharedItem* sharedItem(std::string_view name);

// The values of the shared items the session holds as values (not as its
// own members): the last written, else the start value.
class SharedValues {
public:
    std::string get(const SharedItem& item) const;
    // `value` fits the item (the caller checked it).
    void put(const SharedItem& item, std::string_view value);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// How a value goes from form to form, on every road (a form opened by its
// program name, or called by another with a typed request). One rule: an
// item holds what the last step that moved it moved. A step moves an item
// when it writes it: a caller's preset, a click's origin or an opening's
// reset (each a screen's own item, kept as it works), a request as its call
// is made, an answer as the form fills it.
//  - Before a form opens, every open form gives what it moved (GivenItems);
//    then the items its request carries become the values (opened by name,
//    its request is taken from the values), and its answer starts from the
//    values, so that what it leaves unanswered stays as it was.
//  - While it is open, what it moves in its answer and in its own items is
//    given at its steps: before a form opens inside it, before an item is
//    read or set by name, and as it closes. A form that blanks an item on
//    leaving writes the blank itself.
//  - Closing gives only what it moved since it last gave: a value a form
//    inside it moved later is never covered by an older one.
// The context items (the company, the user, the cash box, the date ...) are
// the program's own on its roads: a typed call neither writes them nor
// starts its answer from them; a form opened by name takes and gives them
// like any other.
void formOpens(Session& s, CallSlot& slot, OpenedBy opened);

// What one open form last gave the values: each item of its answer (on a
// typed call, the context items aside) and each item it keeps as its own,
// as it held it then. It starts as the form opens, from the values: an item
// the form holds as the values do is not written until it moves. An own
// item the screen carries takes the value into its member then; one the
// opening leaves unmoved starts from the member (app/item_builders.h).
class GivenItems {
public:
    // `form` (nullptr: none) and `slot` (nullptr: a form of no call kind) as
    // the form opens, after formOpens.
    GivenItems(const Session& s, Form* form, CallSlot* slot, OpenedBy opened);
    // Writes to the values each item the form moved since it last gave it.
    void give(Session& s);
    // The item `name` was set by name, after every open form gave what it
    // moved: what the form holds of it now counts as given.
    void settle(std::string_view name);

private:
    struct Given {
        const ItemBinding* binding;
        void* owner;        // the form or its answer
        std::string last;   // as last given (SharedItem::held)
    };
    std::vector<Given> items_;
};

// An item as the innermost open form that holds it holds it.
struct HeldItem {
    enum class Place { Own, Answer, Request };
    const Form* form = nullptr;
    Place place = Place::Own;
    const ItemBinding* binding = nullptr;
    void* owner = nullptr;   // the form, its request or its answer

    std::string get() const { return binding->get(owner); }
};
// The item `name` (in capitals) as the innermost of `open` (bottom first)
// that holds it holds it; nullopt when none does.
std::optional<HeldItem> heldItem(const std::vector<Form*>& open, std::string_view name);

} // namespace ludramek
