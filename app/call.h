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
#include <cstdint>
#include <map>
#include <type_traits>
#include <memory>
#include <string_view>
#include <vector>

namespace ludramek {

class CallSlot;
class Runtime;

// What the system knows of one call kind: its name (for messages), the
// program name of its form when it has one, a fresh slot (default request
// and answer), and the items scripts name on its request and its answer. An
// item both on the request and on the answer (the same name) goes in and
// comes back: it is one in-out item. A name may be declared by several
// kinds (MESA-LECTURA: every form that works on a table reads it), once by
// each.
struct CallKind {
    std::string_view name;
    std::string_view form;   // "" for a kind whose forms have several names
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
    std::string_view form;
    if constexpr (requires { C::kForm; }) form = C::kForm;
    CallKind k{name, form, [] { return std::unique_ptr<CallSlot>(std::make_unique<Slot<C>>()); },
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
// last). Each preset and last answer carries when it was last written, so
// that an item several kinds declare reads the newest of them (SessionItem).
class CallBoard {
public:
    CallBoard();
    ~CallBoard();
    CallBoard(const CallBoard&) = delete;
    CallBoard& operator=(const CallBoard&) = delete;

    // The preset to write into (a test, a tool); it counts as written now.
    template <Call C>
    typename C::Request& preset() {
        return static_cast<Slot<C>&>(presetSlot(C::kind())).request_;
    }
    // The preset as it stands, to look at (not a write); a default request
    // before any was written.
    template <Call C>
    const typename C::Request& presetRequest() const {
        static const typename C::Request none{};
        const auto* s = slotAs<C>(findPreset(C::kind()));
        return s ? s->request_ : none;
    }
    // A default answer before any call of the kind closed.
    template <Call C>
    const typename C::Answer& lastAnswer() const {
        static const typename C::Answer none{};
        const auto* s = slotAs<C>(findLast(C::kind()));
        return s ? s->answer_ : none;
    }

    // The preset and the last answer of a kind to write into (made when
    // missing); each counts as written now.
    CallSlot& presetSlot(const CallKind& k);
    CallSlot& lastSlot(const CallKind& k);
    // The same to read; nullptr when never written.
    const CallSlot* findPreset(const CallKind& k) const;
    const CallSlot* findLast(const CallKind& k) const;
    // When the preset or the last answer of `k` was written last: later
    // writes give larger numbers; 0 never.
    std::uint64_t presetWritten(const CallKind& k) const;
    std::uint64_t lastWritten(const CallKind& k) const;
    // The calls open now, innermost last.
    const std::vector<CallSlot*>& openCalls() const { return open_; }

private:
    friend class Runtime;
    // The runtime's reports: a call opened, answered (closed with its
    // answer), left (off the open calls, answered or not).
    void opened(CallSlot& s);
    void answered(const CallSlot& s);
    void left(const CallSlot& s);

    struct Kept {
        std::unique_ptr<CallSlot> slot;
        std::uint64_t written = 0;
    };
    CallSlot& write(std::map<const CallKind*, Kept>& in, const CallKind& k);
    std::map<const CallKind*, Kept> presets_, answers_;
    std::uint64_t writes_ = 0;
    std::vector<CallSlot*> open_;
};

} // namespace ludramek
