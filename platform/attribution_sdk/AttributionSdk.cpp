/*
 * Keeps events as rows in an SQLite outbox and, once started, moves them to an event log of JSON
 * lines. SendEvent inserts first and delivers second, so a failed log write leaves the row for a
 * later attempt. Start first delivers what earlier runs left behind, then tells the listener. One
 * mutex guards the start-up state, the outbox and the log; the methods ending in Locked expect the
 * caller to hold it.
 */
#include "platform/attribution_sdk/AttributionSdk.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/attribution_sdk/AttributionListener.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    // After a failed prepare stmt_ is null, which sqlite3_finalize accepts as a no-op.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

std::string Column(sqlite3_stmt* s, int i) {
    // The text is fetched before its byte count, so the count belongs to the UTF-8 form. A NULL
    // column becomes an empty string.
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, i)) : std::string();
}

// Reads the connection's latest error, so call it before anything else uses the connection.
std::string DbError(sqlite3* db, const std::string& path) { return path + ": " + sqlite3_errmsg(db); }

}  // namespace

std::unique_ptr<AttributionSdk> AttributionSdk::Open(const std::string& folder, std::string& error) {
    // The object owns the handle from the start, so the early returns below close it through the
    // destructor.
    std::unique_ptr<AttributionSdk> sdk(new AttributionSdk());
    sdk->outboxPath_ = folder + "/" + kOutboxFileName;
    sdk->eventLogPath_ = folder + "/" + kEventLogFileName;
    if (folder.empty()) {
        error = "attribution outbox: no folder given";
        return nullptr;
    }
    if (sqlite3_open_v2(sdk->outboxPath_.c_str(), &sdk->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite normally gives a handle even when opening fails, and the reason is read from it;
        // the handle is null when memory for it ran out.
        error = "attribution outbox cannot be opened: " +
                (sdk->db_ ? DbError(sdk->db_, sdk->outboxPath_) : sdk->outboxPath_);
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock before reporting the database as busy.
    sqlite3_busy_timeout(sdk->db_, 2000);
    // FULL syncs the write-ahead log at each commit, so a stored event survives a power cut.
    // AUTOINCREMENT keeps seq rising after delivered rows are deleted; without it an emptied table
    // would number from 1 again.
    const char* setup =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS outbox(seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
        " params TEXT NOT NULL);";
    char* message = nullptr;
    if (sqlite3_exec(sdk->db_, setup, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "attribution outbox cannot be set up: " + sdk->outboxPath_ + ": " + (message ? message : "unknown");
        sqlite3_free(message);
        return nullptr;
    }
    return sdk;
}

// SQLite refuses to close while statements are open; the ones here are locals, finalised before
// their method returns.
AttributionSdk::~AttributionSdk() { sqlite3_close(db_); }

void AttributionSdk::Initialize(std::string_view devKey, std::string_view appId, AttributionListener* listener) {
    std::lock_guard lock(mutex_);
    if (devKey.empty()) Log::Warning("attribution SDK: the developer key is empty; events are kept but unattributed");
    devKey_ = devKey;
    // Read when a log line is written, so events queued earlier carry the id held at delivery.
    appId_ = appId;
    listener_ = listener;
    initialized_ = true;
}

void AttributionSdk::Start() {
    AttributionListener* listener = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!initialized_) {
            Log::Warning("attribution SDK: Start before Initialize is ignored");
            return;
        }
        // A repeated Start stops here, so the listener hears the conversion data once.
        if (started_) return;
        started_ = true;
        // A failure here does not stop the start: the rows remain and the next SendEvent tries
        // them again.
        DeliverPendingLocked();
        listener = listener_;
    }
    // Outside the lock: a receiver may send an event from here.
    if (listener) listener->OnConversionDataSuccess({{"af_status", "Organic"}, {"is_first_launch", "true"}});
}

bool AttributionSdk::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

bool AttributionSdk::started() const {
    std::lock_guard lock(mutex_);
    return started_;
}

bool AttributionSdk::SendEvent(std::string_view name, const Values& values) {
    if (name.empty()) {
        Log::Error("attribution SDK: an event without a name is not sent");
        return false;
    }
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO outbox(name, params) VALUES(?, ?)");
    const std::string params = Json(values).dump();
    if (insert.ok()) {
        // Bound values are data, so quotes in a name cannot change the SQL. The length is passed
        // because a string_view need not end in a zero, and SQLITE_TRANSIENT makes SQLite take its
        // own copy.
        sqlite3_bind_text(insert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, params.data(), static_cast<int>(params.size()), SQLITE_TRANSIENT);
    }
    if (!insert.ok() || sqlite3_step(insert.get()) != SQLITE_DONE) {
        Log::Error("attribution SDK: event \"" + std::string(name) + "\" lost, the outbox refused it: " +
                   DbError(db_, outboxPath_));
        return false;
    }
    // The result is left out of the return value: true means stored, even if the log could not be
    // written.
    if (started_) DeliverPendingLocked();
    return true;
}

std::vector<AttributionEvent> AttributionSdk::PendingEvents() const {
    std::lock_guard lock(mutex_);
    std::vector<AttributionEvent> events;
    Statement select(db_, "SELECT seq, name, params FROM outbox ORDER BY seq");
    while (select.ok() && sqlite3_step(select.get()) == SQLITE_ROW) {
        AttributionEvent e{sqlite3_column_int64(select.get(), 0), Column(select.get(), 1), {}};
        // With exceptions off, bad JSON gives a discarded value, which is not an object, so the
        // event is listed without values.
        const Json params = Json::parse(Column(select.get(), 2), nullptr, false);
        if (params.is_object())
            for (const auto& [k, v] : params.items())
                if (v.is_string()) e.values[k] = v.get<std::string>();
        events.push_back(std::move(e));
    }
    return events;
}

// Appends every waiting event to the event log, then takes them out of the outbox. A crash in
// between delivers them again on the next start: at least once, never lost.
bool AttributionSdk::DeliverPendingLocked() {
    Statement select(db_, "SELECT seq, name, params FROM outbox ORDER BY seq");
    std::string lines;
    int64_t last = 0;
    while (select.ok() && sqlite3_step(select.get()) == SQLITE_ROW) {
        last = sqlite3_column_int64(select.get(), 0);
        Json params = Json::parse(Column(select.get(), 2), nullptr, false);
        if (!params.is_object()) params = Json::object();
        lines += Json{{"seq", last}, {"name", Column(select.get(), 1)}, {"values", params}, {"appId", appId_}}.dump() +
                 "\n";
    }
    // Numbering starts at 1, so 0 means that no row was read.
    if (last == 0) return true;
    // Must come before the log is opened, or the stream would go on writing into the renamed file.
    RollEventLogLocked(lines.size());
    std::ofstream log(eventLogPath_, std::ios::app | std::ios::binary);
    log << lines;
    // Pushes the buffered lines out now, so a write error shows in the stream's state before the
    // rows are deleted.
    log.flush();
    if (!log) {
        Log::Error("attribution SDK: the event log cannot be written, events stay in the outbox: " + eventLogPath_);
        return false;
    }
    // Rows were read in seq order, so last is the highest one written: after reading 4, 5 and 6
    // this deletes up to 6, and a later row 7 would stay.
    Statement remove(db_, "DELETE FROM outbox WHERE seq <= ?");
    if (remove.ok()) sqlite3_bind_int64(remove.get(), 1, last);
    if (!remove.ok() || sqlite3_step(remove.get()) != SQLITE_DONE) {
        Log::Error("attribution SDK: delivered events stay in the outbox: " + DbError(db_, outboxPath_));
        return false;
    }
    return true;
}

void AttributionSdk::SetEventLogMaxBytes(uintmax_t bytes) {
    std::lock_guard lock(mutex_);
    eventLogMaxBytes_ = bytes;
}

// Only delivered events are in the file: rolling it over loses none of the outbox's.
void AttributionSdk::RollEventLogLocked(size_t adding) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(eventLogPath_, ec);
    // A missing file sets ec and needs no rolling. With a limit of 2097152 and a size of 2097000,
    // adding 100 bytes fits and adding 200 rolls. An empty file is kept, so a batch above the
    // limit is still written whole.
    if (ec || size == 0 || size + adding <= eventLogMaxBytes_) return;
    const std::string old = (std::filesystem::path(eventLogPath_).parent_path() / kOldEventLogFileName).string();
    // The rename replaces an older file of that name. If it fails, delivery goes on into the
    // current log.
    std::filesystem::rename(eventLogPath_, old, ec);
    if (ec) Log::Warning("attribution SDK: the event log cannot be rolled over, it grows on: " + eventLogPath_ + ": " + ec.message());
}

std::vector<AttributionEvent> AttributionSdk::ReadEventLog(const std::string& path) {
    std::vector<AttributionEvent> events;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const Json j = Json::parse(line, nullptr, false);
        // A line cut short by a crash does not parse and is skipped here, as is one without a text
        // name.
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) continue;
        AttributionEvent e;
        e.seq = j.value("seq", int64_t{0});
        e.name = j["name"].get<std::string>();
        if (j.contains("values") && j["values"].is_object())
            for (const auto& [k, v] : j["values"].items())
                if (v.is_string()) e.values[k] = v.get<std::string>();
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace eng
