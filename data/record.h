// Fixed-length records and their layouts. Every record file is declared once
// (data/layouts/*.h): its name, length, keys and named fields. Bytes outside
// the declared fields (the reserve) are kept exactly as read.
#pragma once
#include "decimal.h"
#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ludramek {

enum class FieldKind {
    Text,      // characters, blank padded
    Unsigned,  // zoned digits, one per byte, implied decimals
    Signed,    // zoned digits, sign in the zone of the last digit
    Binary,    // raw bytes with no text meaning (kept, shown as hex by the tools)
};

struct Field {
    const char* name;   // "CODIGO", "PARA-LLEVAR": the name after the file's
    int offset;         // from 0
    int length;         // bytes
    FieldKind kind = FieldKind::Text;
    int decimals = 0;   // implied decimals of a numeric field
    // Holds an access key (a user's or a waiter's): shown only masked, in
    // transcripts and messages alike.
    bool accessKey = false;
};

struct Key {
    int offset;
    int length;
    bool duplicates = false;  // alternates allow duplicates; the primary never does
    // A key may join several pieces of the record (offset+length pairs); the
    // common case is one piece.
    std::vector<std::pair<int, int>> extraPieces = {};
    int totalLength() const;
    std::string extract(std::string_view record) const;
    void extractInto(std::string_view record, std::string& out) const;   // reuses out's buffer
};

struct FileDef {
    std::string name;          // "MESAS", "PEDIDOS-R"
    int recordLength = 0;
    std::vector<Key> keys;     // keys[0] is the primary key
    // The record's fields; no two share a byte. The data tool dumps and loads
    // a record by these.
    std::vector<const Field*> fields;
    // Names that lie over bytes the fields already name: a whole table whose
    // entries are fields of their own ("PAGOS" over its ten payment entries), a
    // second name for the same bytes. Code uses them like any field; they are
    // neither dumped nor loaded, the fields under them carry the bytes.
    std::vector<const Field*> overlays = {};
    // Filtered walks the store answers through an index of its own: a walk
    // along key `key` that hands out only the records whose field `field`
    // holds a given value (RecordFile::startWithin with a Having over the
    // whole field) then reads only those, however many others its range
    // holds. Declare one where a screen looks for a few records among many
    // (the unpaid documents among the day's invoices); any other filtered
    // walk is answered as well, by the database reading the range itself.
    struct Lookup {
        int key = 0;
        const Field* field = nullptr;
    };
    std::vector<Lookup> lookups = {};
    // The file's records are locks a workstation keeps across the waits of
    // its steps (a table's, a kitchen printer's). On a server a hold is a
    // session's: one the server ended while its workstation goes on (an
    // administrator ending the workstation's lock sessions) is still refused
    // to every other workstation while the holder's own data session stands
    // there, and the holder takes it back. A workstation is gone for the
    // others once none of its sessions stands (pg_record_holds.h).
    bool locksLiveWithWorkstation = false;
    // Line-sequential files and work files are declared the same way.

    const Field* field(std::string_view name) const;  // nullptr when unknown
};

// The record's bytes with every access-key field's bytes replaced by '*'.
std::string withAccessKeysMasked(const FileDef& def, std::string_view bytes);

namespace detail {
template <std::size_t N>
struct EntryBaseName {
    char text[N];
    static constexpr std::size_t size = N;  // with the terminating NUL
    constexpr EntryBaseName(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
    }
};

// "<BASE>-1" ... "<BASE>-<Count>", in static storage for the fields' names.
template <EntryBaseName Base, int Count>
struct EntryNames {
    static_assert(Count >= 1 && Count <= 99);
    static constexpr auto names = [] {
        std::array<std::array<char, Base.size + 3>, Count> out{};
        for (int i = 0; i < Count; ++i) {
            std::size_t n = 0;
            for (; n + 1 < Base.size; ++n) out[i][n] = Base.text[n];
            out[i][n++] = '-';
            const int number = i + 1;
            if (number >= 10) out[i][n++] = char('0' + number / 10);
            out[i][n++] = char('0' + number % 10);
        }
        return out;
    }();
};
} // namespace detail

