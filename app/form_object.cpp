/*
 * Builds a form's controls from its definition and finds controls and procedures by name.
 * controls_ owns the controls, while byName_ and the focus hold plain pointers to them, so running
 * build() again would leave earlier pointers dangling. Closing and focus changes are handed to the
 * attached runtime; without one, close() only records the request and setFocus() only sets the
 * pointer.
 */
#include "app/form_object.h"
#include "data/text1252.h"
#include "app/runtime.h"

#include <cctype>
#include <stdexcept>

namespace ludramek {

namespace {

std::string controlLabel(const std::string& name, int index) {
    return index ? name + "(" + std::to_string(index) + ")" : name;
}

} // namespace

// title is declared before def_, so it is copied before def is moved from.
Form::Form(FormDef def) : title(def.title), def_(std::move(def)) { build(); }

Form::~Form() = default;

void Form::build() {
    controls_.clear();
    byName_.clear();
    for (const ControlDef& d : def_.controls) {
        auto key = std::make_pair(d.name, d.index);
        // Name and index count together: mesa(1) and mesa(2) can coexist, a second mesa(1) throws.
        if (byName_.count(key))
            throw std::logic_error(def_.name + ": control defined twice: " + controlLabel(d.name, d.index));
        controls_.push_back(std::make_unique<Control>(d));
        byName_[key] = controls_.back().get();
    }
}

std::string Form::programName() const {
    return upper1252(def_.name);
}

Control& Form::c(const std::string& name, int index) {
    auto it = byName_.find({name, index});
    if (it == byName_.end())
        throw std::out_of_range(programName() + ": no control " + controlLabel(name, index));
    return *it->second;
}

const Control& Form::c(const std::string& name, int index) const {
    return const_cast<Form*>(this)->c(name, index);
}

bool Form::has(const std::string& name, int index) const { return byName_.count({name, index}) > 0; }

std::vector<Control*> Form::controls() {
    std::vector<Control*> out;
    out.reserve(controls_.size());
    for (auto& c : controls_) out.push_back(c.get());
    return out;
}

std::vector<Control*> Form::array(const std::string& name) {
    std::vector<Control*> out;
    // The map orders by name, then index: starting at 1 passes over a single control's 0, and the
    // next name ends the run.
    for (auto it = byName_.lower_bound({name, 1}); it != byName_.end() && it->first.first == name; ++it)
        out.push_back(it->second);
    return out;
}

void Form::on(const std::string& control, Event ev, Procedure p) { handlers_[{control, ev}] = std::move(p); }

void Form::onForm(Event ev, std::function<void()> p) {
    // The arguments are dropped, so a procedure bound here cannot set cancel to keep the form
    // open.
    on("", ev, [p = std::move(p)](EventArgs&) { p(); });
}

const Procedure* Form::handler(const std::string& control, Event ev) const {
    auto it = handlers_.find({control, ev});
    return it == handlers_.end() ? nullptr : &it->second;
}

void Form::close() {
    // Stays set when the close cannot start now, for example while another form is on top.
    closeAsked_ = true;
    // Outside every procedure of the form (a host's action, a test) the
    // close happens at once; inside one it waits until the procedure returns.
    if (rt_ && running_ == 0 && opened_ && !closing_ && !closed_ && rt_->top() == this)
        rt_->finishClose(*this);
}

void Form::setFocus(const std::string& name, int index) {
    Control& target = c(name, index);
    if (rt_) rt_->moveFocus(*this, &target);
    else focus_ = &target;
}

Control* Form::focused() { return focus_; }

const ItemBinding* Form::KeptItems::find(std::string_view name) const {
    return items ? bindingNamed(*items, name) : nullptr;
}

std::optional<std::string> Form::keptItem(std::string_view name) {
    const KeptItems kept = keptItems();
    const ItemBinding* b = kept.find(name);
    if (!b) return std::nullopt;
    // The owner travels as an untyped pointer, so it must come from the same answer as the
    // binding.
    return b->get(kept.owner);
}

void Form::notOpenedAs(std::string_view kind) const {
    throw std::logic_error(programName() + ": not opened as a call of " + std::string(kind));
}

Runtime& Form::rt() {
    if (!rt_) throw std::logic_error(programName() + ": form not opened by a runtime");
    return *rt_;
}

} // namespace ludramek
