/*
 * Copies a call's request and answer between its slot and the session. Each direction works in two
 * steps: the items the kind names are matched by name and carried over as text, then the kind's
 * own function, if it has one, copies what is left. The small table and change helpers further
 * down are the typed copies such functions can share, and the last two functions reach a single
 * request item by name.
 */
#include "app/calls/bridge.h"

#include "app/calls/change_shown.h"
#include "app/calls/table_in_use.h"
#include "app/session.h"

#include <algorithm>
#include <stdexcept>

namespace ludramek::bridge {

namespace {

bool byHand(const CallSlot& slot, std::string_view name) {
    const auto& names = slot.kind().bridge->byHand;
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A name with no session item is passed over, and a text the session item refuses is dropped
// without a word to the caller.
void toSession(const CallSlot& slot, const std::vector<ItemBinding>& items, const void* from, Session& s) {
    for (const ItemBinding& b : items)
        if (!byHand(slot, b.name))
            if (const auto item = SessionItem::findInSession(b.name)) (void)item->set(s, b.get(from));
}

void fromSession(const CallSlot& slot, const std::vector<ItemBinding>& items, void* to, const Session& s) {
    for (const ItemBinding& b : items)
        if (!byHand(slot, b.name))
            if (const auto item = SessionItem::findInSession(b.name)) (void)b.set(to, item->get(s));
}

} // namespace

void requestToSession(const CallSlot& slot, Session& s) {
    toSession(slot, slot.kind().requestItems, slot.request(), s);
    // Runs after the copy by name, so where both write one field this value stays. The function
    // may be null, but the kind's bridge itself must be set.
    if (auto extra = slot.kind().bridge->requestToSession) extra(slot, s);
}

void requestFromSession(CallSlot& slot, const Session& s) {
    fromSession(slot, slot.kind().requestItems, slot.request(), s);
    if (auto extra = slot.kind().bridge->requestFromSession) extra(slot, s);
}

void answerToSession(const CallSlot& slot, Session& s) {
    toSession(slot, slot.kind().answerItems, slot.answer(), s);
    if (auto extra = slot.kind().bridge->answerToSession) extra(slot, s);
}

void answerFromSession(CallSlot& slot, const Session& s) {
    fromSession(slot, slot.kind().answerItems, slot.answer(), s);
    if (auto extra = slot.kind().bridge->answerFromSession) extra(slot, s);
}

// Moves code and record together; the overloads for one of them leave the other as the session had
// it.
void tableToSession(const TableInUse& t, Session& s) {
    s.mesaLectura = t.code;
    s.reg08Par = t.table;
}

void tableFromSession(TableInUse& t, const Session& s) {
    t.code = s.mesaLectura;
    t.table = s.reg08Par;
}

void tableToSession(const Item<20>& code, Session& s) { s.mesaLectura = code; }
void tableFromSession(Item<20>& code, const Session& s) { code = s.mesaLectura; }
void tableToSession(const Record& table, Session& s) { s.reg08Par = table; }
void tableFromSession(Record& table, const Session& s) { table = s.reg08Par; }

void changeToSession(const ChangeShown& c, Session& s) {
    // No amount means the answer changed nothing, so the session keeps the change it already
    // showed.
    if (c.amount) s.montoVueltoLec = *c.amount;
}

void changeFromSession(ChangeShown& c, const Session& s) { c.amount = s.montoVueltoLec; }

namespace {
const ItemBinding& requestItem(const CallKind& k, std::string_view name) {
    for (const ItemBinding& b : k.requestItems)
        if (b.name == name) return b;
    // A misspelled name throws, while a text the item refuses does not.
    throw std::logic_error(std::string(k.name) + " has no request item " + std::string(name));
}
} // namespace

std::string requestText(const CallKind& k, std::string_view name, const void* request) {
    return requestItem(k, name).get(request);
}

void setRequestText(const CallKind& k, std::string_view name, void* request, std::string_view text) {
    (void)requestItem(k, name).set(request, text);
}

} // namespace ludramek::bridge
