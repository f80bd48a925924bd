#include "platform/prefs/PrefStore.h"

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <limits>

#include "platform/log/Log.h"
#include "platform/prefs/PrefFiles_internal.h"
#include "platform/prefs/WriteFaults.h"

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

// Bumped when the table's layout changes; written when a file does not hold it yet (a store on
// a full disk must still open).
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

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// What a failed SQLite call says about the file: spoilt contents or a full disk; else the place.
PrefOpenProblem Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return PrefOpenProblem::Damaged;
        case SQLITE_FULL: return PrefOpenProblem::DiskFull;
        default: return PrefOpenProblem::Place;
    }
}

// The first column of the first row of `sql` as text; rc is the step's result.
std::string FirstText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            text = value ? reinterpret_cast<const char*>(value) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

// The copy's generation, kept outside the prefs table so that DeleteAll leaves it.
constexpr const char* kReadGeneration = "SELECT value FROM store_meta WHERE name = 'generation'";
constexpr const char* kBumpGeneration =
    "CREATE TABLE IF NOT EXISTS store_meta (name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "INSERT INTO store_meta (name, value) VALUES ('generation', 1)"
    " ON CONFLICT (name) DO UPDATE SET value = value + 1";

int64_t GenerationOf(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int64_t generation = 0;
    // No table yet: no copy was ever made.
    if (sqlite3_prepare_v2(db, kReadGeneration, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        generation = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return generation;
}

}  // namespace

PrefStore::PrefStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)), revision_(NextRevision()) {}

PrefStore::~PrefStore() {
    if (WritesPending() && !RetryPendingWrites())
        Log::Error("preference store " + path_ + " closes with " + std::to_string(pending_.size() + pendingClear_) +
                   " changes that could not be saved");
    for (sqlite3_stmt* stmt : {get_, has_, set_, delete_, deleteAll_}) sqlite3_finalize(stmt);
    // Closing the last connection checkpoints the log into the main file and removes it.
    sqlite3_close_v2(db_);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, std::string& error,
                                           PrefDurability durability, PrefOpenProblem* problem) {
    PrefOpenProblem ignored;
    if (!problem) problem = &ignored;
    *problem = PrefOpenProblem::None;
    error.clear();
    auto refuse = [&](PrefOpenProblem kind, const std::string& why) {
        *problem = kind;
        error = "preference store " + path + " " + why;
        return nullptr;
    };
    if (path.empty()) {
        *problem = PrefOpenProblem::Place;
        error = "preference store path is empty";
        return nullptr;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return refuse(PrefOpenProblem::Place, "cannot be opened: it is a directory");
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (const int rc = sqlite3_open_v2(path.c_str(), &db, flags, WriteFaults::VfsName()); rc != SQLITE_OK) {
        const std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return refuse(Classify(rc), "cannot be opened: " + why);
    }
    std::unique_ptr<PrefStore> store(new PrefStore(db, path));
    sqlite3_extended_result_codes(db, 1);
    // Another process on the same file (a second copy of the game) waits instead of failing.
    sqlite3_busy_timeout(db, 2000);

    // SQLite quietly falls back to read-only for a write-protected file; a store that
    // cannot save must not open.
    if (sqlite3_db_readonly(db, "main") == 1) return refuse(PrefOpenProblem::Place, "cannot be opened: the file is read-only");
    int rc = SQLITE_OK;
    // Pages spoilt behind a sound header show only when read: look at them all once, now,
    // before anything is written to the file.
    const std::string check = FirstText(db, "PRAGMA quick_check", rc);
    if (rc != SQLITE_OK) return refuse(Classify(rc), std::string("cannot be used: ") + sqlite3_errmsg(db));
    if (check != "ok") return refuse(PrefOpenProblem::Damaged, "cannot be used: the file fails its check: " + check);
    // journal_mode answers with the mode it ended in; anything but "wal" means the file was
    // unusable or the place does not allow the log beside it.
    const std::string journal = FirstText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return refuse(Classify(rc), std::string("cannot be used: ") + sqlite3_errmsg(db));
    if (journal != "wal") return refuse(PrefOpenProblem::Place, "cannot be used: journal mode stays " + journal);

    const char* sync = durability == PrefDurability::Synced ? "PRAGMA synchronous=FULL"
                                                            : "PRAGMA synchronous=NORMAL";
    const std::string version = FirstText(db, "PRAGMA user_version", rc);
    auto exec = [&](const char* sql) {
        if (Exec(db, sql, error, path)) return true;
        *problem = Classify(sqlite3_extended_errcode(db));
        return false;
    };
    if (!exec(sync) || !exec(kCreateTable)) return nullptr;
    if (version != std::to_string(kSchemaVersion) &&
        !exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()))
        return nullptr;
    // A table of another layout: the file is some other database, not a store.
    if (!store->Prepare(error)) {
        *problem = PrefOpenProblem::Damaged;
        return nullptr;
    }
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

// --- reading ---

const PrefStore::Pending* PrefStore::FindPending(std::string_view key) const {
    if (!WritesPending()) return nullptr;
    if (auto it = pending_.find(key); it != pending_.end()) return &it->second;
    static const Pending kDeleted;
    return pendingClear_ ? &kDeleted : nullptr;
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
    if (const Pending* kept = FindPending(key)) return kept->type == kTypeInt ? static_cast<int>(kept->i) : def;
    Scope scope(get_);
    if (!FindRow(key, kTypeInt) || sqlite3_column_type(get_, 1) != SQLITE_INTEGER) return def;
    const sqlite3_int64 value = sqlite3_column_int64(get_, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(value);
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    if (const Pending* kept = FindPending(key)) return kept->type == kTypeFloat ? static_cast<float>(kept->f) : def;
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
    if (const Pending* kept = FindPending(key)) return kept->type == kTypeString ? kept->s : std::string(def);
    Scope scope(get_);
    if (!FindRow(key, kTypeString) || sqlite3_column_type(get_, 1) != SQLITE_TEXT)
        return std::string(def);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
    if (!text) return std::string(def);
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(get_, 1)));
}

