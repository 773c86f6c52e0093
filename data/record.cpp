#include "data/record.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace ludramek {

namespace {

bool isNumeric(FieldKind k) { return k == FieldKind::Unsigned || k == FieldKind::Signed; }

Decimal::Int pow10(int n) {
    Decimal::Int p = 1;
    for (int i = 0; i < n && i < 38; ++i) p *= 10;
    return p;
}

} // namespace

int Key::totalLength() const {
    int n = length;
    for (const auto& [off, len] : extraPieces) n += len;
    return n;
}

std::string Key::extract(std::string_view record) const {
    std::string out;
    extractInto(record, out);
    return out;
}

void Key::extractInto(std::string_view record, std::string& out) const {
    out.clear();
    out.reserve(size_t(totalLength()));
    auto piece = [&](int off, int len) {
        std::string_view part = off < int(record.size()) ? record.substr(size_t(off), size_t(len))
                                                         : std::string_view{};
        out.append(part);
        out.append(size_t(len) - part.size(), ' ');
    };
    piece(offset, length);
    for (const auto& [off, len] : extraPieces) piece(off, len);
}

const Field* FileDef::field(std::string_view name) const {
    for (const Field* f : fields)
        if (f && name == f->name) return f;
    return nullptr;
}

std::string withAccessKeysMasked(const FileDef& def, std::string_view bytes) {
    std::string out(bytes);
    for (const Field* f : def.fields) {
        if (!f || !f->accessKey) continue;
        const size_t from = std::min(size_t(f->offset), out.size());
        const size_t to = std::min(from + size_t(f->length), out.size());
        std::fill(out.begin() + std::ptrdiff_t(from), out.begin() + std::ptrdiff_t(to), '*');
    }
    return out;
}

Decimal readZoned(std::string_view bytes, int decimals, bool isSigned) {
    // Up to 18 digits fit 64 bits, which cost less to multiply.
    std::uint64_t head = 0;
    const size_t inHead = std::min<size_t>(bytes.size(), 18);
    for (size_t i = 0; i < inHead; ++i) head = head * 10 + (static_cast<unsigned char>(bytes[i]) & 0x0F);
    Decimal::Int units = Decimal::Int(head);
    for (unsigned char c : bytes.substr(inHead)) units = units * 10 + (c & 0x0F);
    bool negative = isSigned && !bytes.empty() && (static_cast<unsigned char>(bytes.back()) & 0xF0) == 0x50;
    return Decimal(negative ? -units : units, decimals);
}

namespace {

// A digit or a blank, by table.
constexpr auto kDigitOrBlank = [] {
    std::array<bool, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = true;
    t[size_t(' ')] = true;
    return t;
}();

bool digitOrBlank(char c) { return kDigitOrBlank[static_cast<unsigned char>(c)]; }

// The high bit of each of the eight bytes of `w` that is neither a digit nor
// a blank: in `notDigit` when the byte minus '0' is not below 10, in
// `notBlank` when it differs from ' ' (no carry crosses a byte in either).
std::uint64_t neitherDigitNorBlank(std::uint64_t w) {
    constexpr std::uint64_t kEach = 0x0101010101010101ULL, kHigh = 0x80 * kEach, kLow = 0x7F * kEach;
    const std::uint64_t x = w ^ ('0' * kEach), z = w ^ (' ' * kEach);
    const std::uint64_t notDigit = (((x & kLow) + 0x76 * kEach) | x) & kHigh;
    const std::uint64_t notBlank = (((z & kLow) + kLow) | z) & kHigh;
    return notDigit & notBlank;
}

// Whether the n bytes at p are all digits or blanks, eight at a time; bytes
// up to `end` may be read past them (and are not judged).
bool digitsOrBlanks(const char* p, size_t n, const char* end) {
    std::uint64_t w;
    for (; n >= 8; p += 8, n -= 8) {
        std::memcpy(&w, p, 8);
        if (neitherDigitNorBlank(w) != 0) return false;
    }
    if (n == 0) return true;
    if constexpr (std::endian::native == std::endian::little) {
        if (end - p >= 8) {
            std::memcpy(&w, p, 8);
            return (neitherDigitNorBlank(w) & ((std::uint64_t(1) << (8 * n)) - 1)) == 0;
        }
    }
    for (; n > 0; ++p, --n)
        if (!digitOrBlank(*p)) return false;
    return true;
}

// A numeric field's bytes: digits and blanks, the last of them perhaps with
// a sign zone (also in an unsigned field, whose value then keeps its
// digits), or low-values only: a field never written (records older than
// the field) counts as zero, while a NUL among digits is damage.
bool zoned(const char* p, size_t n, const char* end) {
    if (n == 0) return true;
    const unsigned char last = static_cast<unsigned char>(p[n - 1]);
    const unsigned char zone = last & 0xF0;
    const bool lastFits = digitOrBlank(char(last)) || ((last & 0x0F) <= 9 && (zone == 0x40 || zone == 0x50));
    if (lastFits && digitsOrBlanks(p, n - 1, end)) return true;
    return std::all_of(p, p + n, [](char c) { return c == '\0'; });
}

} // namespace

