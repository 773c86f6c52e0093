/*
 * Puts a layer between SQLite and the platform's own file access that can refuse writes on demand.
 * Registering it as the default VFS makes later opens that name no other VFS arrive at xOpen,
 * which opens the real file behind a wrapper; calls on that file then come through kMethods and go
 * on to the real methods unless the current disk state refuses them. The state is one atomic for
 * the whole process, read at each call that can be refused, so a change also reaches files already
 * open. Every DiskSwitch shares it.
 */
#include "data/testing/disk_switch.h"

#include <sqlite3.h>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>

namespace ludramek::test_support {

namespace {

std::atomic<Disk> disk{Disk::Normal};
std::atomic<int> lastErrno{0};
// The VFS that was the default before this one; set once in registerOnce(), before SQLite can call
// any function here.
sqlite3_vfs* inner = nullptr;

// A file of the switch: the real file's methods, writes refused while the
// disk is full or read-only.
struct File {
    // Must stay the first member: SQLite hands over a sqlite3_file pointer, and the casts to File
    // rely on both having the same address.
    sqlite3_file base;
    // The real file lives in the bytes right after this struct, in the same block SQLite
    // allocates; szOsFile in registerOnce() asks for that room.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
const sqlite3_io_methods& m(sqlite3_file* f) { return *real(f)->pMethods; }

// Keeps the errno beside the SQLite code, so that xGetLastError can later give the cause of the
// refusal.
int refused(int rc, int error) {
    lastErrno = error;
    return rc;
}

int xClose(sqlite3_file* f) { return m(f).xClose(real(f)); }
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return m(f).xRead(real(f), p, n, off); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (disk == Disk::Full) return refused(SQLITE_FULL, ENOSPC);
    if (disk == Disk::ReadOnly) return refused(SQLITE_IOERR_WRITE, EROFS);
    return m(f).xWrite(real(f), p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // A full disk still lets a file be truncated, so only ReadOnly refuses here.
    return disk == Disk::ReadOnly ? refused(SQLITE_IOERR_TRUNCATE, EROFS) : m(f).xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) { return m(f).xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return m(f).xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return m(f).xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return m(f).xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return m(f).xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return m(f).xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return m(f).xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return m(f).xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
    // With `extend` 0 SQLite only asks for a region that already exists, which needs no new space
    // and passes even when Full.
    if (disk == Disk::Full && extend) return refused(SQLITE_IOERR_SHMSIZE, ENOSPC);
    return m(f).xShmMap(real(f), region, size, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return m(f).xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { m(f).xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return m(f).xShmUnmap(real(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return m(f).xFetch(real(f), off, n, p); }
int xUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return m(f).xUnfetch(real(f), off, p); }

const sqlite3_io_methods kMethods = {3,        xClose,       xRead,     xWrite,     xTruncate,
                                     xSync,    xFileSize,    xLock,     xUnlock,    xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,  xFetch,    xUnfetch};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so a refused
    // open has to leave it null.
    file->base.pMethods = nullptr;
    if (disk == Disk::ReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        std::error_code ec;
        // A null name is a temporary file, which would have to be created. The error_code overload
        // keeps exists() from throwing through SQLite's C code.
        if (!name || !std::filesystem::exists(name, ec)) return refused(SQLITE_READONLY_DIRECTORY, EROFS);
        // READWRITE|CREATE (2|4) becomes READONLY (1), with the other flags kept; the real open
        // gets the changed flags.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = inner->xOpen(inner, name, file->real(), flags, outFlags);
    if (rc == SQLITE_OK && file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return disk == Disk::ReadOnly ? refused(SQLITE_IOERR_DELETE, EROFS) : inner->xDelete(inner, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return inner->xAccess(inner, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return inner->xFullPathname(inner, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return inner->xDlOpen(inner, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { inner->xDlError(inner, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return inner->xDlSym(inner, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { inner->xDlClose(inner, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return inner->xRandomness(inner, n, out); }
int xSleep(sqlite3_vfs*, int us) { return inner->xSleep(inner, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return inner->xCurrentTime(inner, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    // A recorded errno answers only while the disk is not Normal; before any refusal (0) the real
    // VFS is asked.
    return disk != Disk::Normal && lastErrno ? lastErrno.load() : inner->xGetLastError(inner, n, out);
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return inner->xCurrentTimeInt64(inner, t); }

sqlite3_vfs vfs{};

void registerOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Has to come before the registration below: afterwards the default would be this VFS
        // itself, and each call would forward to itself without end.
        inner = sqlite3_vfs_find(nullptr);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(File)) + inner->szOsFile;
        vfs.mxPathname = inner->mxPathname;
        vfs.zName = "ludramek-disk-switch";
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes it the default. SQLite keeps the pointer, hence the static `vfs`; it stays
        // registered after a DiskSwitch is gone, merely forwarding in Normal.
        sqlite3_vfs_register(&vfs, 1);
    });
}

} // namespace

DiskSwitch::DiskSwitch() { registerOnce(); }

DiskSwitch::~DiskSwitch() { set(Disk::Normal); }

void DiskSwitch::set(Disk to) {
    // Cleared before the state changes: the other way round, a refusal on another thread in
    // between would lose its errno.
    lastErrno = 0;
    disk = to;
}

} // namespace ludramek::test_support
