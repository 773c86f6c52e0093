// Filling in a record's key before a keyed read or start: the inverse of
// Key::extract.
#pragma once
#include "data/record.h"
#include <string_view>

namespace ludramek {

// Places `bytes` (the record's own encoding), padded with blanks or cut to
// the key's length, in the pieces of key `k` of `rec`, one after another.
void placeKey(Record& rec, const Key& k, std::string_view bytes);

} // namespace ludramek
