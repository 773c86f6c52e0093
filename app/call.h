// Typed calls between screens: a caller gives a callee form a request and gets
// its answer back (Runtime::call<C>); a form opened by name (scripts, menus)
// takes its request from the shared items its kind reads. While the callee
// is open, its request and answer members bound to shared items are those
// items (app/shared_items.h): the caller's request is written as the call
// is made, the answer starts from the values, and what the caller gets back
// is what they read as the callee closed. A call kind C is plain data:
//
//   struct C {
//       static constexpr std::string_view kForm = "FRMX";   // when it has one program name
//       struct Request { ... };                              // what the caller gives
//       struct Answer { ... };                               // what the callee gives back
//       static const CallKind& kind();                       // the shared items it reads and answers
//   };
//
// The kinds of the system are declared in app/calls/, one file per callee
// area; the engine here knows none of them.
//
// An answer carries what the caller goes on with (a choice, an amount, a
// document number), never words for the screens. What a callee's press kept
// in the records ("El pago del documento 0100000001 quedó grabado.") goes
// back to the press that called it when the callee closes, and is told with
// any store fault before that press ends: app/kept_work.h says how.
#pragma once
#include "app/items.h"
#include "app/shared_member.h"
#include <type_traits>
#include <memory>
#include <string_view>
#include <vector>

namespace ludramek {

class CallSlot;
class Runtime;

// What the system knows of one call kind: its name (for messages), the
// program name of its form when it has one, a fresh slot (default request
// and answer), and the shared items it reads (on its request) and answers
// (on its answer). An item both on the request and on the answer goes in and
// comes back: it is one in-out item. Several kinds may read or answer one
// item (MESA-LECTURA: every form that works on a table reads it), once each.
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

// How a form of a call kind was opened: by its program name, or by a typed
// call (Runtime::call<C>), one of the program's own roads between screens.
enum class OpenedBy { Name, Call };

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

} // namespace ludramek
