#include "app/session.h"

#include "app/calls/all_calls.h"
#include "app/item_builders.h"

#include "data/layouts/cajas.h"
#include "data/layouts/empresas.h"
#include "data/layouts/tasasiva.h"
#include "data/layouts/usuarios.h"
#include "data/json_records.h"
#include "data/store.h"
#include "data/text1252.h"

#include <algorithm>
#include <cctype>

namespace ludramek {

// Every item starts in a state safe to use before the start form fills it:
// records blank with zero numeric fields, text items blank, numeric items
// zero digits, money zero, and TAMANO-CAMPO 1 (a picture name written at the
// start of a blank CAMPO).
Session::Session()
    : regEmpPar(layout::EMPRESAS::def),
      regUsrPar(layout::USUARIOS::def),
      reg07Par(layout::CAJAS::def),
      regIvaPar(layout::TASASIVA::def) {
    fechaSistema = "00000000";
}

Session::~Session() = default;

const std::vector<ItemBinding>& contextItems() {
    using S = Session;
    static const std::vector<ItemBinding> table = {
        area("REG-EMP-PAR", &S::regEmpPar, layout::EMPRESAS::def, "the company record (EMPRESAS) of the run"),
        area("REG-USR-PAR", &S::regUsrPar, layout::USUARIOS::def,
             "the logged-in user (USUARIOS); the close may clear his VE-MONTOS-CIERRE"),
        area("REG-07-PAR", &S::reg07Par, layout::CAJAS::def, "the workstation's cash box (CAJAS)"),
        area("REG-IVA-PAR", &S::regIvaPar, layout::TASASIVA::def, "the tax rates (TASASIVA)"),
        text("FECHA-SISTEMA", &S::fechaSistema,
             "today, YYYYMMDD: set at the start, again by an invoice and by the floor map"),
        text("CONFIGURACIONLOCAL", &S::configuracionLocal,
             "the workstation's local configuration, one letter a setting"),
        text("CAMPO", &S::campo, "the pictures folder; the picture names are written after it"),
        count("TAMANO-CAMPO", &S::tamanoCampo, "where in CAMPO a picture name goes (1 + the folder's length)"),
        text("USUARIO-QUE-AUTORIZA", &S::usuarioQueAutoriza,
             "the last authorizer of the run: the logged-in user, then the last authorization's"),
        number("IVA-DECRETO-2602", &S::ivaDecreto2602, 4, 2, "the decree rate in force"),
        text("REFERENCIA-07", &S::referencia07, "the document last invoiced, printed, paid or chosen here"),
    };
    return table;
}

namespace {

std::string upperName(std::string_view name) {
    std::string wanted(name);
    for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));
    return wanted;
}

const ItemBinding* named(const std::vector<ItemBinding>& items, std::string_view name) {
    for (const ItemBinding& b : items)
        if (b.name == name) return &b;
    return nullptr;
}

} // namespace

std::optional<SessionItem> SessionItem::find(std::string_view name) { return find(name, allCallKinds()); }

std::optional<SessionItem> SessionItem::find(std::string_view name, const std::vector<const CallKind*>& kinds) {
    const std::string wanted = upperName(name);
    const size_t point = wanted.find('.');
    SessionItem item;
    item.name_ = wanted;
    const std::string own = wanted.substr(0, point);
    item.context_ = named(contextItems(), own);
    if (!item.context_)
        for (const CallKind* k : kinds) {
            const Place p{k, named(k->requestItems, own), named(k->answerItems, own)};
            if (p.onRequest || p.onAnswer) item.places_.push_back(p);
        }
    if (!item.context_ && item.places_.empty()) return std::nullopt;
    if (point == std::string::npos) return item;
    const ItemBinding& b = item.binding();
    if (!b.layout) return std::nullopt;
    item.field_ = b.layout->field(wanted.substr(point + 1));
    if (!item.field_) return std::nullopt;
    return item;
}

