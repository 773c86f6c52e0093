#include "data/sqlite_wal_vfs.h"

#include <sqlite3.h>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

namespace ludramek::sqlite {

namespace {

// Frames waiting to be written to a journal: the bytes of one run of
// consecutive appends starting at `start`.
struct Pending {
    std::string bytes;
    sqlite3_int64 start = 0;
    // Where the appends since the journal's header was last written end: a
    // write below it changes a frame already written (a page written twice in
    // one transaction, or its checksums), and goes straight through.
    sqlite3_int64 high = 0;
    bool commitHeader = false;   // the last write was the header of a commit frame
};

// At most this much waits: SQLite's file layer writes less than 128 KB in
// one call (a page is at most 64 KB).
constexpr size_t kMaxPending = 96 * 1024;
constexpr int kFrameHeader = 24;

struct File {
    sqlite3_file base;
    sqlite3_file* real;   // the underlying file, right after this struct
    Pending* pending;     // the journal's pending frames; nullptr for other files
    File* wal;            // of a database file: its journal while open
    File* db;             // of a journal: its database file
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs gathering;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int flush(File* f) {
    Pending* p = f->pending;
    if (!p || p->bytes.empty()) return SQLITE_OK;
    const int rc = f->real->pMethods->xWrite(f->real, p->bytes.data(), int(p->bytes.size()), p->start);
    p->bytes.clear();
    return rc;
}

int flushWalOf(sqlite3_file* dbFile) {
    File* f = reinterpret_cast<File*>(dbFile);
    return f->wal ? flush(f->wal) : SQLITE_OK;
}

int xClose(sqlite3_file* file) {
    File* f = reinterpret_cast<File*>(file);
    int rc = flush(f);
    delete f->pending;
    f->pending = nullptr;
    if (f->db && f->db->wal == f) f->db->wal = nullptr;
    if (f->wal) f->wal->db = nullptr;
    const int rc2 = f->real->pMethods->xClose(f->real);
    return rc != SQLITE_OK ? rc : rc2;
}

int xRead(sqlite3_file* file, void* buf, int amt, sqlite3_int64 off) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xRead(f->real, buf, amt, off);
}

int xWrite(sqlite3_file* file, const void* buf, int amt, sqlite3_int64 off) {
    File* f = reinterpret_cast<File*>(file);
    Pending* p = f->pending;
    if (!p) return f->real->pMethods->xWrite(f->real, buf, amt, off);
    if (off == 0) {   // a new journal header: the journal starts over
        p->high = 0;
        p->commitHeader = false;
    }
    const bool append = off >= p->high && size_t(amt) <= kMaxPending;
    if (!p->bytes.empty() && (!append || off != p->start + sqlite3_int64(p->bytes.size()) ||
                              p->bytes.size() + size_t(amt) > kMaxPending))
        if (int rc = flush(f); rc != SQLITE_OK) return rc;
    if (!append) return f->real->pMethods->xWrite(f->real, buf, amt, off);
    if (p->bytes.empty()) p->start = off;
    p->bytes.append(static_cast<const char*>(buf), size_t(amt));
    p->high = off + amt;
    // A frame header whose "database size after commit" is not zero starts
    // the last frame of a commit: the writes that follow it (the page, and
    // any frames that pad the commit to a sector) go out at once.
    if (amt == kFrameHeader) {
        const auto* h = static_cast<const unsigned char*>(buf);
        p->commitHeader = (h[4] | h[5] | h[6] | h[7]) != 0;
    } else if (p->commitHeader || p->bytes.size() >= kMaxPending) {
        return flush(f);
    }
    return SQLITE_OK;
}

int xTruncate(sqlite3_file* file, sqlite3_int64 size) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    if (f->pending && f->pending->high > size) f->pending->high = size;
    return f->real->pMethods->xTruncate(f->real, size);
}

int xSync(sqlite3_file* file, int flags) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xSync(f->real, flags);
}

int xFileSize(sqlite3_file* file, sqlite3_int64* size) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileSize(f->real, size);
}

int xLock(sqlite3_file* file, int lock) { return real(file)->pMethods->xLock(real(file), lock); }

int xUnlock(sqlite3_file* file, int lock) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xUnlock(f->real, lock);
}

int xCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}

int xFileControl(sqlite3_file* file, int op, void* arg) {
    File* f = reinterpret_cast<File*>(file);
    if (int rc = flush(f); rc != SQLITE_OK) return rc;
    return f->real->pMethods->xFileControl(f->real, op, arg);
}

int xSectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }

int xDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

int xShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}

// Commits are published in the shared index under its locks and barriers:
// whatever the journal still holds goes out first (normally nothing, as a
// commit's last frame writes them all).
int xShmLock(sqlite3_file* file, int offset, int n, int flags) {
    flushWalOf(file);
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}

void xShmBarrier(sqlite3_file* file) {
    flushWalOf(file);
    real(file)->pMethods->xShmBarrier(real(file));
}

int xShmUnmap(sqlite3_file* file, int deleteFlag) { return real(file)->pMethods->xShmUnmap(real(file), deleteFlag); }

int xFetch(sqlite3_file* file, sqlite3_int64 off, int amt, void** out) {
    return real(file)->pMethods->xFetch(real(file), off, amt, out);
}

int xUnfetch(sqlite3_file* file, sqlite3_int64 off, void* p) { return real(file)->pMethods->xUnfetch(real(file), off, p); }

const sqlite3_io_methods kMethods = {
    3,        xClose,     xRead,   xWrite,  xTruncate, xSync,       xFileSize, xLock,  xUnlock,
    xCheckReservedLock,   xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier,
    xShmUnmap, xFetch,    xUnfetch,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    std::memset(f, 0, sizeof(File));
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = realVfs->xOpen(realVfs, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || !f->real->pMethods) {
        if (f->real->pMethods) f->real->pMethods->xClose(f->real);
        file->pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    // Only journals whose file offers the methods this layer relies on.
    if ((flags & SQLITE_OPEN_WAL) && name && f->real->pMethods->iVersion >= 3) {
        f->pending = new (std::nothrow) Pending;
        sqlite3_file* dbFile = sqlite3_database_file_object(name);
        if (f->pending && dbFile && dbFile->pMethods == &kMethods) {
            f->db = reinterpret_cast<File*>(dbFile);
            f->db->wal = f;
        } else {
            // Without its database file nothing would write the frames out
            // before a commit is published: write them at once.
            delete f->pending;
            f->pending = nullptr;
        }
    }
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

} // namespace

const char* walGatheringVfs() {
    static std::once_flag once;
    static const char* name = nullptr;
    std::call_once(once, [] {
        realVfs = sqlite3_vfs_find(nullptr);
        if (!realVfs || realVfs->iVersion < 1) return;
        gathering = *realVfs;
        gathering.zName = "ludramek-wal";
        gathering.szOsFile = int(sizeof(File)) + realVfs->szOsFile;
        gathering.xOpen = xOpen;
        gathering.pNext = nullptr;
        if (sqlite3_vfs_register(&gathering, 0) == SQLITE_OK) name = gathering.zName;
    });
    return name;
}

} // namespace ludramek::sqlite
