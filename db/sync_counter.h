/*
 * Wraps SQLite's default VFS to count sync requests without changing how files behave. CountSyncs
 * registers a copy of that VFS whose open call is replaced by Open. Open places a File in front of
 * the real file object and gives SQLite the table from Methods, whose functions pass each call to
 * the real file. Sync also adds to the counters in Syncs on the way. Real holds the wrapped VFS
 * and must be set before any file is opened.
 */
#pragma once
// Counts the durable syncs SQLite asks of the file system: a shim over the default VFS, made the
// default itself, that passes every call through and counts each xSync by the kind of file
// (the database, its write-ahead log, a rollback journal). For benchmarks: the game never installs
// it.
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace db {

struct SyncCounts {
    std::atomic<long> database{0}, log{0}, journal{0};
    // The three counters are read one after another, so a total taken during syncs is not a single
    // snapshot.
    long Total() const { return database + log + journal; }
};

// The function-local static gives every source file that includes this header the same counters.
inline SyncCounts& Syncs() {
    static SyncCounts counts;
    return counts;
}

namespace sync_shim {

// Other covers files such as temporary ones, whose syncs are passed on uncounted.
enum class Kind { Database, Log, Journal, Other };

struct File {
    sqlite3_file base;  // must come first: SQLite sees this
    Kind kind;
    sqlite3_file* real;  // the default VFS's file, allocated right after this struct
};

inline sqlite3_vfs*& Real() {
    static sqlite3_vfs* real = nullptr;
    return real;
}

// The cast works because base is the first member, so SQLite's pointer is also the address of the
// File.
inline sqlite3_file* R(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

inline int Close(sqlite3_file* f) {
    // The real file has no methods if its open failed, and then there is nothing to close.
    int rc = R(f)->pMethods ? R(f)->pMethods->xClose(R(f)) : SQLITE_OK;
    return rc;
}
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return R(f)->pMethods->xRead(R(f), p, n, o);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return R(f)->pMethods->xWrite(R(f), p, n, o);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 n) {
    return R(f)->pMethods->xTruncate(R(f), n);
}
// The count goes up before the call is passed on, so it measures requests, including those that
// fail.
inline int Sync(sqlite3_file* f, int flags) {
    switch (reinterpret_cast<File*>(f)->kind) {
        case Kind::Database:
            ++Syncs().database;
            break;
        case Kind::Log:
            ++Syncs().log;
            break;
        case Kind::Journal:
            ++Syncs().journal;
            break;
        case Kind::Other:
            break;
    }
    return R(f)->pMethods->xSync(R(f), flags);
}
inline int FileSize(sqlite3_file* f, sqlite3_int64* n) {
    return R(f)->pMethods->xFileSize(R(f), n);
}
inline int Lock(sqlite3_file* f, int l) {
    return R(f)->pMethods->xLock(R(f), l);
}
inline int Unlock(sqlite3_file* f, int l) {
    return R(f)->pMethods->xUnlock(R(f), l);
}
inline int CheckReservedLock(sqlite3_file* f, int* out) {
    return R(f)->pMethods->xCheckReservedLock(R(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
    return R(f)->pMethods->xFileControl(R(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) {
    return R(f)->pMethods->xSectorSize(R(f));
}
inline int DeviceCharacteristics(sqlite3_file* f) {
    return R(f)->pMethods->xDeviceCharacteristics(R(f));
}
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return R(f)->pMethods->xShmMap(R(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return R(f)->pMethods->xShmLock(R(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) {
    R(f)->pMethods->xShmBarrier(R(f));
}
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return R(f)->pMethods->xShmUnmap(R(f), deleteFlag);
}

// Version 2 includes the shared-memory calls that write-ahead logging needs. It also tells SQLite
// not to use the two memory-mapping entries at the end, which are null. The table is static
// because open files keep pointing to it.
inline const sqlite3_io_methods& Methods() {
    static const sqlite3_io_methods methods = {2,
                                               Close,
                                               Read,
                                               Write,
                                               Truncate,
                                               Sync,
                                               FileSize,
                                               Lock,
                                               Unlock,
                                               CheckReservedLock,
                                               FileControl,
                                               SectorSize,
                                               DeviceCharacteristics,
                                               ShmMap,
                                               ShmLock,
                                               ShmBarrier,
                                               ShmUnmap,
                                               nullptr,
                                               nullptr};
    return methods;
}

inline int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite allocates szOsFile bytes for both objects in one block, and the real file starts
    // right after File. If File takes 24 bytes and the real file needs 120, the block is 144 bytes
    // and the real file starts at byte 24.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->kind = (flags & SQLITE_OPEN_MAIN_DB)        ? Kind::Database
                 : (flags & SQLITE_OPEN_WAL)          ? Kind::Log
                 : (flags & SQLITE_OPEN_MAIN_JOURNAL) ? Kind::Journal
                                                      : Kind::Other;
    // The real VFS is passed as its own first argument, so it works on its own data and not on the
    // copy.
    int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
    // SQLite calls xClose whenever this pointer is set, even after a failed open, so it has to
    // mirror whether the real file has methods.
    file->base.pMethods = file->real->pMethods ? &Methods() : nullptr;
    (void)vfs;
    return rc;
}

}  // namespace sync_shim

// Installs the counting VFS as the default; call before the first connection opens.
inline bool CountSyncs() {
    // SQLite keeps a pointer to a registered VFS, so the object must outlive this call.
    static sqlite3_vfs vfs;
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real) return false;
    // A repeated call finds the shim already installed. Wrapping it again would make Open call
    // itself without end.
    if (real == &vfs) return true;
    sync_shim::Real() = real;
    // The copy keeps the real VFS's other functions and its private data, so deleting files,
    // checking paths and reading the time work as before.
    std::memcpy(&vfs, real, sizeof vfs);
    vfs.zName = "tavrosk-sync-counter";
    // The size must cover both objects, or the real file would write past the block that SQLite
    // allocates.
    vfs.szOsFile = static_cast<int>(sizeof(sync_shim::File)) + real->szOsFile;
    vfs.xOpen = sync_shim::Open;
    vfs.pNext = nullptr;
    // The 1 makes this VFS the default, so connections opened later without naming a VFS go
    // through it.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

}  // namespace db
