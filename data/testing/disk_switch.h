// A data folder whose disk fills up or that becomes read-only under a
// running workstation, for the tests (without root, and as root, whose
// writes a folder's permissions refuse not). Once a DiskSwitch exists,
// every SQLite database this process opens goes through it. Set to
//  - Full: a write fails as on a full disk (SQLITE_FULL) and so does growing
//    the journal's shared memory (SQLITE_IOERR_SHMSIZE, ENOSPC);
//  - ReadOnly: as on a folder remounted read-only: no new file can be made
//    there (SQLITE_READONLY_DIRECTORY, as SQLite says of a folder it cannot
//    write), files are opened read-only, and a write to a file opened
//    before fails (SQLITE_IOERR_WRITE, EROFS);
//  - Normal (and once the switch is gone): nothing changes.
#pragma once

namespace ludramek::test_support {

enum class Disk { Normal, Full, ReadOnly };

class DiskSwitch {
public:
    DiskSwitch();    // the databases opened from now on go through it
    ~DiskSwitch();   // back to Normal
    DiskSwitch(const DiskSwitch&) = delete;
    DiskSwitch& operator=(const DiskSwitch&) = delete;

    void set(Disk disk);
};

} // namespace ludramek::test_support
