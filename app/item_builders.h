// The builders of item bindings (app/items.h): one per kind of member, over
// a member of the owner or a member of a member, for a shared item's
// declaration (app/shared_items.h). A binding takes every value that fits
// its item: it refuses only what the item refuses, and a code the member
// cannot hold when it names no code for every other value. A member that
// does not match its item's size and kind is a programming error
// (std::logic_error when the binding is made).
#pragma once
#include "app/items.h"
#include "app/shared_items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ludramek {

// The item a binding is made for: one the system declares, by its name, or
// one declared apart (tests).
struct Declared {
    Declared(const SharedItem& declared) : item(declared) {}
    Declared(std::string_view name);
    Declared(const char* name) : Declared(std::string_view(name)) {}
    const SharedItem& item;
};

namespace items_detail {

template <class P> struct Place;
template <class T, class M> struct Place<M T::*> {
    using Owner = T;
    using Value = M;
    static At<T, M> at(M T::*m) { return [m](T& t) -> M& { return t.*m; }; }
};
template <class T, class M> struct Place<At<T, M>> {
    using Owner = T;
    using Value = M;
    static At<T, M> at(At<T, M> a) { return a; }
};

// The value a binding reads: the owner is only read.
template <class T, class M>
const M& read(const At<T, M>& at, const void* owner) {
    return at(*const_cast<T*>(static_cast<const T*>(owner)));
}
template <class T, class M>
M& write(const At<T, M>& at, void* owner) { return at(*static_cast<T*>(owner)); }

std::string trimRightText(std::string_view v);
std::string choices(const std::vector<std::string_view>& texts);
// A member of kind `what` bound to an item it cannot hold: std::logic_error.
[[noreturn]] void mismatch(const SharedItem& item, std::string_view what);
// Unless `item` is of `kind` and, for `size` above 0, of that size: mismatch.
inline void expectShape(const SharedItem& item, SharedItem::Kind kind, size_t size, std::string_view what) {
    if (item.kind != kind || (size && size_t(item.size) != size)) mismatch(item, what);
}

// The binding of `item`: `get` reads the member, `take` sets it from a
// value that fits the item (and may refuse a code the member cannot hold).
template <class Get, class Take>
ItemBinding bind(const SharedItem& item, Get get, Take take, std::function<Record&(void*)> record = {}) {
    return {&item, std::move(get),
            [&item, take](void* o, std::string_view v) -> std::optional<std::string> {
                if (auto refused = item.refuses(v)) return refused;
                return take(o, v);
            },
            std::move(record)};
}

} // namespace items_detail

// Text of Item<N>, an item of N characters.
template <class P>
ItemBinding text(Declared d, P place) {
    using Pl = items_detail::Place<P>;
    using V = typename Pl::Value;
    items_detail::expectShape(d.item, SharedItem::Kind::Text, V::size(), "an Item of its size");
    const auto at = Pl::at(place);
    return items_detail::bind(
        d.item, [at](const void* o) { return items_detail::read(at, o).str(); },
        [at](void* o, std::string_view v) -> std::optional<std::string> {
            items_detail::write(at, o) = v;
            return std::nullopt;
        });
}

// Text held as a std::optional<std::string>: none reads as blanks, blank
// text sets none.
template <class P>
ItemBinding optionalText(Declared d, P place) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, std::optional<std::string>>);
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "optional text");
    const auto at = Pl::at(place);
    const size_t size = size_t(d.item.size);
    return items_detail::bind(
        d.item,
        [at, size](const void* o) {
            std::string shown = items_detail::read(at, o).value_or("");
            shown.resize(std::max(size, shown.size()), ' ');
            return shown;
        },
        [at](void* o, std::string_view v) -> std::optional<std::string> {
            const std::string t = items_detail::trimRightText(v);
            items_detail::write(at, o) = t.empty() ? std::nullopt : std::optional<std::string>(t);
            return std::nullopt;
        });
}

// A count (int): a number without decimals, of up to 9 digits.
template <class P>
ItemBinding count(Declared d, P place) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, int>);
    items_detail::expectShape(d.item, SharedItem::Kind::Number, 0, "a count");
    if (d.item.decimals != 0 || d.item.size > 9) items_detail::mismatch(d.item, "a count");
    const auto at = Pl::at(place);
    return items_detail::bind(
        d.item, [at](const void* o) { return std::to_string(items_detail::read(at, o)); },
        [at](void* o, std::string_view v) -> std::optional<std::string> {
            items_detail::write(at, o) = int(Decimal::parse(v)->toInt());
            return std::nullopt;
        });
}

