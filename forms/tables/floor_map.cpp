#include "forms/tables/floor_map.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "data/text1252.h"
#include "sales/unpaid_document.h"
#include <map>
#include <set>

namespace ludramek {

namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace PR = layout::PEDIDOS_R;
namespace MS = layout::MESONEROS;
namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

namespace {

constexpr int kLineWidth = 20;          // a caption line
constexpr size_t kCaptionWidth = 50;    // the caption, line breaks counted as two
constexpr std::string_view kPoolLine = "HORA ENTRADA";

// The characters of `text` before its first blank, cut to a caption line.
std::string firstWord(std::string_view text) {
    return std::string(text.substr(0, text.find(' ')).substr(0, kLineWidth));
}

// The characters between the first and the second blank (to the end of the
// text when there is no second blank); empty when there is no blank.
std::string secondWord(std::string_view text) {
    const size_t first = text.find(' ');
    if (first == std::string_view::npos) return {};
    std::string_view rest = text.substr(first + 1);
    return std::string(rest.substr(0, rest.find(' ')).substr(0, kLineWidth));
}

// True when `seat` is a seat sub-table of `table`: the codes agree in every
// position but 5 and 6.
bool seatOf(std::string_view seat, std::string_view table) {
    if (seat.size() != table.size() || seat.size() < 6) return false;
    return seat.substr(0, 4) == table.substr(0, 4) && seat.substr(6) == table.substr(6);
}

// Keyed reads of names, remembered for the rest of one map reading (the same
// waiter serves many tables). A file that cannot be read stays in result().
class NameReader {
public:
    NameReader(Store& store, const FileDef& def, const Field& key, const Field& name)
        : file_(store.connect(def)), key_(key), name_(name) {
        file_->open(OpenMode::Input);
        if (!file_->ok()) result_ = readResultOf(*file_).missingAsEmpty();
    }
    ~NameReader() { file_->close(); }
    const std::string& nameOf(std::string_view code) {
        auto [it, fresh] = names_.try_emplace(std::string(code));
        if (fresh && file_->isOpen()) {
            Record r(file_->def());
            r.setText(key_, code);
            const ReadResult read = readRecord(*file_, r);
            if (read.found()) it->second = std::string(r.text(name_));
            if (read.failed()) result_ = read;
        }
        return it->second;
    }
    const ReadResult& result() const { return result_; }
private:
    std::unique_ptr<RecordFile> file_;
    const Field& key_;
    const Field& name_;
    std::map<std::string, std::string> names_;
    ReadResult result_;
};

// A record of `def` whose key `keyIndex` is the table code `code` followed
// by bytes `fill` (0x00: before the table's records, 0xFF: after them).
Record tableBound(const FileDef& def, int keyIndex, std::string_view code, char fill) {
    const Key& key = def.keys[size_t(keyIndex)];
    std::string bytes = tableCode20(code);
    bytes.resize(size_t(key.length), fill);
    Record r(def);
    r.put(key.offset, bytes);
    return r;
}

// Puts into `tables` the codes of the tables from `firstTable` to `lastTable`
// that have a pool table's entry-time line: only those lines are read.
ReadResult poolTables(Store& store, std::string_view firstTable, std::string_view lastTable,
                      std::set<std::string>& tables) {
    return forEachWithin(store, tableBound(PR::def, 0, firstTable, '\x00'), tableBound(PR::def, 0, lastTable, '\xFF'), 0,
                         Having::prefix(PR::DESCRIPCION, kPoolLine),
                         [&](const Record& line) {
                             tables.emplace(line.text(PR::MESA));
                             return true;
                         })
        .missingAsEmpty();
}

// Puts into `orders` the orders of the tables from `firstTable` to
// `lastTable`, by table code.
ReadResult ordersOf(Store& store, std::string_view firstTable, std::string_view lastTable,
                    std::map<std::string, Record, std::less<>>& orders) {
    return forEachWithin(store, tableBound(PT::def, 0, firstTable, '\x00'), tableBound(PT::def, 0, lastTable, '\xFF'), 0,
                         [&](const Record& order) {
                             orders.emplace(std::string(order.text(PT::MESA)), order);
                             return true;
                         })
        .missingAsEmpty();
}

} // namespace

bool isSeatTable(std::string_view code) { return code.size() >= 5 && code[4] == 'S'; }

std::string floorCaption(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        if (trimRight(line).empty()) continue;
        if (!joined.empty()) joined += "\r\n";
        joined += line;
    }
    if (joined.size() > kCaptionWidth) joined.resize(kCaptionWidth);
    while (!joined.empty() && (joined.back() == '\r' || joined.back() == '\n')) joined.pop_back();
    std::string screen;
    for (char ch : joined)
        if (ch != '\r') screen += ch;
    return cp1252ToUtf8(screen);
}

