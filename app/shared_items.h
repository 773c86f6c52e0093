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
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

struct FileDef;
class ValueCell;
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
// own members): one cell each, made as it is first used, where every member
// bound to the item reads and writes (app/shared_member.h).
class SharedValues {
public:
    SharedValues();
    ~SharedValues();
    SharedValues(const SharedValues&) = delete;
    SharedValues& operator=(const SharedValues&) = delete;
    // The last written, else the start value.
    std::string get(const SharedItem& item) const;
    // `value` fits the item (the caller checked it).
    void put(const SharedItem& item, std::string_view value);
    ValueCell& cell(const SharedItem& item);

private:
    std::map<std::string, std::unique_ptr<ValueCell>, std::less<>> cells_;
};

// How a value goes from form to form, on every road (a form opened by its
// program name, or called by another with a typed request): one value per
// item, in one place. While a form is open, each member it binds to an item
// is that item (app/shared_member.h): reading it reads the one value, writing
// it writes the one value at that moment, and every open form sees it at
// once. As a form opens, its request items are written (a request as its
// call is made moves the item) and its answer starts from the value, so that
// what it leaves unanswered stays as it was; its own items are set by the
// opening or carried (app/item_builders.h). As it closes, each member keeps
// the value it reads then: the answer the caller gets is a plain value.
// The context items (the company, the user, the cash box, the date, the
// last document and authorizer ...) go the same way: a typed call's request
// of REFERENCIA-07 writes the session's, and an answer of
// USUARIO-QUE-AUTORIZA is the session's while its form is open.

// One member an open form binds, attached to its item's one value.
struct BoundItem {
    const ItemBinding* binding;
    void* owner;   // the form, its request or its answer
};
// As form `f` opens (`slot`: its call, nullptr when of no kind): writes its
// request (a typed call's; opened by name it takes its request from the
// values) and attaches its request and its answer, then its own items, each
// set by the opening or carried.
std::vector<BoundItem> boundItems(Session& s, Form& f, CallSlot* slot, OpenedBy opened);
// Where one of `items` does not show the one value of its item: detached
// ("MESA-LECTURA is detached: it keeps a value of its own"), attached to
// another value, or reading another value (both named); nullopt when every
// one does.
std::optional<std::string> disagreement(Session& s, const std::vector<BoundItem>& items);

// The binding of the item `name` (in capitals) in the innermost of `open`
// (bottom first) that binds it: its own items, its answer, its request;
// nullptr when none does.
const ItemBinding* innermostBinding(const std::vector<Form*>& open, std::string_view name);

} // namespace ludramek
