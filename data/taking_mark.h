// A mark written into a lock record at each taking of its hold (a table's
// lock, a kitchen printer's send lock): a workstation whose hold lapsed
// (the server restarted, or ended its session) takes a hold back only while
// the record is as it left it, so a taking by another workstation meanwhile
// keeps it from taking the lock back.
#pragma once
#include <string>

namespace ludramek {

// Sixteen hexadecimal digits no other taking has.
std::string newTakingMark();

} // namespace ludramek