// An amount (Decimal) of the item's digits and decimals.
template <class P>
ItemBinding number(Declared d, P place) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, Decimal>);
    items_detail::expectShape(d.item, SharedItem::Kind::Number, 0, "an amount");
    const auto at = Pl::at(place);
    const int decimals = d.item.decimals;
    return items_detail::bind(
        d.item, [at](const void* o) { return items_detail::read(at, o).toString(); },
        [at, decimals](void* o, std::string_view v) -> std::optional<std::string> {
            items_detail::write(at, o) = Decimal::parse(v)->withScale(decimals);
            return std::nullopt;
        });
}

// A yes/no (bool) written as `on` or `off` ("SI"/"NO", "1"/"0",
// "CIERRE DE CAJA"/""): `on` (trailing blanks aside) sets it, any other
// value clears it.
template <class P>
ItemBinding flag(Declared d, P place, std::string_view on, std::string_view off) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, bool>);
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "a flag");
    if (d.item.refuses(on) || d.item.refuses(off)) items_detail::mismatch(d.item, "a flag");
    const auto at = Pl::at(place);
    return items_detail::bind(
        d.item, [at, on, off](const void* o) { return std::string(items_detail::read(at, o) ? on : off); },
        [at, on](void* o, std::string_view v) -> std::optional<std::string> {
            items_detail::write(at, o) = items_detail::trimRightText(v) == items_detail::trimRightText(on);
            return std::nullopt;
        });
}

// An enum written as one of its codes' texts (trailing blanks aside). Any
// other value is `otherwise`, when given; else it is refused, naming the
// codes.
template <class P, class E = typename items_detail::Place<P>::Value>
ItemBinding code(Declared d, P place, std::initializer_list<std::pair<E, std::string_view>> codes,
                 std::optional<E> otherwise = std::nullopt) {
    using Pl = items_detail::Place<P>;
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "a code");
    const std::vector<std::pair<E, std::string_view>> table(codes);
    for (const auto& c : table)
        if (d.item.refuses(c.second)) items_detail::mismatch(d.item, "a code");
    const auto at = Pl::at(place);
    return items_detail::bind(
        d.item,
        [at, table](const void* o) {
            for (const auto& [value, text] : table)
                if (value == items_detail::read(at, o)) return std::string(text);
            return std::string();
        },
        [at, table, otherwise](void* o, std::string_view v) -> std::optional<std::string> {
            const std::string t = items_detail::trimRightText(v);
            std::vector<std::string_view> texts;
            for (const auto& [value, text] : table) {
                if (items_detail::trimRightText(text) == t) {
                    items_detail::write(at, o) = value;
                    return std::nullopt;
                }
                texts.push_back(text);
            }
            if (otherwise) {
                items_detail::write(at, o) = *otherwise;
                return std::nullopt;
            }
            return "expects " + items_detail::choices(texts);
        });
}

// A record area (Record of the item's layout): its bytes; its fields by the
// layout ("REG-08-PAR.CODIGO").
template <class P>
ItemBinding area(Declared d, P place) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, Record>);
    items_detail::expectShape(d.item, SharedItem::Kind::Area, 0, "a record");
    const auto at = Pl::at(place);
    return items_detail::bind(
        d.item, [at](const void* o) { return std::string(items_detail::read(at, o).bytes()); },
        [at](void* o, std::string_view v) -> std::optional<std::string> {
            items_detail::write(at, o).assign(v);
            return std::nullopt;
        },
        [at](void* o) -> Record& { return items_detail::write(at, o); });
}

// A screen's own item (Form::keptItems) is set by the screen's opening,
// unless it is one of these:
//  - carried: the screen holds at its opening what the item held before;
//    its member is set from the value as the screen opens.
//  - unmovedAtOpening: the screen's opening does not move the item; its
//    member starts as the screen starts it, and the item keeps its value
//    until the screen moves the member.
inline ItemBinding carried(ItemBinding b) {
    b.atOpening = ItemBinding::AtOpening::Carried;
    return b;
}
inline std::vector<ItemBinding> carried(std::vector<ItemBinding> items) {
    for (ItemBinding& b : items) b.atOpening = ItemBinding::AtOpening::Carried;
    return items;
}
inline ItemBinding unmovedAtOpening(ItemBinding b) {
    b.atOpening = ItemBinding::AtOpening::Unmoved;
    return b;
}

// Item lists joined: shared ones (tableItems()) and a kind's own.
inline std::vector<ItemBinding> withItems(std::vector<ItemBinding> first, std::vector<ItemBinding> more) {
    for (ItemBinding& b : more) first.push_back(std::move(b));
    return first;
}

template <class Bind, class PR, class PA>
InOutItem inOut(Bind bind, PR onRequest, PA onAnswer) {
    return {bind(onRequest), bind(onAnswer)};
}

} // namespace ludramek
