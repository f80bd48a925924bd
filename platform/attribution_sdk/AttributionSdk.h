#pragma once
// The install-attribution SDK stand-in: initialise with the developer key and the application
// identifier, start, send named events with a text map. Every event first goes to a durable
// outbox (SQLite, `attribution.db` in the given folder); once started, the SDK delivers it by
// appending one JSON line to the event log (`events.jsonl`) and taking it out of the outbox.
// Events sent before Start wait in the outbox, also across a restart. The developer key lives
// only in memory: it is written to no log, outbox or event log. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace eng {

class AttributionListener;

// One event as the outbox and the event log hold it.
struct AttributionEvent {
    int64_t seq = 0;  // order of sending, from 1, kept across restarts
    std::string name;
    std::map<std::string, std::string> values;
};

class AttributionSdk {
public:
    using Values = std::map<std::string, std::string>;
    static constexpr const char* kOutboxFileName = "attribution.db";
    static constexpr const char* kEventLogFileName = "events.jsonl";
    // The event log is kept to about this size: past it the file becomes the one older file
    // ("events.1.jsonl", replacing the one before) and a new one is begun. Events still in the
    // outbox are untouched by that: they go out into the new file.
    static constexpr uintmax_t kEventLogMaxBytes = 2 * 1024 * 1024;
    static constexpr const char* kOldEventLogFileName = "events.1.jsonl";

    // --- opening ---
    // Opens (or creates) the outbox in `folder`; nullptr and `error` naming the file when it
    // cannot. Events left in it by an earlier run are delivered after the next Start.
    static std::unique_ptr<AttributionSdk> Open(const std::string& folder, std::string& error);
    ~AttributionSdk();
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    // --- start-up ---
    // Keeps the key and the application id for delivery; `listener` (not owned, may be null)
    // hears the conversion data after Start. A second call replaces the first.
    void Initialize(std::string_view devKey, std::string_view appId, AttributionListener* listener);
    // Begins delivery, first of what waits in the outbox. Refused (a warning) before Initialize.
    void Start();
    bool initialized() const;
    bool started() const;

    // --- events ---
    // Stores the event in the outbox and, once started, delivers it at once. An empty name is
    // refused with an error log. False when the event could not be stored.
    bool SendEvent(std::string_view name, const Values& values);
    // Events stored and not yet delivered, oldest first.
    std::vector<AttributionEvent> PendingEvents() const;

    // --- files ---
    const std::string& outboxPath() const { return outboxPath_; }
    const std::string& eventLogPath() const { return eventLogPath_; }
    // Another size for the event log (tests).
    void SetEventLogMaxBytes(uintmax_t bytes);
    // Reads an event log; lines that are not events are skipped.
    static std::vector<AttributionEvent> ReadEventLog(const std::string& path);

private:
    AttributionSdk() = default;
    bool DeliverPendingLocked();
    // Before `adding` more bytes: the log past its size becomes the older file.
    void RollEventLogLocked(size_t adding);

    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::string outboxPath_;
    std::string eventLogPath_;
    std::string devKey_;  // never leaves memory
    std::string appId_;
    AttributionListener* listener_ = nullptr;
    bool initialized_ = false;
    bool started_ = false;
    uintmax_t eventLogMaxBytes_ = kEventLogMaxBytes;
};

}  // namespace eng
