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

std::optional<SessionItem> SessionItem::resolve(Where w, const std::string& wanted, size_t point) {
    const std::string item = wanted.substr(0, point);
    if (point == std::string::npos) return SessionItem(w, nullptr, item);
    const ItemBinding& b = *(w.context ? w.context : w.onAnswer ? w.onAnswer : w.onRequest);
    if (!b.layout) return std::nullopt;
    const Field* f = b.layout->field(wanted.substr(point + 1));
    if (!f) return std::nullopt;
    return SessionItem(w, f, wanted);
}

std::optional<SessionItem> SessionItem::find(std::string_view name) { return find(name, allCallKinds()); }

std::optional<SessionItem> SessionItem::find(std::string_view name, const std::vector<const CallKind*>& kinds) {
    const std::string wanted = upperName(name);
    const size_t point = wanted.find('.');
    const std::string item = wanted.substr(0, point);
    if (const ItemBinding* b = named(contextItems(), item)) return resolve({.context = b}, wanted, point);
    for (const CallKind* k : kinds) {
        const Where w{.kind = k, .onRequest = named(k->requestItems, item), .onAnswer = named(k->answerItems, item)};
        if (w.onRequest || w.onAnswer) return resolve(w, wanted, point);
    }
    return std::nullopt;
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

const ItemBinding& SessionItem::binding() const {
    return *(where_.context ? where_.context : where_.onAnswer ? where_.onAnswer : where_.onRequest);
}

bool SessionItem::numeric() const { return field_ ? isNumericField(*field_) : binding().numeric; }

bool SessionItem::secret() const {
    if (field_) return field_->accessKey;
    if (!binding().layout) return false;
    for (const Field* f : binding().layout->fields)
        if (f && f->accessKey) return true;
    return false;
}

std::string SessionItem::get(const Session& s) const {
    const void* owner = &s;
    std::unique_ptr<CallSlot> none;
    if (!where_.context) {
        const CallKind& k = *where_.kind;
        const CallSlot* slot = s.calls.openSlot(k);
        if (!slot) slot = where_.onAnswer ? s.calls.findLast(k) : s.calls.findPreset(k);
        if (!slot) slot = (none = k.fresh()).get();
        owner = where_.onAnswer ? slot->answer() : slot->request();
    }
    return field_ ? fieldValue(binding(), *field_, owner) : binding().get(owner);
}

std::optional<std::string> SessionItem::set(Session& s, std::string_view value) const {
    auto setIn = [&](const ItemBinding& b, void* owner) {
        return field_ ? setFieldValue(b, *field_, owner, value) : b.set(owner, value);
    };
    if (where_.context) return setIn(*where_.context, &s);
    const CallKind& k = *where_.kind;
    if (!where_.onRequest) return setIn(*where_.onAnswer, s.calls.lastSlot(k).answer());
    if (auto refused = setIn(*where_.onRequest, s.calls.presetSlot(k).request())) return refused;
    // An in-out item holds one value, as it is read back: the last answer too.
    return where_.onAnswer ? setIn(*where_.onAnswer, s.calls.lastSlot(k).answer()) : std::nullopt;
}

std::string SessionItem::shown(std::string_view value) const {
    if (field_) return field_->accessKey ? std::string(4, '*') : std::string(value);
    return binding().layout ? withAccessKeysMasked(*binding().layout, value) : std::string(value);
}

} // namespace ludramek
