#include "forms/tables/floor_map.h"
#include "app/session.h"
#include "data/clock.h"
#include "data/layouts/cajas.h"
#include "data/layouts/clientes.h"
#include "data/layouts/empresas.h"
#include "data/layouts/facturas_t.h"
#include "data/layouts/mesas.h"
#include "data/layouts/mesoneros.h"
#include "data/layouts/pedidos_r.h"
#include "data/layouts/pedidos_t.h"
#include "data/layouts/usuarios.h"
#include "data/store.h"
#include "data/text1252.h"
#include "forms/tables/table_cursor.h"
#include <map>

namespace ludramek {

namespace M = layout::MESAS;
namespace PT = layout::PEDIDOS_T;
namespace PR = layout::PEDIDOS_R;
namespace FT = layout::FACTURAS_T;
namespace MS = layout::MESONEROS;
namespace CL = layout::CLIENTES;
namespace E = layout::EMPRESAS;
namespace C = layout::CAJAS;
namespace U = layout::USUARIOS;

namespace {

constexpr int kTableDateKey = 3;        // FACTURAS-T: table code + date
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
// waiter serves many tables).
class NameReader {
public:
    NameReader(Store& store, const FileDef& def, const Field& key, const Field& name)
        : file_(store.connect(def)), key_(key), name_(name) {
        file_->open(OpenMode::Input);
    }
    ~NameReader() { file_->close(); }
    const std::string& nameOf(std::string_view code) {
        auto [it, fresh] = names_.try_emplace(std::string(code));
        if (fresh) {
            Record r(file_->def());
            r.setText(key_, code);
            file_->read(r);
            if (file_->ok()) it->second = std::string(r.text(name_));
        }
        return it->second;
    }
private:
    std::unique_ptr<RecordFile> file_;
    const Field& key_;
    const Field& name_;
    std::map<std::string, std::string> names_;
};

bool isPoolLine(const Record& line) {
    return line.text(PR::DESCRIPCION).substr(0, kPoolLine.size()) == kPoolLine;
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

bool poolTableInUse(Store& store, std::string_view tableCode) {
    auto lines = store.connect(PR::def);
    lines->open(OpenMode::Input);
    bool inUse = false;
    TableRangeCursor cursor(*lines, 0, PR::MESA);
    cursor.forEach(tableCode20(tableCode), [&](const Record& line) {
        inUse = isPoolLine(line);
        return !inUse;
    });
    lines->close();
    return inUse;
}

FloorMap readFloorMap(Store& store, Session& s, const Clock& clock, std::string_view areaCode) {
    FloorMap map;
    if (areaCode.size() != 1) return map;   // a button without an area shows no table

    const bool lockInUse = s.regEmpPar.sw(E::BLOQUEO_MESAS) == 1;
    // The company's switch at this offset shows the waiter's first word.
    const bool showWaiter = s.regEmpPar.sw(E::MONTO_EN_MESA) == 1;
    const bool showCustomer = s.regEmpPar.sw(E::CLIENTE_EN_MESA) == 1;
    const bool showPreBill = s.reg07Par.sw(C::MAPA_PRECUENTA) == 1;
    const bool mayNotCollect = s.regUsrPar.sw(U::NO_COBRA_MESAS) == 1;
    const std::string assigned(s.regUsrPar.text(U::MESA_ASIGNADA));
    const bool onlyAssigned = s.regUsrPar.sw(U::SOLO_MESA_ASIGNADA) == 1 &&
                              assigned != padRight("0000", 20);

    auto mesas = store.connect(M::def);
    auto orders = store.connect(PT::def);
    auto invoices = store.connect(FT::def);
    auto lines = store.connect(PR::def);
    mesas->open(OpenMode::Input);
    orders->open(OpenMode::Input);
    invoices->open(OpenMode::Input);
    lines->open(OpenMode::Input);
    NameReader waiters(store, MS::def, MS::CODIGO, MS::NOMBRE);
    NameReader customers(store, CL::def, CL::RIF, CL::NOMBRE);
    TableRangeCursor unpaidCursor(*invoices, kTableDateKey, FT::MESA);
    TableRangeCursor lineCursor(*lines, 0, PR::MESA);

    // A seat sub-table in use marks its table's button: the button filled
    // last, when it holds the seat's own table.
    auto markSeat = [&map](std::string_view seatCode) {
        if (map.buttons.empty() || !seatOf(seatCode, map.buttons.back().code)) return;
        FloorButton& b = map.buttons.back();
        b.seatsInUse = true;
        b.back = colors::Magenta;
        b.enabled = true;
    };

    Record mesa(M::def);
    mesa.setText(M::CODIGO, std::string(20, '0'));
    mesas->start(mesa, 0, StartCond::NotLess);
    while (mesas->ok() && int(map.buttons.size()) < FloorMap::kButtons) {
        mesas->readNext(mesa);
        if (!mesas->ok()) break;
        if (mesa.text(M::AMBIENTE) != areaCode || mesa.sw(M::ESTADO) == 1) continue;
        const std::string code(mesa.text(M::CODIGO));
        const bool seat = isSeatTable(code);

        bool unpaid = false;
        unpaidCursor.forEach(code, [&](const Record& doc) {
            unpaid = doc.text(FT::ESTADO) == " ";
            return !unpaid;
        });
        if (unpaid) {
            map.areaInUse = true;
            if (seat) markSeat(code);
        }

        Record order(PT::def);
        order.setText(PT::MESA, code);
        orders->read(order);
        const bool hasOrder = orders->ok();
        const bool amount = hasOrder && !order.num(PT::TOTAL).isZero();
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
            captionLines[2] = firstWord(waiters.nameOf(order.text(PT::MESONERO)));
        if (amount && showCustomer) {
            const std::string& customer = customers.nameOf(order.text(PT::RIF_CLIENTE));
            if (!trimRight(customer).empty()) captionLines[3] = firstWord(customer);
        }
        const bool timeLocked = lockInUse && mesa.sw(M::BLOQUEADA) == 1;
        if (timeLocked) {
            const std::string_view until = mesa.text(M::FECHA_BLOQUEO);
            const std::string_view hour = mesa.text(M::HORA_BLOQUEO);
            captionLines[2] = showDate(until);
            captionLines[3] = std::string(hour.substr(0, 2)) + ":" + std::string(hour.substr(2, 2));
            s.fechaSistema = clock.dateYYYYMMDD();
            s.tiempoSistema = clock.timeHHMMSSCC();
            const bool expired = s.fechaSistema.view() > until ||
                                 (s.fechaSistema.view() == until && s.tiempoSistema.view() > hour);
            if (expired)
                map.expiredLocks.push_back("Tiempo Vencido de: " +
                                           cp1252ToUtf8(trimRight(description.substr(0, 20))));
        }

        FloorButton b;
        b.code = code;
        b.caption = floorCaption(captionLines);

        bool pool = false;
        lineCursor.forEach(code, [&](const Record& line) {
            pool = isPoolLine(line);
            return !pool;
        });
        if (amount || pool) {
            b.back = colors::Yellow;
            map.areaInUse = true;
            if (hasOrder && order.text(PT::PRECUENTA_IMPRESA) == "S" && showPreBill) b.back = colors::Blue;
        }
        if (unpaid) {
            b.back = colors::Red;
            if (mayNotCollect) b.enabled = false;
        }
        if (timeLocked) b.back = colors::White;
        map.buttons.push_back(std::move(b));
    }
    mesas->close();
    orders->close();
    invoices->close();
    lines->close();
    return map;
}

} // namespace ludramek
