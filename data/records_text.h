// Reads the text of a records document ({"FILE": [{"FIELD": value, ...}]})
// into JSON, refusing what the JSON model would hide or could not hold:
//   - a name given twice in one object (the model would keep the last):
//     a record file listed twice, a field given twice in a row;
//   - values nested deeper than kMaxRecordsDepth lists and objects (a record
//     needs three: the document, a file's list, a row);
//   - a number out of a double's range (1e400);
//   - a NUL byte (the parser would take it for the end of the text and drop
//     what follows).
// Messages name the file, the row (from 1) and the field where the text went
// wrong, as far as it got, and the line and column.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace ludramek {

inline constexpr int kMaxRecordsDepth = 8;

// Fills `doc` and returns nullopt, or returns the message (doc undefined).
std::optional<std::string> readRecordsText(std::string_view text, nlohmann::json& doc);

} // namespace ludramek
