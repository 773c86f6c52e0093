// How a record is kept in a store's table, the same for every store: its
// bytes without their blank tail, then an eight-byte check of those bytes.
// A reader pads the bytes back to the record's length (Record::assign), so
// the bytes read are the bytes written; the check travels with the record
// through every whole-record copy (the Z close's moves, the data tool's
// copy, dump and load), and any damage to the stored bytes, the check's
// included, is found when the record is read.
//
//     std::string out;
//     encodeStoredRecord(record.bytes(), out);       // what the table keeps
//     if (auto bytes = decodeStoredRecord(out)) ...   // the record, or damaged
//
// Stores made before records carried their check seal every record once when
// they are opened (sealStoredRecord over the old stored bytes).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

inline constexpr size_t kStoredCheckBytes = 8;

// The last step of a 64-bit hash: every bit of `h` reaches every bit of
// the result.
std::uint64_t finalMix64(std::uint64_t h);
// The record's bytes without trailing blanks.
std::string_view withoutBlankTail(std::string_view bytes);
// The 64-bit check of `bytes` (8 bytes at a time; any change of one 8-byte
// word changes it for certain, any other change but for one chance in 2^64).
std::uint64_t recordCheck(std::string_view bytes);
// The stored form of a record's bytes into `out` (its buffer reused).
void encodeStoredRecord(std::string_view record, std::string& out);
// The record's bytes (without their blank tail) when the stored form's check
// matches them; nullopt when it does not: the record is damaged.
std::optional<std::string_view> decodeStoredRecord(std::string_view stored);
// The stored form of a record kept without a check (a store made before).
std::string sealStoredRecord(std::string_view unchecked);

} // namespace ludramek
