/*
 * Moves records between JSON and the store. Loading goes from text to a parsed document, then row
 * by row through recordFromJson, which picks a setter by the field's kind; each setter checks the
 * value before it touches the record and returns a message when it refuses. The callers put the
 * field, the row and the file in front of that message on its way out. The load runs in one unit
 * of work that is committed after the last file, so a refusal anywhere leaves it uncommitted.
 * Dumping walks a file in key order and writes values in forms the loader accepts.
 */
#include "data/json_records.h"
#include "data/record_read.h"
#include "data/records_text.h"
#include "data/text1252.h"

#include <charconv>
#include <stdexcept>
#include <memory>

namespace ludramek {

namespace {

using nlohmann::json;

bool isNumeric(FieldKind k) { return k == FieldKind::Unsigned || k == FieldKind::Signed; }

// A value for a message: scalars as written, lists and objects by their kind
// (they may be nested arbitrarily deep).
std::string quoted(const json& v) {
    // Answered before dump(), which would walk the whole nested value to build a text that is cut
    // to 60 characters anyway.
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    std::string s = v.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

Decimal::Int pow10(int n) {
    Decimal::Int p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// A JSON value as an exact decimal, or a message.
std::optional<Decimal> toDecimal(const json& v, std::string& err) {
    if (v.is_number_integer()) {
        // The limit is eighteen nines, so the conversion to long long below cannot overflow. A
        // negative integer is not held as unsigned and already fits long long.
        if (v.is_number_unsigned() && v.get<unsigned long long>() > 999999999999999999ULL) {
            err = "too many digits in " + quoted(v) + " (write it as a string)";
            return std::nullopt;
        }
        return Decimal::integer(v.get<long long>());
    }
    if (v.is_number_float()) {
        // The shortest text that reads back as the same double is the text
        // that was written, as long as it had at most 15 significant digits.
        char buf[400];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.get<double>(), std::chars_format::fixed);
        if (ec != std::errc()) {
            err = "cannot read the number " + quoted(v);
            return std::nullopt;
        }
        // Counts digits from the first nonzero one, trailing zeros included: 0.00125 counts 3,
        // 12345678901234.567 counts 17 and is refused. Past 15 digits the double may no longer
        // give back what was written.
        std::string text(buf, end);
        int significant = 0;
        bool leading = true;
        for (char c : text) {
            if (c < '0' || c > '9') continue;
            if (leading && c == '0') continue;
            leading = false;
            ++significant;
        }
        if (significant > 15) {
            err = "too many digits in " + quoted(v) + " for a JSON number (write it as a string)";
            return std::nullopt;
        }
        if (auto d = Decimal::parse(text)) return d;
        err = "cannot read the number " + quoted(v);
        return std::nullopt;
    }
    if (v.is_string()) {
        if (auto d = Decimal::parse(v.get<std::string>())) return d;
        err = "expects a number, got " + quoted(v);
        return std::nullopt;
    }
    err = "expects a number, got " + quoted(v);
    return std::nullopt;
}

std::optional<std::string> setNumber(const Field& f, const json& v, Record& rec) {
    std::string err;
    auto d = toDecimal(v, err);
    if (!d) return err;
    // A negative zero passes, since its units are 0 and isNegative() is then false.
    if (f.kind == FieldKind::Unsigned && d->isNegative()) return "expects a number without sign, got " + quoted(v);
    // The integer part first: bringing a wide number to the field's decimals
    // could run past what a decimal holds.
    const int integerDigits = f.length - f.decimals;
    // With length 5 and 2 decimals the limit is 10^3: 999.99 is cut to 999 and passes, 1000 is
    // refused. The magnitude is compared, so a negative value meets the same limit.
    if (d->abs().truncated(0).units() >= pow10(integerDigits))
        return "does not fit in " + std::to_string(integerDigits) + " integer digits: " + quoted(v);
    // The comparison ignores scale, so extra zeros do no harm: for 2 decimals 16.500 equals its
    // cut 16.50 and passes, while 16.005 becomes 16.00 and is refused.
    if (d->truncated(f.decimals) != *d)
        return "has more than " + std::to_string(f.decimals) + " decimals: " + quoted(v);
    rec.setNum(f, *d);
    return std::nullopt;
}

std::optional<std::string> setText(const Field& f, const json& v, Record& rec) {
    if (!v.is_string()) return "expects text, got " + quoted(v);
    const std::string utf8 = v.get<std::string>();
    const std::string bytes = utf8ToCp1252(utf8);
    // Converting back shows whether anything was lost: a character without a place in Windows-1252
    // does not return as itself, and the text is refused rather than stored altered.
    if (cp1252ToUtf8(bytes) != utf8) return "has characters that a record cannot hold: " + quoted(v);
    for (unsigned char c : bytes)
        if (c < 0x20 || c == 0x7F) return "has a control character (code " + std::to_string(int(c)) + "): " + quoted(v);
    // Measured after the conversion, because the field's length is in record bytes: "JOSÉ" is five
    // bytes of UTF-8 but takes four here.
    if (bytes.size() > size_t(f.length))
        return "is longer than " + std::to_string(f.length) + " characters: " + quoted(v);
    rec.setText(f, bytes);
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> setBinary(const Field& f, const json& v, Record& rec) {
    if (!v.is_string()) return "expects hexadecimal text, got " + quoted(v);
    const std::string hex = v.get<std::string>();
    if (hex.size() % 2 || hex.size() > size_t(f.length) * 2)
        return "expects up to " + std::to_string(f.length * 2) + " hexadecimal digits in pairs, got " + quoted(v);
    // Starts as zero bytes for the whole field, so shorter text fills from the left: "0A" in a
    // two-byte field is stored as 0A 00.
    std::string bytes(size_t(f.length), '\0');
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return "expects hexadecimal digits, got " + quoted(v);
        bytes[i / 2] = char(hi * 16 + lo);
    }
    // Reached after every pair has proved valid, so a bad digit leaves the field as it was.
    rec.put(f.offset, bytes);
    return std::nullopt;
}

std::string toHex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned so that a byte from 0x80 up gives indexes from 0 to 15: 0xC9 gives 12 and
    // 9, "C9". A signed char would shift to a negative index.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// The fields that make up the primary key, or nullopt when the layout leaves
// some of its bytes without a field (its records could not be told apart).
std::optional<std::vector<const Field*>> primaryKeyFields(const FileDef& def) {
    const Key& key = def.keys.at(0);
    std::vector<std::pair<int, int>> pieces{{key.offset, key.length}};
    pieces.insert(pieces.end(), key.extraPieces.begin(), key.extraPieces.end());
    std::vector<const Field*> out;
    for (auto [offset, length] : pieces) {
        // Walks each piece from field to field: a piece at offset 0 of length 16 over two fields
        // of 8 bytes goes 0, 8, 16 and yields both. When fields overlap, the last one in the
        // layout that covers the byte is taken.
        for (int byte = offset; byte < offset + length;) {
            const Field* covering = nullptr;
            for (const Field* f : def.fields)
                if (f->offset <= byte && byte < f->offset + f->length) covering = f;
            // A field that runs past the end of the piece is refused as well, since it would bring
            // bytes that are not part of the key.
            if (!covering || covering->offset + covering->length > offset + length) return std::nullopt;
            out.push_back(covering);
            byte = covering->offset + covering->length;
        }
    }
    return out;
}

// A row names every field of its primary key (a key left to the defaults
// would be blanks and zeros nobody chose).
std::optional<std::string> checkPrimaryKey(const json& row, const std::vector<const Field*>& keyFields) {
    for (const Field* f : keyFields)
        if (!row.contains(f->name)) return std::string("field ") + f->name + ": missing, and it is part of the primary key";
    return std::nullopt;
}

} // namespace

// Fields absent from the row keep what `rec` already holds. The first refused value ends the work
// with the earlier fields already set, so a record that got a message must not be written.
std::optional<std::string> recordFromJson(const json& row, Record& rec) {
    if (!row.is_object()) return "expects an object of fields, got " + quoted(row);
    for (const auto& [name, value] : row.items()) {
        const Field* f = rec.def().field(name);
        if (!f) return "field " + name + ": no such field in " + rec.def().name;
        std::optional<std::string> err;
        if (isNumeric(f->kind))
            err = setNumber(*f, value, rec);
        else if (f->kind == FieldKind::Binary)
            err = setBinary(*f, value, rec);
        else
            err = setText(*f, value, rec);
        if (err) return "field " + name + ": " + *err;
    }
    return std::nullopt;
}

nlohmann::ordered_json recordToJson(const Record& rec) {
    nlohmann::ordered_json row = nlohmann::ordered_json::object();
    for (const Field* f : rec.def().fields) {
        if (!f) continue;
        if (isNumeric(f->kind)) {
            const Decimal d = rec.num(*f);
            // Eighteen digits is what toDecimal accepts as a JSON integer, so such a number loads
            // back. Wider fields and those with decimals go out as strings, which keep every
            // digit: "16.00" and not 16.0.
            if (f->decimals == 0 && f->length <= 18)
                row[f->name] = d.toInt();
            else
                row[f->name] = d.toString();
        } else if (f->kind == FieldKind::Binary) {
            row[f->name] = toHex(rec.text(*f));
        } else {
            row[f->name] = cp1252ToUtf8(rec.trimmed(*f));
        }
    }
    return row;
}

std::optional<std::string> loadRecordsJson(Store& store, const json& doc) {
    if (!doc.is_object()) return std::string("expects an object of record files: {\"MESAS\": [ ... ], ...}");
    // Begun before the first file is looked at and committed at the very end. Each return in
    // between destroys it uncommitted, which undoes the files created as well as the rows written.
    auto work = store.begin();
    // A json object keeps its names sorted, so files load in name order and not in the order of
    // the text; that decides which of several errors is reported.
    for (const auto& [fileName, rows] : doc.items()) {
        const FileDef* def = findFileDef(fileName);
        if (!def) return "unknown record file " + fileName;
        if (!rows.is_array()) return fileName + ": expects a list of records";
        // Asked before the file is created or opened, since it depends on the layout alone.
        const auto keyFields = primaryKeyFields(*def);
        if (!keyFields) return fileName + ": its layout does not name the fields of its primary key";
        if (!store.exists(def->name) && !store.create(*def)) return fileName + ": cannot create the file";
        auto file = store.connect(*def);
        file->open(OpenMode::InputOutput);
        if (!file->ok()) return fileName + ": cannot open the file (status " + file->status() + ")";
        int rowNumber = 0;
        for (const json& row : rows) {
            ++rowNumber;
            const std::string where = fileName + ", row " + std::to_string(rowNumber);
            Record rec(*def);
            if (auto err = recordFromJson(row, rec)) return where + ", " + *err;
            if (auto err = checkPrimaryKey(row, *keyFields)) return where + ", " + *err;
            file->write(rec);
            // Told apart from other write failures so the message can show the key. Rows already
            // in the store count too: loading the same document twice stops here.
            if (file->status() == fs_status::DUPLICATE_KEY)
                return where + ": duplicate key \"" + cp1252ToUtf8(trimRight(rec.key(0))) + "\"";
            if (!file->ok()) return where + ": cannot write the record (status " + file->status() + ")";
        }
        file->close();
    }
    if (!work->commit()) return std::string("the records could not be saved (the database failed)");
    return std::nullopt;
}

std::optional<std::string> loadRecordsJsonText(Store& store, const std::string& text) {
    json doc;
    // The text is checked first, so what is refused as text never begins a unit of work.
    if (auto err = readRecordsText(text, doc)) return err;
    return loadRecordsJson(store, doc);
}

nlohmann::ordered_json dumpRecordsJson(Store& store, const FileDef& def) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    auto file = store.connect(def);
    file->open(OpenMode::Input);
    if (file->ok()) {
        Record rec(def);
        for (file->readNext(rec); file->ok(); file->readNext(rec)) rows.push_back(recordToJson(rec));
    }
    // The loop ends on a read error as well as at the end of the file, and a failed open skips it.
    // A missing file is taken as empty; any other failure throws, so that a list cut short is not
    // returned as the whole file.
    if (!file->atEnd()) {
        const ReadResult r = readResultOf(*file).missingAsEmpty();
        if (r.failed()) throw std::runtime_error(r.problem());
    }
    file->close();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out[def.name] = std::move(rows);
    return out;
}

} // namespace ludramek
