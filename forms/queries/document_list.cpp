/*
 * Lists the documents of one cash box in a single forward scan of a header file. The typed filters
 * are first turned into keys in the records' own form, then the scan tests each header against
 * those keys and builds a row from the ones that pass. Payment kinds, hour and currency amounts
 * are filled in only for documents with a payment total. The serial helpers are a pair: one blanks
 * the leading zeros for the list, the other restores them to rebuild a document number.
 */
#include "forms/queries/document_list.h"
#include "data/layouts/facturas_t.h"
#include "data/clock.h"
#include "data/text1252.h"
#include "forms/queries/document_files.h"
#include <algorithm>
#include <cctype>

namespace ludramek {

namespace FT = layout::FACTURAS_T;

namespace {

struct KindMark {
    int kind;
    size_t place;
    const char* mark;
};
// Kinds 6, 7 and 8 share place 15, so the last entry written there wins. The other marks are three
// characters wide with their slash and never overlap.
constexpr KindMark kMarks[] = {
    {1, 0, "EF/"}, {2, 3, "CH/"}, {3, 6, "TD/"}, {4, 9, "TC/"}, {5, 12, "BA/"},
    {6, 15, "OT"}, {7, 15, "D1"}, {8, 15, "D2"},
};

// An empty text is not a number here, which keeps it away from std::stoi. The cast is needed
// because std::isdigit is undefined for negative char values.
bool allDigits(std::string_view s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return !s.empty();
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// YYYYMMDD of a DD/MM/YYYY text; nullopt when it is not a real date.
std::optional<std::string> filterDate(std::string_view t) {
    // The length is tested first so that the indexing and the substr calls stay in range.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    const std::string_view d = t.substr(0, 2), m = t.substr(3, 2), y = t.substr(6, 4);
    if (!allDigits(d) || !allDigits(m) || !allDigits(y)) return std::nullopt;
    const int day = std::stoi(std::string(d)), month = std::stoi(std::string(m)), year = std::stoi(std::string(y));
    // February gets 29 days here, and the leap year test below takes the 29th back: 29/02/2026
    // fails because 2026 is not divisible by 4.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
    if (month == 2 && day == 29 && !(year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) return std::nullopt;
    return std::string(y) + std::string(m) + std::string(d);
}

// The filters in the form the records hold them; `none` when a typed value
// can match no document.
struct Keys {
    std::optional<std::string> fecha, mesa;
    std::optional<int> mesonero;
    bool none = false;
};

Keys keysOf(const DocumentFilter& f) {
    Keys k;
    if (!blank(f.fecha)) {
        k.fecha = filterDate(f.fecha);
        if (!k.fecha) k.none = true;
    }
    if (!blank(f.mesa)) {
        // Text past the twentieth character may only be blanks. The key is padded to 20 because it
        // is compared with the whole record field.
        if (f.mesa.size() > 20 && !blank(std::string_view(f.mesa).substr(20))) k.none = true;
        k.mesa = padRight(std::string_view(f.mesa).substr(0, std::min<size_t>(20, f.mesa.size())), 20);
    }
    if (!blank(f.mesonero)) {
        const std::string w(trimRight(f.mesonero));
        // A leading blank fails as well, since " 5" is not all digits. The limit of three digits
        // also keeps std::stoi in range.
        if (w.size() > 3 || !allDigits(w)) k.none = true;
        else k.mesonero = std::stoi(w);
    }
    return k;
}

bool passes(const Record& h, const Keys& k) {
    if (k.fecha && h.text(FT::FECHA) != *k.fecha) return false;
    if (k.mesa && h.text(FT::MESA) != *k.mesa) return false;
    // Testing for digits first keeps a blank waiter in the record from matching a typed 0.
    if (k.mesonero && (!allDigits(h.text(FT::MESONERO)) || h.num(FT::MESONERO).toInt() != *k.mesonero)) return false;
    return true;
}

} // namespace

std::string paymentKinds(const Record& header) {
    std::string out(17, ' ');
    for (int i = 0; i < layout::kPaymentEntries; ++i) {
        // An entry without an amount shows no mark, whatever kind it carries.
        if (header.num(FT::PAGO.MONTO[size_t(i)]).isZero()) continue;
        const int kind = int(header.num(FT::PAGO.TIPO[size_t(i)]).toInt());
        for (const KindMark& m : kMarks)
            if (m.kind == kind) out.replace(m.place, std::char_traits<char>::length(m.mark), m.mark);
    }
    return out;
}

// A serial of eight zeros becomes eight blanks, which serialOfCell turns back into zeros.
std::string serialCell(std::string_view serial) {
    std::string out(serial);
    for (char& ch : out) {
        if (ch != '0') break;
        ch = ' ';
    }
    return out;
}

std::string serialOfCell(std::string_view cell) {
    // A short cell is filled on the left, so "12" becomes "00000012".
    std::string out = std::string(cell.size() < 8 ? 8 - cell.size() : 0, '0') + std::string(cell);
    std::replace(out.begin(), out.end(), ' ', '0');
    return out;
}

Decimal shownCurrencyAmount(const Decimal& amount, const Conversion& conversion, int integerDigits) {
    return convertedAmount(amount, conversion).abs().fitted(integerDigits, 2);
}

ReadResult listDocuments(Store& store, const DocumentFiles& files, std::string_view caja, const DocumentFilter& filter,
                         const Decimal& adjustment, std::vector<DocumentRow>& rows) {
    rows.clear();
    const Keys keys = keysOf(filter);
    // A filter that can match nothing gives a successful empty list without reading the file.
    if (keys.none) return {};
    const std::string_view amountMask = files.history ? "ZZZ.ZZZ.ZZ9,99" : "ZZZ.ZZZ.ZZZ.ZZ9,99";
    Record from(files.header);
    from.setText(FT::DOCUMENTO, std::string(caja) + "00000000");
    return forEach(store, from, 0, StartCond::NotLess, [&](const Record& h) {
        // Returning false ends the scan at the next cash box; a document the filters reject
        // returns true so that the scan goes on. `caja` must have exactly two characters to match.
        if (h.text(FT::DOCUMENTO).substr(0, 2) != caja) return false;
        if (!passes(h, keys)) return true;
        const std::string fecha(h.text(FT::FECHA));
        DocumentRow row = {
            serialCell(h.text(FT::DOCUMENTO).substr(2)),
            showDate(fecha),
            cp1252ToUtf8(trimRight(h.text(FT::MESA))),
            h.num(FT::MESONERO).toInt() > 0 ? std::to_string(h.num(FT::MESONERO).toInt()) : "",
            amountCell(h.num(FT::TOTAL), amountMask),
            std::string(h.text(FT::ESTADO)),
            cp1252ToUtf8(trimRight(h.text(FT::NUMERO_FISCAL))),
            "", "", "", ""};
        if (!h.num(FT::TOTAL_PAGOS).isZero()) {
            row[7] = paymentKinds(h);
            row[8] = showTime(h.text(FT::HORA), TimeForm::HoursMinutes);
            const Decimal f1 = h.num(FT::FACTOR_CAMBIO_1), f2 = h.num(FT::FACTOR_CAMBIO_2);
            for (int i = 0; i < layout::kPaymentEntries; ++i) {
                const Decimal paid = h.num(FT::PAGO.MONTO[size_t(i)]);
                if (paid.isZero()) continue;
                const int kind = int(h.num(FT::PAGO.TIPO[size_t(i)]).toInt());
                std::optional<Decimal> d;
                if (kind == 7)
                    d = shownCurrencyAmount(paid, {.divisor = f1, .adjustment = adjustment}, files.history ? 9 : 11);
                if (kind == 8) d = shownCurrencyAmount(paid, {.divisor = f1, .factor = f2});
                // Counting from 0, kind 7 goes to cell 9 and kind 8 to cell 10.
                if (d) row[size_t(kind + 2)] = amountCell(*d, "ZZZ.ZZZ.ZZ9,99");
            }
        }
        rows.push_back(std::move(row));
        return true;
    });
}

} // namespace ludramek
