// Typed calls between screens: a caller gives a callee form a request and gets
// its answer back (Runtime::call<C>); a form opened by name (scripts, menus)
// gets the request preset for its kind. A call kind C is plain data:
//
//   struct C {
//       static constexpr std::string_view kForm = "FRMX";   // when it has one program name
//       struct Request { ... };                              // what the caller gives
//       struct Answer { ... };                               // what the callee gives back
//       static const CallKind& kind();                       // its script items
//   };
//
// The kinds of the system are declared in app/calls/, one file per callee
// area; the engine here knows none of them.
#pragma once
#include "app/items.h"
#include <map>
#include <type_traits>
#include <memory>
#include <string_view>
#include <vector>

namespace ludramek {

class CallSlot;
class Runtime;

// What the system knows of one call kind: its name (for messages), a fresh
// slot (default request and answer), and the items scripts name on its
// request and its answer. An item both on the request and on the answer (the
// same name) goes in and comes back: it is one in-out item.
struct CallKind {
    std::string_view name;
    std::unique_ptr<CallSlot> (*fresh)() = nullptr;
    std::vector<ItemBinding> requestItems, answerItems;
};

template <class C>
concept Call = requires {
    typename C::Request;
    typename C::Answer;
} && std::is_same_v<decltype(C::kind()), const CallKind&>;

// One call's request and answer, whatever its kind.
class CallSlot {
public:
    virtual ~CallSlot() = default;
    virtual const CallKind& kind() const = 0;
    virtual void* request() = 0;
    virtual const void* request() const = 0;
    virtual void* answer() = 0;
    virtual const void* answer() const = 0;
    virtual std::unique_ptr<CallSlot> clone() const = 0;
    // The answer back to its default (a call starts with it).
    virtual void freshAnswer() = 0;
};

template <Call C>
class Slot final : public CallSlot {
public:
    Slot() = default;
    explicit Slot(typename C::Request r) : request_(std::move(r)) {}
    const CallKind& kind() const override { return C::kind(); }
    void* request() override { return &request_; }
    const void* request() const override { return &request_; }
    void* answer() override { return &answer_; }
    const void* answer() const override { return &answer_; }
    std::unique_ptr<CallSlot> clone() const override { return std::make_unique<Slot>(*this); }
    void freshAnswer() override { answer_ = typename C::Answer{}; }

    typename C::Request request_{};
    typename C::Answer answer_{};
};

// The slot as kind C; nullptr when it is of another kind (or null).
template <Call C>
Slot<C>* slotAs(CallSlot* s) {
    return s && &s->kind() == &C::kind() ? static_cast<Slot<C>*>(s) : nullptr;
}
template <Call C>
const Slot<C>* slotAs(const CallSlot* s) {
    return s && &s->kind() == &C::kind() ? static_cast<const Slot<C>*>(s) : nullptr;
}

// The items of a kind as its declaration lists them.
struct CallItems {
    std::vector<ItemBinding> request, answer;
    std::vector<InOutItem> inOut;
};

// Makes the CallKind of C (kept in a static by C::kind()).
template <Call C>
CallKind declareCall(std::string_view name, CallItems items) {
    CallKind k{name, [] { return std::unique_ptr<CallSlot>(std::make_unique<Slot<C>>()); },
               std::move(items.request), std::move(items.answer)};
    for (InOutItem& i : items.inOut) {
        k.requestItems.push_back(std::move(i.onRequest));
        k.answerItems.push_back(std::move(i.onAnswer));
    }
    return k;
}

// What a workstation's run keeps of calls, for scripts, tests and tools only
// (forms never read it): the request the next opening by name gets (the
// preset), the last answer of each kind, and the calls open now (innermost
// last). A request item reads the innermost open call of its kind, else the
// preset, and sets the preset; an answer item reads the answer of the
// innermost open call (its answer so far), else the last answer, and sets
// the last answer; an in-out item reads as an answer item and sets both.
class CallBoard {
public:
    CallBoard();
    ~CallBoard();
    CallBoard(const CallBoard&) = delete;
    CallBoard& operator=(const CallBoard&) = delete;

    template <Call C>
    typename C::Request& preset() {
        return static_cast<Slot<C>&>(presetSlot(C::kind())).request_;
    }
    // A default answer before any call of the kind closed.
    template <Call C>
    const typename C::Answer& lastAnswer() const {
        static const typename C::Answer none{};
        const auto* s = slotAs<C>(findLast(C::kind()));
        return s ? s->answer_ : none;
    }

    CallSlot& presetSlot(const CallKind& k);
    CallSlot& lastSlot(const CallKind& k);
    const CallSlot* findPreset(const CallKind& k) const;
    const CallSlot* findLast(const CallKind& k) const;
    // The innermost open call of that kind, or nullptr.
    CallSlot* openSlot(const CallKind& k) const;

private:
    friend class Runtime;
    // The runtime's reports: a call opened, answered (closed with its
    // answer), left (off the open calls, answered or not).
    void opened(CallSlot& s);
    void answered(const CallSlot& s);
    void left(const CallSlot& s);

    std::map<const CallKind*, std::unique_ptr<CallSlot>> presets_, answers_;
    std::vector<CallSlot*> open_;
};

} // namespace ludramek