ReadResult poolTableInUse(Store& store, std::string_view tableCode, bool& inUse) {
    std::set<std::string> tables;
    const ReadResult r = poolTables(store, tableCode, tableCode, tables);
    inUse = !tables.empty();
    return r;
}

namespace {

// The tables whose time lock has expired by the clock, as their messages;
// FECHA-SISTEMA is set from the clock when there is any time lock.
std::vector<std::string> expiredLocks(Session& s, const Clock& clock, const std::vector<FloorTimeLock>& locks) {
    std::vector<std::string> expired;
    for (const FloorTimeLock& lock : locks) {
        s.fechaSistema = clock.dateYYYYMMDD();
        const std::string time = clock.timeHHMMSSCC();   // HHMMSSCC
        if (s.fechaSistema.view() > lock.until || (s.fechaSistema.view() == lock.until && time > lock.hour))
            expired.push_back("Tiempo Vencido de: " + cp1252ToUtf8(trimRight(std::string_view(lock.description).substr(0, 20))));
    }
    return expired;
}

// The map read from the records, with the area's tables under a time lock.
FloorMap readAreaMap(Store& store, Session& s, std::string_view areaCode, std::vector<FloorTimeLock>& locks);

// The session's switches the map is drawn with, as one text.
std::string mapSwitches(const Session& s) {
    std::string text;
    for (int sw : {s.regEmpPar.sw(E::BLOQUEO_MESAS), s.regEmpPar.sw(E::MONTO_EN_MESA), s.regEmpPar.sw(E::CLIENTE_EN_MESA),
                   s.reg07Par.sw(C::MAPA_PRECUENTA), s.regUsrPar.sw(U::NO_COBRA_MESAS), s.regUsrPar.sw(U::SOLO_MESA_ASIGNADA)})
        text += std::to_string(sw) + ",";
    return text + std::string(s.regUsrPar.text(U::MESA_ASIGNADA));
}

} // namespace

FloorMap readFloorMap(Store& store, Session& s, const Clock& clock, std::string_view areaCode,
                      FloorMapMemory* memory) {
    if (areaCode.size() != 1) return FloorMap{};   // a button without an area shows no table
    const auto snapshot = store.readSnapshot();
    const std::uint64_t count = memory ? store.changeCount() : 0;
    const std::string switches = memory ? mapSwitches(s) : std::string();
    if (memory && (!memory->known || memory->changeCount != count)) {
        memory->areas.clear();
        memory->known = true;
        memory->changeCount = count;
    }
    if (memory)
        if (const auto kept = memory->areas.find(areaCode); kept != memory->areas.end() && kept->second.switches == switches) {
            FloorMap map = kept->second.map;
            map.expiredLocks = expiredLocks(s, clock, kept->second.locks);
            return map;
        }
    std::vector<FloorTimeLock> locks;
    FloorMap map = readAreaMap(store, s, areaCode, locks);
    const std::vector<std::string> expired = expiredLocks(s, clock, locks);
    if (map.read.failed()) return map;
    if (memory) memory->areas[std::string(areaCode)] = {.map = map, .switches = switches, .locks = locks};
    map.expiredLocks = expired;
    return map;
}

