#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <limits>

#include "platform/log/Log.h"

namespace eng {
namespace {

// The type tag kept beside each value: a key holding another type reads as the default.
constexpr int kTypeInt = 1;
constexpr int kTypeFloat = 2;
constexpr int kTypeString = 3;

// Revisions come from one counter for all stores: a store opened where a closed one lived
// still never repeats a revision a reader kept.
std::atomic<uint64_t> gLastRevision{0};
uint64_t NextRevision() { return gLastRevision.fetch_add(1, std::memory_order_relaxed) + 1; }

// Bumped when the table's layout changes; written at every open, which also proves the file
// can be written before the game relies on it.
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps ints, reals and texts as given
    ") WITHOUT ROWID";

// Resets and unbinds a kept statement when the call that used it ends, on every path.
class Scope {
public:
    explicit Scope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Scope() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// The bound text lives until the statement is reset, which Scope does before returning.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

bool Exec(sqlite3* db, const char* sql, std::string& error, const std::string& path) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = "preference store " + path + " cannot be used: " +
            (message ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)), revision_(NextRevision()) {}

PrefStore::~PrefStore() {
    for (sqlite3_stmt* stmt : {get_, has_, set_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    // Closing the last connection checkpoints the log into the main file and removes it.
    sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string& error,
                                           PrefDurability durability) {
    error.clear();
    if (path.empty()) {
        error = "preference store path is empty";
        return nullptr;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "preference store " + path + " cannot be opened: it is a directory";
        return nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "preference store " + path + " cannot be opened: " +
                (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<PrefStore> store(new PrefStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    // Another process on the same file (a second copy of the game) waits instead of failing.
    sqlite3_busy_timeout(db, 2000);

    // SQLite quietly falls back to read-only for a write-protected file; a store that
    // cannot save must not open.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "preference store " + path + " cannot be opened: the file is read-only";
        return nullptr;
    }
    // journal_mode answers with the mode it ended in; anything but "wal" means the file was
    // unusable or the place does not allow the log beside it.
    sqlite3_stmt* mode = nullptr;
    std::string journal;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(mode, 0);
        journal = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (journal != "wal") {
        error = "preference store " + path + " cannot be used: " +
                (journal.empty() ? std::string(sqlite3_errmsg(db))
                                 : "journal mode stays " + journal);
        sqlite3_finalize(mode);
        return nullptr;
    }
    sqlite3_finalize(mode);

    const char* sync = durability == PrefDurability::Synced ? "PRAGMA synchronous=FULL"
                                                            : "PRAGMA synchronous=NORMAL";
    const std::string version = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    if (!Exec(db, sync, error, path) || !Exec(db, kCreateTable, error, path) ||
        !Exec(db, version.c_str(), error, path) || !store->Prepare(error))
        return nullptr;
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close_v2(db);
        Log::Error("in-memory preference store cannot be made");
        return nullptr;
    }
    std::unique_ptr<PrefStore> store(new PrefStore(db, ":memory:"));
    std::string error;
    if (!Exec(db, kCreateTable, error, store->path_) || !store->Prepare(error)) {
        Log::Error(error);
        return nullptr;
    }
    return store;
}

bool PrefStore::Prepare(std::string& error) {
    struct Entry {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Entry entries[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&set_,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const Entry& e : entries) {
        if (sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr) !=
            SQLITE_OK) {
            error = "preference store " + path_ + " cannot be used: " + sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

bool PrefStore::FindRow(std::string_view key, int type) const {
    BindText(get_, 1, key);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return sqlite3_column_int(get_, 0) == type;
    if (rc != SQLITE_DONE)
        Log::Error("preference store " + path_ + " cannot read key " + std::string(key) + ": " +
                   sqlite3_errmsg(db_));
    return false;
}

int PrefStore::GetInt(std::string_view key, int def) const {
    Scope scope(get_);
    if (!FindRow(key, kTypeInt) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) return def;
    const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(value);
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    Scope scope(get_);
    if (!FindRow(key, kTypeFloat)) return def;
    switch (sqlite3_column_type(get_, 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(get_, 1));
        // SQLite stores a NaN as NULL; the float tag says what it was.
        case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();
        default: return def;
    }
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    Scope scope(get_);
    if (!FindRow(key, kTypeString) || sqlite3_column_type(get_, 1) != SQLITE_TEXT)
        return std::string(def);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
    if (!text) return std::string(def);
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
}

bool PrefStore::HasKey(std::string_view key) const {
    Scope scope(has_);
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("preference store " + path_ + " cannot read key " + std::string(key) + ": " +
                   sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
}

bool PrefStore::SetInt(std::string_view key, int value) {
    Scope scope(set_);
    BindText(set_, 1, key);
    sqlite3_bind_int(set_, 2, kTypeInt);
    sqlite3_bind_int64(set_, 3, value);
    return Finish(set_, "write", key);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    Scope scope(set_);
    BindText(set_, 1, key);
    sqlite3_bind_int(set_, 2, kTypeFloat);
    sqlite3_bind_double(set_, 3, static_cast<double>(value));
    return Finish(set_, "write", key);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    Scope scope(set_);
    BindText(set_, 1, key);
    sqlite3_bind_int(set_, 2, kTypeString);
    BindText(set_, 3, value);
    return Finish(set_, "write", key);
}

bool PrefStore::DeleteKey(std::string_view key) {
    Scope scope(delete_);
    BindText(delete_, 1, key);
    return Finish(delete_, "delete", key);
}

bool PrefStore::DeleteAll() {
    Scope scope(deleteAll_);
    return Finish(deleteAll_, "delete all keys", "");
}

bool PrefStore::Finish(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    revision_ = NextRevision();
    if (sqlite3_step(stmt) == SQLITE_DONE) return true;
    std::string line = "preference store " + path_ + " cannot " + std::string(what);
    if (!key.empty()) line += " key " + std::string(key);
    Log::Error(line + ": " + sqlite3_errmsg(db_));
    return false;
}

}  // namespace eng
