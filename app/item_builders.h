// The builders of item bindings (app/items.h): one per kind of member, over
// a Shared<T> member of the owner or a member of a member
// (app/shared_member.h), for a shared item's declaration
// (app/shared_items.h). A binding takes every value that fits
// its item: it refuses only what the item refuses, and a code the member
// cannot hold when it names no code for every other value. A member that
// does not match its item's size and kind is a programming error
// (std::logic_error when the binding is made).
#pragma once
#include "app/items.h"
#include "app/shared_member.h"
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
    using Member = M;
    static At<T, M> at(M T::*m) { return [m](T& t) -> M& { return t.*m; }; }
};
template <class T, class M> struct Place<At<T, M>> {
    using Owner = T;
    using Member = M;
    static At<T, M> at(At<T, M> a) { return a; }
};
// The value type of a place's member: a place whose member is not a
// Shared<T> does not compile (a member bound to an item is that item).
template <class P>
using ValueAt = typename SharedValueOf<typename Place<P>::Member>::type;

// The member a binding reads: the owner is only read.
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

// Why the member cannot take a value that fits the item (a code it does not
// know); nullopt when it can.
using Refusal = std::function<std::optional<std::string>(std::string_view value)>;

// The binding of `item` over the Shared<T> member at `at`, its value as text
// by `conversion`.
template <class Owner, class T>
ItemBinding bind(const SharedItem& item, At<Owner, Shared<T>> at, ItemConversion<T> conversion, Refusal refusal = {}) {
    const auto conv = std::make_shared<const ItemConversion<T>>(std::move(conversion));
    ItemBinding b;
    b.item = &item;
    b.get = [at, conv](const void* o) { return conv->write(read(at, o).get()); };
    b.set = [&item, at, conv, refusal](void* o, std::string_view v) -> std::optional<std::string> {
        if (auto refused = item.refuses(v)) return refused;
        if (refusal)
            if (auto refused = refusal(v)) return refused;
        write(at, o).set(conv->read(item.held(v)));
        return std::nullopt;
    };
    b.shows = [&item, conv, refusal](std::string_view v, std::string& shown) -> std::optional<std::string> {
        if (auto refused = item.refuses(v)) return refused;
        if (refusal)
            if (auto refused = refusal(v)) return refused;
        shown = item.held(conv->write(conv->read(item.held(v))));
        return std::nullopt;
    };
    b.attach = [at, conv](void* o, ValueCell& cell) { write(at, o).attach(cell, conv); };
    b.detach = [at](void* o) { write(at, o).detach(); };
    b.attachedTo = [at](const void* o) { return read(at, o).cell(); };
    if constexpr (std::is_same_v<T, Record>) b.record = [at](void* o) -> Record& { return *write(at, o); };
    return b;
}

// The session's own binding over a plain member `m` (the context items:
// app/session.h); it holds the value, so nothing attaches to it.
template <class Owner, class T>
ItemBinding bindOwn(const SharedItem& item, T Owner::*m, ItemConversion<T> conversion) {
    const auto conv = std::make_shared<const ItemConversion<T>>(std::move(conversion));
    ItemBinding b;
    b.item = &item;
    b.get = [m, conv](const void* o) { return conv->write(static_cast<const Owner*>(o)->*m); };
    b.set = [&item, m, conv](void* o, std::string_view v) -> std::optional<std::string> {
        if (auto refused = item.refuses(v)) return refused;
        static_cast<Owner*>(o)->*m = conv->read(item.held(v));
        return std::nullopt;
    };
    if constexpr (std::is_same_v<T, Record>) b.record = [m](void* o) -> Record& { return static_cast<Owner*>(o)->*m; };
    if constexpr (requires(const T& t) { t.view(); })
        b.ownText = [m](const void* o) { return (static_cast<const Owner*>(o)->*m).view(); };
    return b;
}

} // namespace items_detail

// The conversions of each kind of member, from and to the item's text as
// held (SharedItem::held).

// Item<N>: the text.
template <size_t N>
ItemConversion<Item<N>> textConversion() {
    return {[](std::string_view v) { return Item<N>(v); }, [](const Item<N>& v) { return v.str(); }};
}
// A std::optional<std::string>: none reads as blanks, blank text is none.
inline ItemConversion<std::optional<std::string>> optionalTextConversion(size_t size) {
    return {[](std::string_view v) {
                const std::string t = items_detail::trimRightText(v);
                return t.empty() ? std::nullopt : std::optional<std::string>(t);
            },
            [size](const std::optional<std::string>& v) {
                std::string shown = v.value_or("");
                shown.resize(std::max(size, shown.size()), ' ');
                return shown;
            }};
}
// An int: a number without decimals.
inline ItemConversion<int> countConversion() {
    return {[](std::string_view v) { return int(Decimal::parse(v).value_or(Decimal()).toInt()); },
            [](const int& v) { return std::to_string(v); }};
}
// A Decimal of `decimals` decimals.
inline ItemConversion<Decimal> numberConversion(int decimals) {
    return {[decimals](std::string_view v) { return Decimal::parse(v).value_or(Decimal()).withScale(decimals); },
            [](const Decimal& v) { return v.toString(); }};
}
// A bool: `on` (trailing blanks aside) is true, any other text false.
inline ItemConversion<bool> flagConversion(std::string_view on, std::string_view off) {
    return {[on](std::string_view v) { return items_detail::trimRightText(v) == items_detail::trimRightText(on); },
            [on, off](const bool& v) { return std::string(v ? on : off); }};
}
// A record of `layout`: its bytes.
inline ItemConversion<Record> areaConversion(const FileDef& layout) {
    return {[&layout](std::string_view v) { return Record(layout, std::string(v)); },
            [](const Record& r) { return std::string(r.bytes()); }};
}

