// A form's member bound to a shared item (app/shared_items.h) is that item:
// while its form is open it reads and writes the item's one value, where the
// session keeps it, and every other form that binds the item sees a write at
// once. Before its form opens, and once the form has closed, it holds a
// plain value of its own: a request a caller builds, an answer handed back.
//
//   Shared<Item<20>> table;      view(), trimmed(), = "M01"
//   Shared<Record> customer;     customer->text(field), customer->setText(..)
//   Shared<bool> paid;           if (paid) ..., paid = true
//
// Copying one gives its value, never the item: a request built from a
// screen's members is what the caller gives then. Assigning writes the value
// (through, while attached); it never rebinds.
#pragma once
#include "app/items.h"
#include "data/record.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ludramek {

struct SharedItem;

// Where the one value of a shared item lives (the session keeps one per
// item: app/session.h).
class ValueCell {
public:
    virtual ~ValueCell() = default;
    // The value as held (SharedItem::held): text blank-filled to its size,
    // a number's digits, a record's bytes. A text item's view stays valid as
    // long as its cell and reads each value written after it (a write puts
    // its bytes in place); any other item's view reads the value as it was
    // read and stays valid until the value changes.
    virtual std::string_view text() const = 0;
    // Writes a value that fits the item; it is held as the item holds it.
    virtual void write(std::string_view value) = 0;
    // A record area's record, written in place; nullptr for any other item.
    virtual Record* record() { return nullptr; }
};

// How a member's type stands for the item's text: the binding's conversion
// (app/item_builders.h).
template <class T>
struct ItemConversion {
    std::function<T(std::string_view held)> read;
    std::function<std::string(const T&)> write;
};

// A value of T (bool, an enum, int, Decimal, std::optional<std::string>).
template <class T>
class Shared {
public:
    Shared() = default;
    template <class... A>
        requires(sizeof...(A) > 0 && std::constructible_from<T, A...> &&
                 !(sizeof...(A) == 1 && (std::is_same_v<std::remove_cvref_t<A>, Shared> && ...)))
    Shared(A&&... a) : value_(std::forward<A>(a)...) {}
    Shared(const Shared& o) : value_(o.get()) {}
    Shared(Shared&& o) : value_(o.get()) {}
    Shared& operator=(const Shared& o) { return set(o.get()); }
    Shared& operator=(Shared&& o) { return set(o.get()); }
    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, Shared> && std::constructible_from<T, U>)
    Shared& operator=(U&& v) { return set(T(std::forward<U>(v))); }

    T get() const { return cell_ ? conversion_->read(cell_->text()) : value_; }
    operator T() const { return get(); }
    Shared& set(const T& v) {
        if (cell_) cell_->write(conversion_->write(v));
        else value_ = v;
        return *this;
    }
    Shared& operator+=(const T& v) { return set(get() + v); }
    Shared& operator-=(const T& v) { return set(get() - v); }
    friend bool operator==(const Shared& a, const T& b) { return a.get() == b; }
    friend bool operator==(const Shared& a, const Shared& b) { return a.get() == b.get(); }

    // For the runtime: the member reads and writes `cell` until detached,
    // when it keeps the value it reads then.
    void attach(ValueCell& cell, std::shared_ptr<const ItemConversion<T>> conversion) {
        conversion_ = std::move(conversion);
        cell_ = &cell;
    }
    void detach() {
        if (!cell_) return;
        value_ = get();
        cell_ = nullptr;
    }
    const ValueCell* cell() const { return cell_; }

private:
    T value_{};
    ValueCell* cell_ = nullptr;
    std::shared_ptr<const ItemConversion<T>> conversion_;
};

// A text of N characters: reads are views into the one value, valid while
// the session lasts, and a view taken before a write reads what it wrote
// (ValueCell::text); before its form opens and once it has closed, views
// into the member's own value.
template <size_t N>
class Shared<Item<N>> {
public:
    using Value = Item<N>;
    Shared() = default;
    Shared(std::string_view s) : value_(s) {}
    Shared(const char* s) : value_(s) {}
    Shared(const std::string& s) : value_(s) {}
    Shared(const Value& v) : value_(v) {}
    Shared(const Shared& o) : value_(o.view()) {}
    Shared(Shared&& o) : value_(o.view()) {}
    Shared& operator=(const Shared& o) { return set(o.get().view()); }
    Shared& operator=(Shared&& o) { return set(o.get().view()); }
    Shared& operator=(const Value& v) { return set(v.view()); }
    Shared& operator=(std::string_view s) { return set(s); }
    Shared& operator=(const char* s) { return set(s); }
    Shared& operator=(const std::string& s) { return set(s); }

    // The text is held at its size (SharedItem::held), so the value's bytes
    // are the view.
    std::string_view view() const { return cell_ ? cell_->text().substr(0, N) : value_.view(); }
    std::string str() const { return std::string(view()); }
    std::string_view trimmed() const { return trimmedItemText(view()); }
    bool blank() const { return trimmed().empty(); }
    bool operator==(std::string_view s) const { return trimmed() == s; }
    static constexpr size_t size() { return N; }
    Value get() const { return Value(view()); }
    operator Value() const { return get(); }
    Shared& set(std::string_view s) {
        if (cell_) cell_->write(Value(s).view());
        else value_.set(s);
        return *this;
    }
    template <class V>
        requires std::is_same_v<V, Value>
    Shared& set(const V& v) { return set(v.view()); }

    void attach(ValueCell& cell, std::shared_ptr<const ItemConversion<Value>> = nullptr) { cell_ = &cell; }
    void detach() {
        if (!cell_) return;
        value_ = Value(view());
        cell_ = nullptr;
    }
    const ValueCell* cell() const { return cell_; }

private:
    Value value_;
    ValueCell* cell_ = nullptr;
};

// A record area: its fields are read and written in the one record.
template <>
class Shared<Record> {
public:
    Shared() = default;
    explicit Shared(const FileDef& def) : value_(def) {}
    Shared(const Record& r) : value_(r) {}
    Shared(const Shared& o) : value_(*o) {}
    Shared(Shared&& o) : value_(*o) {}
    Shared& operator=(const Shared& o) { return set(*o); }
    Shared& operator=(Shared&& o) { return set(*o); }
    Shared& operator=(const Record& r) { return set(r); }

    Record& operator*() { return cell_ ? *cell_->record() : value_; }
    const Record& operator*() const { return cell_ ? *cell_->record() : value_; }
    Record* operator->() { return &**this; }
    const Record* operator->() const { return &**this; }
    Record get() const { return **this; }
    operator const Record&() const { return **this; }
    Shared& set(const Record& r) {
        if (cell_) cell_->record()->assign(r.bytes());
        else value_ = r;
        return *this;
    }

    void attach(ValueCell& cell, std::shared_ptr<const ItemConversion<Record>> = nullptr) { cell_ = &cell; }
    void detach() {
        if (!cell_) return;
        value_ = *cell_->record();
        cell_ = nullptr;
    }
    const ValueCell* cell() const { return cell_; }

private:
    Record value_;
    ValueCell* cell_ = nullptr;
};

// The type a Shared member holds.
template <class S>
struct SharedValueOf;
template <class T>
struct SharedValueOf<Shared<T>> {
    using type = T;
};

} // namespace ludramek
