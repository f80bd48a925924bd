/*
 * Registers an SQLite VFS that wraps the default one and can make writes fail as on a full disk.
 * Open places the real file's object behind a FaultFile in the block SQLite allocates, and gives
 * SQLite a method table whose entries forward to that real file. Write asks the shared gDiskFull
 * switch first, so flipping it also affects files already open. VfsName must be called before a
 * database is opened through the layer, since it does the registering.
 */
#include "platform/prefs/WriteFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace eng {
namespace {

// Relaxed order is enough: the flag guards no other data.
std::atomic<bool> gDiskFull{false};

// A file of the layer: our methods in front, the real file right behind in the same block.
struct FaultFile {
    // Must stay the first member: SQLite passes a pointer to it, and Real casts that back to
    // FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    // No methods means the real file never opened. Nothing is freed here, as SQLite owns the block
    // holding both objects.
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Returns before the real file is touched, so a refused write changes no bytes.
    if (gDiskFull.load(std::memory_order_relaxed)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); }

// One table per method version the real files offer, so SQLite sees the same abilities.
sqlite3_io_methods MethodsFor(int version) {
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    // Version 2 adds the shared memory used by write-ahead logging, version 3 memory-mapped reads.
    // Entries above the version stay null, so the forwarders never call a method the real file
    // lacks.
    if (version >= 2) {
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
    }
    return m;
}
// Indexed by version minus one. Open files point into this table, so it has to outlive them.
const sqlite3_io_methods kMethods[] = {MethodsFor(1), MethodsFor(2), MethodsFor(3)};

sqlite3_vfs gVfs;

sqlite3_vfs* RealVfs() { return static_cast<sqlite3_vfs*>(gVfs.pAppData); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<FaultFile*>(file);
    // SQLite calls xClose only when this is set, so it must be null in case the open fails.
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = RealVfs()->xOpen(RealVfs(), name, f->real, flags, outFlags);
    // Tests the methods rather than rc: a failed open that still set them needs its xClose, which
    // reaches the real file only through our table.
    if (f->real->pMethods) {
        const int version = f->real->pMethods->iVersion;
        // A real version of 2 picks index 1; anything above 3 is presented as 3.
        f->base.pMethods = &kMethods[version >= 3 ? 2 : version >= 2 ? 1 : 0];
    }
    return rc;
}
// The forwarders below pass RealVfs() instead of their own first argument, because the real
// methods expect their own VFS object.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return RealVfs()->xDelete(RealVfs(), name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return RealVfs()->xAccess(RealVfs(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return RealVfs()->xFullPathname(RealVfs(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return RealVfs()->xDlOpen(RealVfs(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { RealVfs()->xDlError(RealVfs(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return RealVfs()->xDlSym(RealVfs(), handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { RealVfs()->xDlClose(RealVfs(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return RealVfs()->xRandomness(RealVfs(), size, out); }
int Sleep(sqlite3_vfs*, int micros) { return RealVfs()->xSleep(RealVfs(), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return RealVfs()->xCurrentTime(RealVfs(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return RealVfs()->xGetLastError(RealVfs(), size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return RealVfs()->xCurrentTimeInt64(RealVfs(), out); }

void Register() {
    // Makes sure the default VFS is registered before it is looked up.
    sqlite3_initialize();
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    gVfs = sqlite3_vfs{};
    gVfs.iVersion = 2;
    // Room for both objects: if FaultFile takes 16 bytes and the real file 120, SQLite allocates
    // 136 and the real one starts at byte 16.
    gVfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
    gVfs.mxPathname = real->mxPathname;
    gVfs.zName = "heaptrio-write-faults";
    gVfs.pAppData = real;
    gVfs.xOpen = Open;
    gVfs.xDelete = Delete;
    gVfs.xAccess = Access;
    gVfs.xFullPathname = FullPathname;
    gVfs.xDlOpen = DlOpen;
    gVfs.xDlError = DlError;
    gVfs.xDlSym = DlSym;
    gVfs.xDlClose = DlClose;
    gVfs.xRandomness = Randomness;
    gVfs.xSleep = Sleep;
    gVfs.xCurrentTime = CurrentTime;
    gVfs.xGetLastError = GetLastError;
    // The method exists only from VFS version 2 on and may be null even then; with null here
    // SQLite uses xCurrentTime.
    gVfs.xCurrentTimeInt64 = real->iVersion >= 2 && real->xCurrentTimeInt64 ? CurrentTimeInt64 : nullptr;
    // The 0 keeps the real VFS as the default, so only databases opened with this name go through
    // the layer.
    sqlite3_vfs_register(&gVfs, 0);
}

}  // namespace

void WriteFaults::SetDiskFull(bool on) { gDiskFull.store(on, std::memory_order_relaxed); }
bool WriteFaults::DiskFull() { return gDiskFull.load(std::memory_order_relaxed); }

const char* WriteFaults::VfsName() {
    static std::once_flag once;
    // Concurrent first callers wait until registration is done, so the name returned is always
    // usable.
    std::call_once(once, Register);
    return gVfs.zName;
}

}  // namespace eng