bool PrefStore::HasKey(std::string_view key) const {
    if (const Pending* kept = FindPending(key)) return kept->type != 0;
    Scope scope(has_);
    BindText(has_, 1, key);
    const int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("preference store " + path_ + " cannot read key " + std::string(key) + ": " +
                   sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
}

// --- writing ---

bool PrefStore::SetInt(std::string_view key, int value) {
    Pending v;
    v.type = kTypeInt;
    v.i = value;
    return Write(key, std::move(v));
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    Pending v;
    v.type = kTypeFloat;
    v.f = static_cast<double>(value);
    return Write(key, std::move(v));
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    Pending v;
    v.type = kTypeString;
    v.s = std::string(value);
    return Write(key, std::move(v));
}

bool PrefStore::DeleteKey(std::string_view key) { return Write(key, {}); }

bool PrefStore::DeleteAll() {
    revision_ = NextRevision();
    if (!WritesPending()) {
        Scope scope(deleteAll_);
        if (sqlite3_step(deleteAll_) == SQLITE_DONE) return true;
        NoteFailure("delete all keys", "");
        pendingClear_ = true;
        return false;
    }
    pending_.clear();
    pendingClear_ = true;
    return RetryPendingWrites();
}

bool PrefStore::Write(std::string_view key, Pending value) {
    revision_ = NextRevision();
    if (!WritesPending()) {
        if (Step(key, value)) return true;
        NoteFailure(value.type ? "write" : "delete", key);
        pending_.insert_or_assign(std::string(key), std::move(value));
        return false;
    }
    // Older kept writes go first: all of them with this one, or none.
    pending_.insert_or_assign(std::string(key), std::move(value));
    return RetryPendingWrites();
}

bool PrefStore::Step(std::string_view key, const Pending& value) {
    sqlite3_stmt* stmt = value.type ? set_ : delete_;
    Scope scope(stmt);
    BindText(stmt, 1, key);
    if (value.type) {
        sqlite3_bind_int(stmt, 2, value.type);
        switch (value.type) {
            case kTypeInt: sqlite3_bind_int64(stmt, 3, value.i); break;
            case kTypeFloat: sqlite3_bind_double(stmt, 3, value.f); break;
            default: BindText(stmt, 3, value.s); break;
        }
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

void PrefStore::NoteFailure(std::string_view what, std::string_view key) {
    // One line per run of failures: a full disk refuses every write after the first.
    if (WritesPending()) return;
    std::string line = "preference store " + path_ + " cannot " + std::string(what);
    if (!key.empty()) line += " key " + std::string(key);
    Log::Error(line + ": " + sqlite3_errmsg(db_) + "; keeping the changes in memory until the file takes them");
}

bool PrefStore::RetryPendingWrites() {
    if (!WritesPending()) return true;
    bool ok = Exec(db_, "BEGIN IMMEDIATE");
    if (ok && pendingClear_) {
        Scope scope(deleteAll_);
        ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = Step(it->first, it->second);
    ok = ok && Exec(db_, "COMMIT");
    if (!ok) {
        // A full disk may have rolled the transaction back already.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    }
    Log::Info("preference store " + path_ + " saved again: " + std::to_string(pending_.size() + pendingClear_) +
              " changes kept in memory are written");
    pending_.clear();
    pendingClear_ = false;
    return true;
}

// --- the last good copy ---

std::string PrefStore::BackupPath() const { return path_ + std::string(kBackupSuffix); }

int64_t PrefStore::Generation() const { return GenerationOf(db_); }

int64_t PrefStore::ReadGeneration(const std::string& path) {
    sqlite3* db = nullptr;
    int64_t generation = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        int rc = SQLITE_OK;
        if (FirstText(db, "PRAGMA quick_check", rc) == "ok" && rc == SQLITE_OK) generation = GenerationOf(db);
    }
    sqlite3_close_v2(db);
    return generation;
}

bool PrefStore::SaveBackup(std::string& error) {
    error.clear();
    if (path_ == ":memory:") {
        error = "the in-memory store has no copy";
        return false;
    }
    auto fail = [&](const std::string& why) {
        error = "preference store " + path_ + " cannot save its backup: " + why;
        return false;
    };
    if (!RetryPendingWrites()) return fail(std::string("changes are still kept in memory: ") + sqlite3_errmsg(db_));
    if (!Exec(db_, "BEGIN IMMEDIATE")) return fail(sqlite3_errmsg(db_));
    if (!Exec(db_, kBumpGeneration) || !Exec(db_, "COMMIT")) {
        const std::string why = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return fail(why);
    }
    // The main file then holds the progress by itself, not only with the log beside it.
    sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);

    const std::string copy = BackupPath();
    const std::string temporary = copy + ".tmp";
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    sqlite3_stmt* vacuum = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?1", -1, &vacuum, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(vacuum, 1, temporary.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(vacuum);
    }
    const std::string why = sqlite3_errmsg(db_);
    sqlite3_finalize(vacuum);
    if (rc != SQLITE_DONE) {
        std::filesystem::remove(temporary, ec);
        return fail(why);
    }
    if (!prefs_internal::ReplaceFile(temporary, copy, error)) {
        std::filesystem::remove(temporary, ec);
        return fail(error);
    }
    return true;
}

}  // namespace eng
