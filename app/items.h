// How scripts and diagnostics read and set a shared item (app/shared_items.h)
// where one form keeps it: in the Session, in a call's request or answer, or
// in a screen that keeps it as its own. One binding per place, made by the
// builders of app/item_builders.h over a member of its owner, for the item's
// declaration; it gives and takes the item's value as text in Windows-1252:
// blank-filled text, digits for counts and amounts, "SI"/"NO" or "1"/"0" for
// a flag, the code's text for an enum, a record area's bytes.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludramek {

class Record;
struct Field;
struct SharedItem;

// A fixed-size text of N bytes, blank-filled.
// An item's text without its trailing blanks (or NULs).
constexpr std::string_view trimmedItemText(std::string_view v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    return v;
}

template <size_t N>
class Item {
public:
    Item() { b_.fill(' '); }
    Item(std::string_view s) { set(s); }
    Item(const char* s) : Item(std::string_view(s)) {}
    Item(const std::string& s) : Item(std::string_view(s)) {}
    void set(std::string_view s) {
        b_.fill(' ');
        std::memcpy(b_.data(), s.data(), s.size() < N ? s.size() : N);
    }
    Item& operator=(std::string_view s) { set(s); return *this; }
    Item& operator=(const char* s) { set(s); return *this; }
    Item& operator=(const std::string& s) { set(s); return *this; }
    std::string_view view() const { return {b_.data(), N}; }
    std::string str() const { return std::string(view()); }
    // Without trailing blanks.
    std::string_view trimmed() const { return trimmedItemText(view()); }
    bool blank() const { return trimmed().empty(); }
    bool operator==(std::string_view s) const { return trimmed() == s; }
    char* data() { return b_.data(); }
    static constexpr size_t size() { return N; }
private:
    std::array<char, N> b_;
};

class ValueCell;

// One item where one form binds it: its declaration, and how to read, set,
// attach and detach its member in its owner (app/shared_member.h).
struct ItemBinding {
    const SharedItem* item = nullptr;   // its name, the size and kind of its value
    std::function<std::string(const void* owner)> get;
    // Sets the value from text; the reason when refused (nothing changed):
    // a value that does not fit the item, or a code the owner cannot take.
    std::function<std::optional<std::string>(void* owner, std::string_view value)> set;
    // A record area's record in its owner (record areas only).
    std::function<Record&(void* owner)> record;
    // The bytes of a text the session holds as its own member (bindOwn of an
    // Item<N>): a view of the item reads them where they are.
    std::function<std::string_view(const void* owner)> ownText;
    // The member reads and writes `cell` from now on / holds its value again.
    std::function<void(void* owner, ValueCell& cell)> attach;
    std::function<void(void* owner)> detach;
    // The cell the member is attached to; nullptr when detached.
    std::function<const ValueCell*(const void* owner)> attachedTo;
    // A value that fits the item as the member reads it back (a flag's "SI"
    // for "SI ", a code's text), or why the member cannot take it.
    std::function<std::optional<std::string>(std::string_view value, std::string& shown)> shows;
    // How a screen's own item (Form::keptItems) stands as the screen opens:
    // the opening sets it from its member's start value, a step that moves
    // the item; or the member takes what the item holds (carried()).
    enum class AtOpening { Set, Carried };
    AtOpening atOpening = AtOpening::Set;
    // The item's name, in capitals.
    std::string_view name() const;
};

// The binding of `items` so named (in capitals); nullptr when none.
const ItemBinding* bindingNamed(const std::vector<ItemBinding>& items, std::string_view name);

// Where a value lives in an owner of type T: a member, or a member of a
// member (`member(&Request::table, &TableInUse::code)`).
template <class T, class M>
using At = std::function<M&(T&)>;

template <class T, class A, class M>
At<T, M> member(A T::*outer, M A::*inner) {
    return [outer, inner](T& t) -> M& { return (t.*outer).*inner; };
}

// A value that goes in with a call's request and comes back in its answer,
// one item: `bind` makes the binding for either place
// (`inOut([](auto p) { return count("AMBIENTE-TRABAJO", p); }, &Request::area, &Answer::area)`).
struct InOutItem {
    ItemBinding onRequest, onAnswer;
};

// A record area's field as text (`field` of the record's layout).
std::string fieldValue(const Record& rec, const Field& field);
// Sets a record area's field from text as the data tool's loader does, with
// its checks; the reason when refused.
std::optional<std::string> setFieldValue(Record& rec, const Field& field, std::string_view value);
// A field that compares as a number.
bool isNumericField(const Field& f);

} // namespace ludramek