// A field repeated in the record (the twenty items of a recipe, the nine
// document counters): entry i, from 1, lies at offset + stride * (i - 1) and
// is named "<NAME>-i" ("RECETA-INSUMO-3"); entry i is element i - 1. The
// stride is the entry's length unless given.
template <detail::EntryBaseName Name, int Count>
constexpr std::array<Field, Count> repeatedField(int offset, int length, FieldKind kind = FieldKind::Text,
                                                 int decimals = 0, int stride = 0) {
    std::array<Field, Count> out{};
    for (int i = 0; i < Count; ++i)
        out[i] = Field{detail::EntryNames<Name, Count>::names[i].data(), offset + (stride ? stride : length) * i,
                       length, kind, decimals};
    return out;
}

// The field list of a FileDef from fields, repeated fields and groups of
// fields that list themselves (`appendTo`), in record order.
namespace detail {
inline void appendFields(std::vector<const Field*>& out, const Field& f) { out.push_back(&f); }
template <std::size_t N>
void appendFields(std::vector<const Field*>& out, const std::array<Field, N>& entries) {
    for (const Field& f : entries) out.push_back(&f);
}
template <class Group>
    requires requires(const Group& g, std::vector<const Field*>& v) { g.appendTo(v); }
void appendFields(std::vector<const Field*>& out, const Group& group) {
    group.appendTo(out);
}
} // namespace detail

template <class... Parts>
std::vector<const Field*> fieldList(const Parts&... parts) {
    std::vector<const Field*> out;
    (detail::appendFields(out, parts), ...);
    return out;
}

// Zoned decimal helpers over raw bytes.
// Reads digits: for each byte its low four bits count as the digit (blanks read
// as 0); a signed field's last byte carries the
// sign in its zone (digit + 0x10 positive, + 0x20 negative; a plain digit is
// positive).
Decimal readZoned(std::string_view bytes, int decimals, bool isSigned);
// True when `bytes` hold only digits and blanks, and for a signed field a
// sign in the zone of the last digit, or are all low-values (a field never
// written): anything else in a numeric field is damage, never a value.
bool isZoned(std::string_view bytes, bool isSigned);
// The first numeric field of `def` whose bytes in `record` are not zoned
// digits (nullptr when every one is).
const Field* damagedNumericField(const FileDef& def, std::string_view record);
// Writes `v` into `out` (its size is the field width): excess integer digits
// are dropped, excess decimals truncated. Record::setNum refuses what does
// not fit instead.
void writeZoned(char* out, int width, int decimals, bool isSigned, const Decimal& v);

// True when `v` fits numeric field `f`: its digits up to the field's
// decimals within the field's width (decimals past the field's are cut,
// never refused; an unsigned field keeps the magnitude).
bool fitsField(const Field& f, const Decimal& v);

// A value that does not fit its field, refused by Record::setNum. what() is
// "Monto excede el tamaño del campo <NAME>!".
class FieldOverflow : public std::range_error {
public:
    explicit FieldOverflow(const Field& f);
    const Field& field;
};

// A record area: the bytes of one record of a declared file.
class Record {
public:
    Record() = default;
    explicit Record(const FileDef& def);           // blanks, numeric fields zero
    Record(const FileDef& def, std::string bytes); // adopts bytes (resized to the length)

    const FileDef& def() const { return *def_; }
    std::string_view bytes() const { return bytes_; }
    std::string& raw() { return bytes_; }          // whole record, fixed length
    void assign(std::string_view bytes);           // copy, padded/cut to the length
    void clear();                                  // blanks, numeric fields zero

    // Text of a field, all its bytes.
    std::string_view text(const Field& f) const;
    // Text without trailing blanks.
    std::string_view trimmed(const Field& f) const;
    // Sets a field's text: cut or padded with blanks to its width.
    void setText(const Field& f, std::string_view s);
    // Numeric value of a field (any kind: Text fields read as zoned digits).
    Decimal num(const Field& f) const;
    // Sets a numeric field (decimals past the field's cut). A value that does
    // not fit (fitsField) is refused, never cut: the field stays as it was
    // and FieldOverflow is thrown, so no unit of work commits it. A step that
    // stores amounts that may grow (sums, conversions) asks fitsField first
    // and tells the user.
    void setNum(const Field& f, const Decimal& v);
    void setNum(const Field& f, long long integer) { setNum(f, Decimal::integer(integer)); }
    // One-digit switch: the digit's value; a blank (or any non-digit) counts as 0.
    int sw(const Field& f) const;
    // The key bytes of key number `k` (0 = primary).
    std::string key(int k = 0) const;
    // Copies bytes at any offset (for the few places that address raw positions).
    std::string_view at(int offset, int length) const;
    void put(int offset, std::string_view s);

private:
    const FileDef* def_ = nullptr;
    std::string bytes_;
};

} // namespace ludramek
