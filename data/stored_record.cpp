/*
 * Turns a record into the bytes a table keeps and back. Encoding cuts the trailing blanks, hashes
 * what is left together with its length, and appends the hash; decoding hashes the same bytes
 * again and returns them only when both values agree. A change to the hash or to the trimming
 * therefore makes records already stored fail their check.
 */
#include "data/stored_record.h"

#include <cstring>

namespace ludramek {

namespace {

// Both multipliers must stay odd: only multiplying by an odd number can be undone modulo 2^64, and
// mixWord relies on that to be one-to-one.
constexpr std::uint64_t kMultiplier1 = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMultiplier2 = 0xC2B2AE3D27D4EB4FULL;

// `n` must be 1 to 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, int n) { return (v << n) | (v >> (64 - n)); }

// One word into the running state: a bijection of the word for a given
// state and of the state for a given word, so a change of one word always
// reaches the end.
std::uint64_t mixWord(std::uint64_t h, std::uint64_t word) {
    return rotl(h ^ (word * kMultiplier1), 29) * kMultiplier2 + kMultiplier1;
}

void putLittleEndian(std::uint64_t v, char* out) {
    for (int i = 0; i < 8; ++i) out[i] = char((v >> (8 * i)) & 0xFF);
}

std::uint64_t getLittleEndian(const char* in) {
    std::uint64_t v = 0;
    // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
    // would overwrite the higher bytes.
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

} // namespace

std::uint64_t finalMix64(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

std::string_view withoutBlankTail(std::string_view bytes) {
    constexpr std::uint64_t kEightBlanks = 0x2020202020202020ULL;
    size_t end = bytes.size();
    // For "A" and 17 blanks, two steps take the end from 18 to 2, and the byte loop takes it to 1.
    for (std::uint64_t word; end >= 8; end -= 8) {   // the tail eight bytes at a time
        std::memcpy(&word, bytes.data() + end - 8, 8);
        if (word != kEightBlanks) break;
    }
    while (end > 0 && bytes[end - 1] == ' ') --end;
    return bytes.substr(0, end);
}

std::uint64_t recordCheck(std::string_view bytes) {
    // The length goes in because the last word is filled up with zeros: "AB" and "AB" with a NUL
    // after it would otherwise hash alike.
    std::uint64_t h = kMultiplier2 ^ bytes.size();
    size_t i = 0;
    for (std::uint64_t word; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        h = mixWord(h, word);
    }
    if (i < bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, bytes.size() - i);
        h = mixWord(h, word);
    }
    return finalMix64(h);
}

// `record` must not point into `out`, which is resized before the bytes are copied.
void encodeStoredRecord(std::string_view record, std::string& out) {
    const std::string_view kept = withoutBlankTail(record);
    out.resize(kept.size() + kStoredCheckBytes);
    std::memcpy(out.data(), kept.data(), kept.size());
    putLittleEndian(recordCheck(kept), out.data() + kept.size());
}

// The result points into `stored` and lives no longer than it. A record of blanks gives an empty
// view, which is not the same as nullopt.
std::optional<std::string_view> decodeStoredRecord(std::string_view stored) {
    if (stored.size() < kStoredCheckBytes) return std::nullopt;
    const std::string_view kept = stored.substr(0, stored.size() - kStoredCheckBytes);
    if (getLittleEndian(stored.data() + kept.size()) != recordCheck(kept)) return std::nullopt;
    return kept;
}

std::string sealStoredRecord(std::string_view unchecked) {
    std::string out;
    encodeStoredRecord(unchecked, out);
    return out;
}

} // namespace ludramek
