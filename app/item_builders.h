// The builders of item bindings (app/items.h): one per kind of value, over a
// member of the owner or a member of a member.
#pragma once
#include "app/items.h"
#include "data/decimal.h"
#include "data/record.h"
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ludramek {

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
std::optional<std::string> tooLong(std::string_view v, size_t n);
std::optional<int> parseCount(std::string_view v);
std::optional<Decimal> parseNumber(std::string_view v, int digits, int decimals);
std::string numberRefusal(int digits, int decimals);
std::string choices(const std::vector<std::string_view>& texts);

} // namespace items_detail

// Text of Item<N>: refuses text longer than N.
template <class P>
ItemBinding text(std::string_view name, P place, std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    using V = typename Pl::Value;
    const auto at = Pl::at(place);
    return {name, meaning, false, nullptr,
            [at](const void* o) { return items_detail::read(at, o).str(); },
            [at](void* o, std::string_view v) -> std::optional<std::string> {
                if (auto refused = items_detail::tooLong(v, V::size())) return refused;
                items_detail::write(at, o) = v;
                return std::nullopt;
            },
            {}};
}

// Text held as a std::optional<std::string> of at most `size` bytes: none
// reads as blanks, blank text sets none.
template <class P>
ItemBinding optionalText(std::string_view name, P place, size_t size, std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, std::optional<std::string>>);
    const auto at = Pl::at(place);
    return {name, meaning, false, nullptr,
            [at, size](const void* o) {
                const std::optional<std::string>& v = items_detail::read(at, o);
                std::string shown = v.value_or("");
                shown.resize(std::max(size, shown.size()), ' ');
                return shown;
            },
            [at, size](void* o, std::string_view v) -> std::optional<std::string> {
                if (auto refused = items_detail::tooLong(v, size)) return refused;
                const std::string t = items_detail::trimRightText(v);
                items_detail::write(at, o) = t.empty() ? std::nullopt : std::optional<std::string>(t);
                return std::nullopt;
            },
            {}};
}

// A count (int): digits without sign, up to 9.
template <class P>
ItemBinding count(std::string_view name, P place, std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, int>);
    const auto at = Pl::at(place);
    return {name, meaning, true, nullptr,
            [at](const void* o) { return std::to_string(items_detail::read(at, o)); },
            [at](void* o, std::string_view v) -> std::optional<std::string> {
                const auto n = items_detail::parseCount(v);
                if (!n) return "expects a number of up to 9 digits without sign";
                items_detail::write(at, o) = *n;
                return std::nullopt;
            },
            {}};
}

// An amount (Decimal) of `digits` digits, `decimals` of them after the point,
// without sign.
template <class P>
ItemBinding number(std::string_view name, P place, int digits, int decimals, std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, Decimal>);
    const auto at = Pl::at(place);
    return {name, meaning, true, nullptr,
            [at](const void* o) { return items_detail::read(at, o).toString(); },
            [at, digits, decimals](void* o, std::string_view v) -> std::optional<std::string> {
                const auto d = items_detail::parseNumber(v, digits, decimals);
                if (!d) return items_detail::numberRefusal(digits, decimals);
                items_detail::write(at, o) = *d;
                return std::nullopt;
            },
            {}};
}

// A yes/no (bool) written as `on` or `off` ("SI"/"NO", "1"/"0",
// "CIERRE DE CAJA"/""); refuses any other text (trailing blanks aside).
template <class P>
ItemBinding flag(std::string_view name, P place, std::string_view on, std::string_view off,
                 std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, bool>);
    const auto at = Pl::at(place);
    return {name, meaning, false, nullptr,
            [at, on, off](const void* o) { return std::string(items_detail::read(at, o) ? on : off); },
            [at, on, off](void* o, std::string_view v) -> std::optional<std::string> {
                const std::string t = items_detail::trimRightText(v);
                if (t != on && t != off) return "expects " + items_detail::choices({on, off});
                items_detail::write(at, o) = t == on;
                return std::nullopt;
            },
            {}};
}

// An enum class written as one of its codes' texts; refuses any other text
// (trailing blanks aside), naming the codes.
template <class P, class E = typename items_detail::Place<P>::Value>
ItemBinding code(std::string_view name, P place, std::initializer_list<std::pair<E, std::string_view>> codes,
                 std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    const auto at = Pl::at(place);
    const std::vector<std::pair<E, std::string_view>> table(codes);
    return {name, meaning, false, nullptr,
            [at, table](const void* o) {
                for (const auto& [value, text] : table)
                    if (value == items_detail::read(at, o)) return std::string(text);
                return std::string();
            },
            [at, table](void* o, std::string_view v) -> std::optional<std::string> {
                const std::string t = items_detail::trimRightText(v);
                std::vector<std::string_view> texts;
                for (const auto& [value, text] : table) {
                    if (items_detail::trimRightText(text) == t) {
                        items_detail::write(at, o) = value;
                        return std::nullopt;
                    }
                    texts.push_back(text);
                }
                return "expects " + items_detail::choices(texts);
            },
            {}};
}

// A record area (Record of `layout`): its bytes; its fields by the layout
// ("REG-08-PAR.CODIGO").
template <class P>
ItemBinding area(std::string_view name, P place, const FileDef& layout, std::string_view meaning) {
    using Pl = items_detail::Place<P>;
    static_assert(std::is_same_v<typename Pl::Value, Record>);
    const auto at = Pl::at(place);
    return {name, meaning, false, &layout,
            [at](const void* o) { return std::string(items_detail::read(at, o).bytes()); },
            [at](void* o, std::string_view v) -> std::optional<std::string> {
                Record& r = items_detail::write(at, o);
                const size_t length = r.bytes().size();
                if (v.size() > length) return "longer than the record's " + std::to_string(length) + " bytes";
                r.assign(v);
                return std::nullopt;
            },
            [at](void* o) -> Record& { return items_detail::write(at, o); }};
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