bool isZoned(std::string_view bytes, bool isSigned) {
    (void)isSigned;
    return zoned(bytes.data(), bytes.size(), bytes.data() + bytes.size());
}

// Fields past the end of `record` (a record kept without its blank tail)
// are blank.
const Field* damagedNumericField(const FileDef& def, std::string_view record) {
    const char* end = record.data() + record.size();
    for (const Field* f : def.fields) {
        if (!f || !isNumeric(f->kind) || size_t(f->offset) >= record.size()) continue;
        const size_t length = std::min(size_t(f->length), record.size() - size_t(f->offset));
        if (!zoned(record.data() + f->offset, length, end)) return f;
    }
    return nullptr;
}

void writeZoned(char* out, int width, int decimals, bool isSigned, const Decimal& v) {
    if (width <= 0) return;
    Decimal::Int units = v.unitsAt(decimals);
    bool negative = units < 0;
    if (negative) units = -units;
    if (width < 38) units %= pow10(width);
    if (units == 0) negative = false;
    int i = width - 1;
    // The digits that 64 bits hold are worked out in 64 bits: dividing a
    // 128-bit value costs far more.
    if (units <= Decimal::Int(UINT64_MAX))
        for (std::uint64_t u = std::uint64_t(units); i >= 0; --i, u /= 10) out[i] = char('0' + int(u % 10));
    for (; i >= 0; --i) {
        out[i] = char('0' + int(units % 10));
        units /= 10;
    }
    if (isSigned) out[width - 1] = char(out[width - 1] + (negative ? 0x20 : 0x10));
}

Record::Record(const FileDef& def) : def_(&def), bytes_(size_t(def.recordLength), ' ') { clear(); }

Record::Record(const FileDef& def, std::string bytes) : def_(&def), bytes_(std::move(bytes)) {
    bytes_.resize(size_t(def.recordLength), ' ');
}

void Record::assign(std::string_view bytes) {
    // A record area without a layout keeps the length it has.
    size_t length = def_ ? size_t(def_->recordLength) : bytes_.size();
    bytes_.assign(bytes.substr(0, length));
    bytes_.resize(length, ' ');
}

void Record::clear() {
    bytes_.assign(def_ ? size_t(def_->recordLength) : bytes_.size(), ' ');
    if (!def_) return;
    for (const Field* f : def_->fields) {
        if (!f) continue;
        if (isNumeric(f->kind))
            setNum(*f, Decimal());
        else if (f->kind == FieldKind::Binary)
            put(f->offset, std::string(size_t(f->length), '\0'));
    }
}

std::string_view Record::text(const Field& f) const { return at(f.offset, f.length); }

std::string_view Record::trimmed(const Field& f) const {
    std::string_view s = text(f);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

void Record::setText(const Field& f, std::string_view s) {
    std::string v(s.substr(0, size_t(f.length)));
    v.resize(size_t(f.length), ' ');
    put(f.offset, v);
}

Decimal Record::num(const Field& f) const {
    return readZoned(text(f), f.decimals, f.kind == FieldKind::Signed);
}

bool fitsField(const Field& f, const Decimal& v) {
    Decimal::Int units = v.unitsAt(f.decimals);
    if (units < 0) units = -units;
    return f.length >= 38 || units < pow10(f.length);
}

FieldOverflow::FieldOverflow(const Field& f)
    : std::range_error(std::string("Monto excede el tamaño del campo ") + f.name + "!"), field(f) {}

void Record::setNum(const Field& f, const Decimal& v) {
    if (f.offset < 0 || f.length <= 0 || f.offset + f.length > int(bytes_.size())) return;
    if (!fitsField(f, v)) throw FieldOverflow(f);
    writeZoned(bytes_.data() + f.offset, f.length, f.decimals, f.kind == FieldKind::Signed, v);
}

int Record::sw(const Field& f) const {
    std::string_view s = text(f);
    if (s.empty()) return 0;
    char c = s.back();
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string Record::key(int k) const {
    if (!def_ || k < 0 || k >= int(def_->keys.size())) return {};
    return def_->keys[size_t(k)].extract(bytes_);
}

std::string_view Record::at(int offset, int length) const {
    if (offset < 0 || length <= 0 || offset >= int(bytes_.size())) return {};
    return std::string_view(bytes_).substr(size_t(offset), size_t(length));
}

void Record::put(int offset, std::string_view s) {
    if (offset < 0 || offset >= int(bytes_.size())) return;
    size_t n = std::min(s.size(), bytes_.size() - size_t(offset));
    std::memcpy(bytes_.data() + offset, s.data(), n);
}

} // namespace ludramek