// Text of Item<N>, an item of N characters.
template <class P>
ItemBinding text(Declared d, P place) {
    using V = items_detail::ValueAt<P>;
    items_detail::expectShape(d.item, SharedItem::Kind::Text, V::size(), "an Item of its size");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), textConversion<V::size()>());
}

// Text held as a std::optional<std::string>: none reads as blanks, blank
// text sets none.
template <class P>
ItemBinding optionalText(Declared d, P place) {
    static_assert(std::is_same_v<items_detail::ValueAt<P>, std::optional<std::string>>);
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "optional text");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), optionalTextConversion(size_t(d.item.size)));
}

// A count (int): a number without decimals, of up to 9 digits.
template <class P>
ItemBinding count(Declared d, P place) {
    static_assert(std::is_same_v<items_detail::ValueAt<P>, int>);
    items_detail::expectShape(d.item, SharedItem::Kind::Number, 0, "a count");
    if (d.item.decimals != 0 || d.item.size > 9) items_detail::mismatch(d.item, "a count");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), countConversion());
}

// An amount (Decimal) of the item's digits and decimals.
template <class P>
ItemBinding number(Declared d, P place) {
    static_assert(std::is_same_v<items_detail::ValueAt<P>, Decimal>);
    items_detail::expectShape(d.item, SharedItem::Kind::Number, 0, "an amount");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), numberConversion(d.item.decimals));
}

// A yes/no (bool) written as `on` or `off` ("SI"/"NO", "1"/"0",
// "CIERRE DE CAJA"/""): `on` (trailing blanks aside) sets it, any other
// value clears it.
template <class P>
ItemBinding flag(Declared d, P place, std::string_view on, std::string_view off) {
    static_assert(std::is_same_v<items_detail::ValueAt<P>, bool>);
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "a flag");
    if (d.item.refuses(on) || d.item.refuses(off)) items_detail::mismatch(d.item, "a flag");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), flagConversion(on, off));
}

// An enum written as one of its codes' texts (trailing blanks aside). Any
// other value is `otherwise`, when given; else it is refused, naming the
// codes.
template <class P, class E = items_detail::ValueAt<P>>
ItemBinding code(Declared d, P place, std::initializer_list<std::pair<E, std::string_view>> codes,
                 std::optional<E> otherwise = std::nullopt) {
    items_detail::expectShape(d.item, SharedItem::Kind::Text, 0, "a code");
    const std::vector<std::pair<E, std::string_view>> table(codes);
    for (const auto& c : table)
        if (d.item.refuses(c.second)) items_detail::mismatch(d.item, "a code");
    auto find = [table](std::string_view v) -> const std::pair<E, std::string_view>* {
        const std::string t = items_detail::trimRightText(v);
        for (const auto& c : table)
            if (items_detail::trimRightText(c.second) == t) return &c;
        return nullptr;
    };
    ItemConversion<E> conv{[find, otherwise](std::string_view v) {
                           const auto* c = find(v);
                           return c ? c->first : otherwise.value_or(E{});
                       },
                       [table](const E& v) {
                           for (const auto& [value, text] : table)
                               if (value == v) return std::string(text);
                           return std::string();
                       }};
    items_detail::Refusal refusal;
    if (!otherwise)
        refusal = [find, table](std::string_view v) -> std::optional<std::string> {
            if (find(v)) return std::nullopt;
            std::vector<std::string_view> texts;
            for (const auto& c : table) texts.push_back(c.second);
            return "expects " + items_detail::choices(texts);
        };
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), std::move(conv), std::move(refusal));
}

// A record area (Record of the item's layout): its bytes; its fields by the
// layout ("REG-08-PAR.CODIGO").
template <class P>
ItemBinding area(Declared d, P place) {
    static_assert(std::is_same_v<items_detail::ValueAt<P>, Record>);
    items_detail::expectShape(d.item, SharedItem::Kind::Area, 0, "a record");
    return items_detail::bind(d.item, items_detail::Place<P>::at(place), areaConversion(*d.item.layout));
}

// A screen's own item (Form::keptItems) is set by the screen's opening from
// its member's start value, unless it is carried: the screen holds at its
// opening what the item held before, and the item keeps its value until a
// step of the screen moves it.
inline ItemBinding carried(ItemBinding b) {
    b.atOpening = ItemBinding::AtOpening::Carried;
    return b;
}
inline std::vector<ItemBinding> carried(std::vector<ItemBinding> items) {
    for (ItemBinding& b : items) b.atOpening = ItemBinding::AtOpening::Carried;
    return items;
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
