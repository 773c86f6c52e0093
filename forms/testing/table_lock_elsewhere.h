// What another workstation of an installation finds when it asks for a
// table's lock.
#pragma once
#include "data/layouts/bloqueo.h"
#include "data/store.h"
#include <filesystem>
#include <string>

namespace ludramek::floortest {

// The status another workstation of `install` reads table `table`'s lock
// record with, to hold it: "99" while a screen here holds the table.
inline std::string tableLockElsewhere(const std::filesystem::path& install, const std::string& table) {
    auto locks = Store::openFolder(install / "DATA")->connect(layout::BLOQUEO::def);
    locks->open(OpenMode::InputOutput);
    Record lock(layout::BLOQUEO::def);
    lock.setText(layout::BLOQUEO::MESA, table);
    locks->read(lock);
    return locks->status();
}

} // namespace ludramek::floortest
