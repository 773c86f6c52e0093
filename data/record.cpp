#include "data/record.h"

#include <algorithm>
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
    Decimal::Int units = 0;
    for (unsigned char c : bytes) units = units * 10 + (c & 0x0F);
    bool negative = isSigned && !bytes.empty() && (static_cast<unsigned char>(bytes.back()) & 0xF0) == 0x50;
    return Decimal(negative ? -units : units, decimals);
}

bool isZoned(std::string_view bytes, bool isSigned) {
    // A field of low-values was never written (records older than the
    // field): it counts as zero. A NUL among digits is damage.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; })) return true;
    auto digitOrBlank = [](unsigned char c) { return (c >= '0' && c <= '9') || c == ' '; };
    // The last byte may carry a sign zone, also in an unsigned field (whose
    // value then keeps its digits).
    (void)isSigned;
    const size_t plain = !bytes.empty() ? bytes.size() - 1 : 0;
    for (size_t i = 0; i < plain; ++i)
        if (!digitOrBlank(static_cast<unsigned char>(bytes[i]))) return false;
    if (plain == bytes.size()) return true;
    const unsigned char last = static_cast<unsigned char>(bytes.back());
    const unsigned char digit = last & 0x0F;
    const unsigned char zone = last & 0xF0;
    return digitOrBlank(last) || (digit <= 9 && (zone == 0x40 || zone == 0x50));
}

const Field* damagedNumericField(const FileDef& def, std::string_view record) {
    for (const Field* f : def.fields) {
        if (!f || !isNumeric(f->kind)) continue;
        const std::string_view bytes = f->offset < int(record.size()) ? record.substr(size_t(f->offset), size_t(f->length))
                                                                       : std::string_view{};
        if (!isZoned(bytes, f->kind == FieldKind::Signed)) return f;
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
    for (int i = width - 1; i >= 0; --i) {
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