namespace {

FloorMap readAreaMap(Store& store, Session& s, std::string_view areaCode, std::vector<FloorTimeLock>& locks) {
    FloorMap map;

    const bool lockInUse = s.regEmpPar.sw(E::BLOQUEO_MESAS) == 1;
    // The company's switch at this offset shows the waiter's first word.
    const bool showWaiter = s.regEmpPar.sw(E::MONTO_EN_MESA) == 1;
    const bool showCustomer = s.regEmpPar.sw(E::CLIENTE_EN_MESA) == 1;
    const bool showPreBill = s.reg07Par.sw(C::MAPA_PRECUENTA) == 1;
    const bool mayNotCollect = s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1;
    const std::string assigned(s.regUsrPar.text(U::MESA_ASIGNADA));
    const bool onlyAssigned = s.regUsrPar.sw(U::SOLO_MESA_ASIGNADA) == 1 &&
                              assigned != padRight("0000", 20);
    // A file not made yet holds nothing; one that cannot be read spoils the map.
    FirstFailure failure;

    // The area's active tables in code order, up to the one of the last
    // button; then what the map shows of them, each file read in one walk
    // over their codes (of the invoices only the unpaid ones).
    std::vector<Record> tables;
    int buttons = 0;
    // Only the area's tables come from the database.
    Record from(M::def), to(M::def);
    from.setText(M::CODIGO, std::string(20, '0'));
    to.put(M::CODIGO.offset, std::string(size_t(M::CODIGO.length), '\xFF'));
    failure.keep(forEachWithin(store, from, to, 0, Having::field(M::AMBIENTE, areaCode), [&](const Record& mesa) {
        if (mesa.text(M::AMBIENTE) != areaCode || mesa.sw(M::ESTADO) == 1) return true;
        tables.push_back(mesa);
        const std::string_view code = mesa.text(M::CODIGO);
        if (isSeatTable(code) || (onlyAssigned && assigned != code)) return true;
        return ++buttons < FloorMap::kButtons;
    }).missingAsEmpty());
    if (tables.empty() || failure.failed()) return FloorMap{.read = failure.result};
    const std::string firstCode(tables.front().text(M::CODIGO)), lastCode(tables.back().text(M::CODIGO));
    std::map<std::string, Record, std::less<>> orders;
    std::set<std::string> unpaidTables, pool;
    for (const ReadResult& r : {ordersOf(store, firstCode, lastCode, orders),
                                tablesWithUnpaidDocuments(store, firstCode, lastCode, unpaidTables),
                                poolTables(store, firstCode, lastCode, pool)})
        failure.keep(r);
    if (failure.failed()) return FloorMap{.read = failure.result};
    NameReader waiters(store, MS::def, MS::CODIGO, MS::NOMBRE);
    NameReader customers(store, CL::def, CL::RIF, CL::NOMBRE);

    // A seat sub-table in use marks its table's button: the button filled
    // last, when it holds the seat's own table.
    auto markSeat = [&map](std::string_view seatCode) {
        if (map.buttons.empty() || !seatOf(seatCode, map.buttons.back().code)) return;
        FloorButton& b = map.buttons.back();
        b.seatsInUse = true;
        b.back = colors::Magenta;
        b.enabled = true;
    };

    for (const Record& mesa : tables) {
        const std::string code(mesa.text(M::CODIGO));
        const bool seat = isSeatTable(code);

        const bool unpaid = unpaidTables.count(code) > 0;
        if (unpaid) {
            map.areaInUse = true;
            if (seat) markSeat(code);
        }

        const auto orderFound = orders.find(code);
        const Record* order = orderFound == orders.end() ? nullptr : &orderFound->second;
        const bool amount = order && !order->num(PT::TOTAL).isZero();
        if (seat) {
            if (amount) markSeat(code);
            continue;
        }
        if (onlyAssigned && assigned != code) continue;

        std::vector<std::string> captionLines(5);
        const std::string_view description = mesa.text(M::DESCRIPCION);
        captionLines[0] = firstWord(description);
        captionLines[1] = secondWord(description);
        if (amount && showWaiter)
            captionLines[2] = firstWord(waiters.nameOf(order->text(PT::MESONERO)));
        if (amount && showCustomer) {
            const std::string& customer = customers.nameOf(order->text(PT::RIF_CLIENTE));
            if (!trimRight(customer).empty()) captionLines[3] = firstWord(customer);
        }
        const bool timeLocked = lockInUse && mesa.sw(M::BLOQUEADA) == 1;
        if (timeLocked) {
            const std::string_view until = mesa.text(M::FECHA_BLOQUEO);
            const std::string_view hour = mesa.text(M::HORA_BLOQUEO);
            captionLines[2] = showDate(until);
            captionLines[3] = showTime(hour, TimeForm::HoursMinutes);
            locks.push_back({std::string(until), std::string(hour), std::string(description)});
        }

        FloorButton b;
        b.code = code;
        b.caption = floorCaption(captionLines);

        if (amount || pool.count(code)) {
            b.back = colors::Yellow;
            map.areaInUse = true;
            if (order && order->text(PT::PRECUENTA_IMPRESA) == "S" && showPreBill) b.back = colors::Blue;
        }
        if (unpaid) {
            b.back = colors::Red;
            if (mayNotCollect) b.enabled = false;
        }
        if (timeLocked) b.back = colors::White;
        map.buttons.push_back(std::move(b));
    }
    for (const ReadResult& r : {waiters.result(), customers.result()}) failure.keep(r);
    if (failure.failed()) return FloorMap{.read = failure.result};
    return map;
}

} // namespace

} // namespace ludramek
