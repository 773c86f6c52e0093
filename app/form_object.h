// The form: its definition, its controls, a table of (control, event) ->
// procedure and the focus, and the call it was opened for; the runtime opens,
// drives and closes it.
#pragma once
#include "app/call.h"
#include "app/form_controls.h"
#include "app/form_events.h"
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

class Runtime;

struct FormDef {
    std::string name;          // "frmAcceso"
    std::string title;
    int width = 0, height = 0; // screen units
    Color back = colors::LightGrey;
    std::string picture;       // background
    // The form's own title carries the user, cash box and date, so a full
    // screen draws no session line beside it.
    bool titleShowsSession = false;
    std::vector<ControlDef> controls;
};

class Form {
public:
    explicit Form(FormDef def);
    virtual ~Form();

    const FormDef& def() const { return def_; }
    // The program name: the definition's name in capitals ("FRMACCESO").
    std::string programName() const;
    std::string title;

    // Controls by name (case-sensitive as defined) and index (0 for a single
    // control). Throws std::out_of_range for an unknown control: that is a
    // programming error.
    Control& c(const std::string& name, int index = 0);
    const Control& c(const std::string& name, int index = 0) const;
    bool has(const std::string& name, int index = 0) const;
    std::vector<Control*> controls();
    // Elements of a control array, in index order.
    std::vector<Control*> array(const std::string& name);

    // Binds a procedure to (control, event). For form events use control "".
    void on(const std::string& control, Event ev, Procedure p);
    void onForm(Event ev, std::function<void()> p);
    const Procedure* handler(const std::string& control, Event ev) const;

    // Asks the form to close. Inside a procedure it takes effect when the
    // procedure returns; close request and closed follow.
    void close();
    bool closeAsked() const { return closeAsked_; }
    bool isClosed() const { return closed_; }

    // Focus.
    void setFocus(const std::string& name, int index = 0);
    Control* focused();

    Runtime& rt();
    void attach(Runtime* rt) { rt_ = rt; }

    // What the screen keeps as its own items while it is open, by the names
    // the system gives them: INDICE-TEXTO (the amount box the keypad writes
    // into), the order screen's CANTIDAD-DEFECTO (the next line's quantity)
    // ... Scripts read and set them with `expect item` and `set item` while
    // the screen is on top. keep() makes the answer from bindings over the
    // screen's own class (app/item_builders.h).
    struct KeptItems {
        const std::vector<ItemBinding>* items = nullptr;
        void* owner = nullptr;
        // The binding so named (in capitals), or nullptr.
        const ItemBinding* find(std::string_view name) const;
    };
    virtual KeptItems keptItems() { return {}; }
    // The value of the item so named that the screen keeps, nullopt when it
    // keeps none.
    std::optional<std::string> keptItem(std::string_view name);

    // The request and the answer of the call this form was opened for.
    // std::logic_error when it was not opened as a call of kind C (a
    // programming error).
    template <Call C>
    const typename C::Request& request() const {
        return slot<C>().request_;
    }
    template <Call C>
    typename C::Answer& answer() {
        return slot<C>().answer_;
    }
    // The call kind this form answers (Called<C> says; plain forms: nullptr).
    virtual const CallKind* callKind() const { return nullptr; }
    // The call the runtime attached; nullptr when none.
    CallSlot* callSlot() const { return call_; }
    void attachCall(CallSlot* call) { call_ = call; }   // the runtime only

    // Called by the runtime only.
    void markClosed() { closed_ = true; }
    void clearCloseAsked() { closeAsked_ = false; }
    Control* focus_ = nullptr;
    Control* pendingFocus_ = nullptr;   // asked for during a focus change
    Control* restoreFocus_ = nullptr;   // had the focus when a form opened above
    int running_ = 0;                   // procedures of this form now running
    bool closing_ = false;              // close request or closed running
    bool opened_ = false;               // the opened event has been delivered
    bool changingFocus_ = false;        // a focus change is running its events

protected:
    // Creates the controls from def_; done by the constructor.
    void build();

private:
    template <Call C>
    Slot<C>& slot() const {
        if (Slot<C>* s = slotAs<C>(call_)) return *s;
        notOpenedAs(C::kind().name);
    }
    [[noreturn]] void notOpenedAs(std::string_view kind) const;
    FormDef def_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<std::pair<std::string, int>, Control*> byName_;
    std::map<std::pair<std::string, Event>, Procedure> handlers_;
    bool closeAsked_ = false;
    bool closed_ = false;
    Runtime* rt_ = nullptr;
    CallSlot* call_ = nullptr;
};

// A screen's own items: `items` made over the screen's class F.
template <class F>
    requires std::derived_from<F, Form>
Form::KeptItems keep(F& screen, const std::vector<ItemBinding>& items) {
    return {&items, static_cast<void*>(&screen)};
}

// A form that answers calls of kind C: request() is what its caller gave,
// answer() what goes back when it closes (the kind's default answer until
// the form fills it). Base is the form class it builds on (Form itself, or
// a shared screen such as the keypad dialogs).
template <Call C, class Base = Form>
    requires std::derived_from<Base, Form>
class Called : public Base {
public:
    using Base::Base;
    const CallKind* callKind() const override { return &C::kind(); }

protected:
    const typename C::Request& request() const { return Form::template request<C>(); }
    typename C::Answer& answer() { return Form::template answer<C>(); }
};

} // namespace ludramek
