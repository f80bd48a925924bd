#pragma once
// The preference store: ints, floats and strings by key, kept in one SQLite file that survives
// restarts. Every write is committed (and synced) before the call returns, so a killed process
// loses at most the write in flight and never corrupts the file. A write the file does not take
// (a full disk) is kept in memory, read back from there and written later. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// How far a write has gone when its call returns.
enum class PrefDurability {
    // Synced to the device (SQLite synchronous FULL): survives a killed process and a power cut.
    Synced,
    // Handed to the operating system (synchronous NORMAL): survives a killed process; a power
    // cut may lose the last writes, never the file. Several times cheaper; see bench_prefs.
    ProcessSafe,
};

// Why Open gave no store.
enum class PrefOpenProblem {
    None,
    // The place cannot hold a store: a directory, a read-only file or folder, a missing folder.
    Place,
    // The file is there but its contents are spoilt: not a database, or pages that fail the check.
    Damaged,
    // A fresh file cannot be set up because the disk is full.
    DiskFull,
};

class PrefStore {
public:
    // The store's file name inside the data folder.
    static constexpr std::string_view kFileName = "prefs.db";
    // The last good copy sits beside the store under the store's name plus this.
    static constexpr std::string_view kBackupSuffix = ".backup";

    // --- opening ---
    // Opens or creates the store at `path`. Gives nullptr, a message naming the path and, in
    // `problem`, what kind of fault it was when the file cannot be opened, created or written
    // (a directory, a read-only place, not a database, pages that fail SQLite's quick check).
    // Files are opened through the write-fault layer (WriteFaults). Changes no file it refuses.
    static std::unique_ptr<PrefStore> Open(const std::string& path, std::string& error,
                                           PrefDurability durability = PrefDurability::Synced,
                                           PrefOpenProblem* problem = nullptr);
    // A store that lives in memory only, for tests.
    static std::unique_ptr<PrefStore> OpenInMemory();
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // --- reading: an absent key, or one holding another type, reads as `def` ---
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;

    // --- writing: replaces the key's value and type. False when the file did not take it (the
    // first failure logged, naming the key): the value is then kept in memory, reads see it, and
    // it goes to the file with a later write or RetryPendingWrites, in the order written ---
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // --- writes kept in memory ---
    // True while some write has not reached the file.
    bool WritesPending() const { return !pending_.empty() || pendingClear_; }
    // Tries to write what is kept in one transaction; true when nothing is left kept.
    bool RetryPendingWrites();

    // --- the last good copy ---
    // A safe point (a level completed, a clean exit): moves the log into the main file (a
    // passive checkpoint), then writes a consistent copy to BackupPath() through a temporary
    // name, synced and renamed, so a spoilt store can come back from it. Every copy carries a
    // generation one above the store's last; false with `error` when no copy was written (the
    // old one stays). Not for the in-memory store.
    bool SaveBackup(std::string& error);
    // path() + kBackupSuffix.
    std::string BackupPath() const;
    // The generation of the last copy made from this store (0 before the first). A store whose
    // generation is below its copy's lost writes the copy holds.
    int64_t Generation() const;
    // The generation recorded in the store file at `path` without opening it as the store:
    // 0 when it has none, -1 when it cannot be read as a sound database.
    static int64_t ReadGeneration(const std::string& path);

    // --- about the file ---
    // The path given to Open, or ":memory:".
    const std::string& path() const { return path_; }
    // Changes with every write call (and differs between stores), so a reader can keep a value
    // and ask again only after a write. Never 0.
    uint64_t revision() const { return revision_; }

private:
    // A write kept in memory: type 0 is a deleted key.
    struct Pending {
        int type = 0;
        int64_t i = 0;
        double f = 0;
        std::string s;
    };

    PrefStore(sqlite3* db, std::string path);
    bool Prepare(std::string& error);
    // The kept write for `key`, or nullptr when the file answers for it.
    const Pending* FindPending(std::string_view key) const;
    // Writes `value` for `key` (to the file, else kept); true when it reached the file.
    bool Write(std::string_view key, Pending value);
    // Binds and steps one set or delete statement for a write.
    bool Step(std::string_view key, const Pending& value);
    // Notes a write the file refused: logs the first of a run of failures.
    void NoteFailure(std::string_view what, std::string_view key);
    // Steps `get_` for `key`; true when a row of `type` is there (read its value, column 1).
    bool FindRow(std::string_view key, int type) const;

    sqlite3* db_;
    std::string path_;
    uint64_t revision_;
    // Prepared once and kept; each call binds, steps and resets one of them.
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    // Writes the file has not taken yet, newest value per key; a kept DeleteAll empties the
    // file first (pendingClear_), so keys not in pending_ then read as absent.
    std::map<std::string, Pending, std::less<>> pending_;
    bool pendingClear_ = false;
};

}  // namespace eng