std::vector<std::string> SessionItem::names() {
    std::vector<std::string> out;
    auto add = [&out](std::string_view name) {
        if (std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
    };
    for (const ItemBinding& b : contextItems()) add(b.name);
    for (const CallKind* k : allCallKinds()) {
        for (const ItemBinding& b : k->requestItems) add(b.name);
        for (const ItemBinding& b : k->answerItems) add(b.name);
    }
    return out;
}

// The binding that says what the item is (its kind of value, its layout):
// the context's, else the first kind's.
const ItemBinding& SessionItem::binding() const {
    if (context_) return *context_;
    const Place& p = places_.front();
    return *(p.onAnswer ? p.onAnswer : p.onRequest);
}

bool SessionItem::numeric() const { return field_ ? isNumericField(*field_) : binding().numeric; }

bool SessionItem::secret() const {
    if (field_) return field_->accessKey;
    if (!binding().layout) return false;
    for (const Field* f : binding().layout->fields)
        if (f && f->accessKey) return true;
    return false;
}

bool SessionItem::settable() const {
    return context_ || std::any_of(places_.begin(), places_.end(), [](const Place& p) { return p.onRequest; });
}

std::string SessionItem::answeredBy() const {
    std::string out;
    for (const Place& p : places_)
        if (p.onAnswer) out += (out.empty() ? "" : ", ") + std::string(p.kind->form.empty() ? p.kind->name : p.kind->form);
    return out;
}

std::string SessionItem::read(const ItemBinding& b, const void* owner) const {
    return field_ ? fieldValue(b, *field_, owner) : b.get(owner);
}

std::optional<std::string> SessionItem::write(const ItemBinding& b, void* owner, std::string_view value) const {
    return field_ ? setFieldValue(b, *field_, owner, value) : b.set(owner, value);
}

std::string SessionItem::get(const Session& s) const {
    if (context_) return read(*context_, &s);
    auto placeOf = [this](const CallKind& k) {
        return std::find_if(places_.begin(), places_.end(), [&k](const Place& p) { return p.kind == &k; });
    };
    // The innermost open call of a kind that declares it.
    const std::vector<CallSlot*>& open = s.calls.openCalls();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const auto p = placeOf((*it)->kind());
        if (p == places_.end()) continue;
        return p->onAnswer ? read(*p->onAnswer, (*it)->answer()) : read(*p->onRequest, (*it)->request());
    }
    // Else the newest written: the last answer of a kind that answers it,
    // the preset of a kind that only reads it.
    const Place* newest = nullptr;
    std::uint64_t written = 0;
    for (const Place& p : places_) {
        const std::uint64_t at = p.onAnswer ? s.calls.lastWritten(*p.kind) : s.calls.presetWritten(*p.kind);
        if (at > written) newest = &p, written = at;
    }
    if (!newest) {
        const Place& first = places_.front();
        const std::unique_ptr<CallSlot> fresh = first.kind->fresh();
        return first.onAnswer ? read(*first.onAnswer, fresh->answer()) : read(*first.onRequest, fresh->request());
    }
    return newest->onAnswer ? read(*newest->onAnswer, s.calls.findLast(*newest->kind)->answer())
                            : read(*newest->onRequest, s.calls.findPreset(*newest->kind)->request());
}

std::optional<std::string> SessionItem::set(Session& s, std::string_view value) const {
    if (context_) return write(*context_, &s, value);
    if (!settable()) return "it is only answered (by " + answeredBy() + "): no form opened by name reads it";
    // Each kind that reads it takes the value, or keeps its own when the
    // value is none of its codes; refused when no kind takes it.
    std::vector<std::string> refusals;
    bool taken = false;
    for (const Place& p : places_) {
        if (!p.onRequest) continue;
        // Tried on a copy first: a kind that refuses keeps its preset untouched.
        const CallSlot* kept = s.calls.findPreset(*p.kind);
        std::unique_ptr<CallSlot> trial = kept ? kept->clone() : p.kind->fresh();
        if (auto refused = write(*p.onRequest, trial->request(), value)) {
            if (std::find(refusals.begin(), refusals.end(), *refused) == refusals.end()) refusals.push_back(*refused);
            continue;
        }
        write(*p.onRequest, s.calls.presetSlot(*p.kind).request(), value);
        // An in-out item holds one value, as it is read back: the last answer too.
        if (p.onAnswer) write(*p.onAnswer, s.calls.lastSlot(*p.kind).answer(), value);
        taken = true;
    }
    if (taken) return std::nullopt;
    std::string reason;
    for (const std::string& r : refusals) reason += (reason.empty() ? "" : "; ") + r;
    return reason;
}

std::string SessionItem::shown(std::string_view value) const {
    if (field_) return field_->accessKey ? std::string(4, '*') : std::string(value);
    return binding().layout ? withAccessKeysMasked(*binding().layout, value) : std::string(value);
}

void fromContext(const Session& s, CallSlot& slot) {
    auto take = [&s](const std::vector<ItemBinding>& items, void* owner) {
        for (const ItemBinding& b : items)
            if (const ItemBinding* c = named(contextItems(), b.name)) b.set(owner, c->get(&s));
    };
    take(slot.kind().requestItems, slot.request());
    take(slot.kind().answerItems, slot.answer());
}

void toContext(Session& s, const CallSlot& slot) {
    for (const ItemBinding& b : slot.kind().answerItems)
        if (const ItemBinding* c = named(contextItems(), b.name)) c->set(&s, b.get(slot.answer()));
}

} // namespace ludramek
