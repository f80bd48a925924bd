#pragma once
// The preference store: ints, floats and strings by key, kept in one SQLite file that survives
// restarts. Every write is committed (and synced) before the call returns, so a killed process
// loses at most the write in flight and never corrupts the file. Main thread only.
#include <cstdint>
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

class PrefStore {
public:
    // The store's file name inside the data folder.
    static constexpr std::string_view kFileName = "prefs.db";

    // --- opening ---
    // Opens or creates the store at `path`. Gives nullptr and a message naming the path when the
    // file cannot be opened, created or written (a directory, a read-only place, not a database).
    static std::unique_ptr<PrefStore> Open(const std::string& path, std::string& error,
                                           PrefDurability durability = PrefDurability::Synced);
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

    // --- writing: replaces the key's value and type; false (logged, naming the key) on failure ---
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // --- about the file ---
    // The path given to Open, or ":memory:".
    const std::string& path() const { return path_; }
    // Changes with every write call (and differs between stores), so a reader can keep a value
    // and ask again only after a write. Never 0.
    uint64_t revision() const { return revision_; }

private:
    PrefStore(sqlite3* db, std::string path);
    bool Prepare(std::string& error);
    // Steps `get_` for `key`; true when a row of `type` is there (read its value, column 1).
    bool FindRow(std::string_view key, int type) const;
    // Steps a bound write statement to its end; logs a failure naming the key.
    bool Finish(sqlite3_stmt* stmt, std::string_view what, std::string_view key);

    sqlite3* db_;
    std::string path_;
    uint64_t revision_;
    // Prepared once and kept; each call binds, steps and resets one of them.
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace eng
