/*
 * Runs the SDK on files in a temporary folder: events wait in an outbox and, once Initialize and
 * then Start have been called, move to an event log that the tests read back. SendEvent works from
 * Open onwards, before or after the other two. A restart is imitated by dropping the SDK object
 * and opening another on the same folder, so what carries over must come from the files.
 */
#include "platform/attribution_sdk/AttributionSdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/attribution_sdk/AttributionListener.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// One test searches log lines and files for this exact text, so it must not turn up in an event
// name or value.
constexpr const char* kKey = "dev-key-Zq81xVw";
constexpr const char* kApp = "com.qelgames.heaptrio";

// Owns a temporary directory and removes it with its contents. Tests declare it before the SDK, so
// that the SDK is destroyed first and no longer uses the files when they are removed.
struct Folder {
    Folder() {
        // mkdtemp replaces the six X in place, so the pattern must be a writable string and
        // afterwards holds the real name. If it fails, path stays empty.
        std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-attr-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
};

// The folder is taken by reference, because the destructor of a copy would remove the directory
// while the test still uses it.
std::unique_ptr<AttributionSdk> OpenIn(const Folder& f) {
    std::string error;
    auto sdk = AttributionSdk::Open(f.path, error);
    EXPECT_TRUE(sdk) << error;
    return sdk;
}

std::vector<std::string> Names(const std::vector<AttributionEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

// Read as binary, so that the bytes of a database file can be searched unchanged.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AttributionSdk, EventsSentBeforeStartWaitInTheOutboxAndAreDeliveredInOrderAfterIt) {
    Folder folder;
    auto sdk = OpenIn(folder);
    // One event goes out before Initialize and one between Initialize and Start; both have to
    // wait.
    ASSERT_TRUE(sdk->SendEvent("LoadIV", {{"LoadIV", "1"}}));
    sdk->Initialize(kKey, kApp, nullptr);
    ASSERT_TRUE(sdk->SendEvent("LoadRV", {{"LoadRV", "1"}}));
    EXPECT_EQ(Names(sdk->PendingEvents()), (std::vector<std::string>{"LoadIV", "LoadRV"}));
    EXPECT_TRUE(AttributionSdk::ReadEventLog(sdk->eventLogPath()).empty());

    sdk->Start();
    sdk->SendEvent("PlayIVsucceed", {{"PlayIVsucceed", "1"}});
    EXPECT_TRUE(sdk->PendingEvents().empty());
    const auto log = AttributionSdk::ReadEventLog(sdk->eventLogPath());
    EXPECT_EQ(Names(log), (std::vector<std::string>{"LoadIV", "LoadRV", "PlayIVsucceed"}));
    EXPECT_EQ(log[2].values, (AttributionSdk::Values{{"PlayIVsucceed", "1"}}));
    EXPECT_LT(log[0].seq, log[1].seq);
}

// The event log stops at its size and keeps one older file; what waits in the outbox when the log
// rolls over goes out whole into the new file.
TEST(AttributionSdk, TheEventLogRollsOverAtItsSizeAndLosesNoEventOfTheOutbox) {
    Folder folder;
    auto sdk = OpenIn(folder);
    // A small limit, so that sixty short events are enough to roll the log over.
    sdk->SetEventLogMaxBytes(2000);
    sdk->Initialize(kKey, kApp, nullptr);
    sdk->Start();
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(sdk->SendEvent("LoadIV", {{"n", std::to_string(i)}}));
    // Five more wait for a start, over a log already at its size.
    sdk.reset();
    sdk = OpenIn(folder);
    // Set again on the new object before Start, so that the waiting events meet the same limit.
    sdk->SetEventLogMaxBytes(2000);
    // These become numbers 61 to 65, as the numbering goes on from the sixty of the first run.
    for (int i = 60; i < 65; ++i) ASSERT_TRUE(sdk->SendEvent("LoadRV", {{"n", std::to_string(i)}}));
    sdk->Initialize(kKey, kApp, nullptr);
    sdk->Start();
    EXPECT_TRUE(sdk->PendingEvents().empty());

    const std::string old = folder.path + "/" + AttributionSdk::kOldEventLogFileName;
    const auto older = AttributionSdk::ReadEventLog(old);
    const auto current = AttributionSdk::ReadEventLog(sdk->eventLogPath());
    ASSERT_FALSE(older.empty());
    ASSERT_FALSE(current.empty());
    EXPECT_LE(std::filesystem::file_size(old), 2000u);
    // The two files hold the last events without a gap, the waiting five among them.
    EXPECT_EQ(current.back().seq, 65);
    // Only one older file is kept, so the earliest events may be gone; what must hold is that the
    // newer file starts right after the older one ends.
    EXPECT_EQ(older.back().seq + 1, current.front().seq);
    for (size_t i = 1; i < current.size(); ++i) EXPECT_EQ(current[i].seq, current[i - 1].seq + 1);
    int waited = 0;
    // Only the current file is counted, so a batch split by the rollover would give fewer than
    // five.
    for (const auto& e : current) waited += e.name == "LoadRV";
    EXPECT_EQ(waited, 5);
}

TEST(AttributionSdk, TheOutboxSurvivesARestartAndKeepsItsOrder) {
    Folder folder;
    {
        auto sdk = OpenIn(folder);
        sdk->Initialize(kKey, kApp, nullptr);
        sdk->SendEvent("EnterGame", {{"EnterGame", "1"}});
        sdk->SendEvent("PlayGame_1", {{"PlayGame_1", "1"}});
    }  // the process ends before Start
    auto sdk = OpenIn(folder);
    EXPECT_EQ(Names(sdk->PendingEvents()), (std::vector<std::string>{"EnterGame", "PlayGame_1"}));
    sdk->Initialize(kKey, kApp, nullptr);
    sdk->SendEvent("LoadRV", {{"LoadRV", "1"}});
    sdk->Start();
    EXPECT_EQ(Names(AttributionSdk::ReadEventLog(sdk->eventLogPath())),
              (std::vector<std::string>{"EnterGame", "PlayGame_1", "LoadRV"}));

    // Delivered events are not delivered again by the next run.
    sdk.reset();
    sdk = OpenIn(folder);
    sdk->Initialize(kKey, kApp, nullptr);
    sdk->Start();
    // A second delivery of the three events would make this six.
    EXPECT_EQ(AttributionSdk::ReadEventLog(sdk->eventLogPath()).size(), 3u);
}

TEST(AttributionSdk, TheDeveloperKeyIsInNoLogNoOutboxAndNoEventLog) {
    Folder folder;
    // Capturing starts before the SDK is opened, so lines from its whole life are searched.
    Log::Capture log;
    {
        auto sdk = OpenIn(folder);
        sdk->Initialize(kKey, kApp, nullptr);
        // This event passes through the outbox before Start and the next is sent after it, so both
        // ways are covered.
        sdk->SendEvent("Kept", {{"Kept", "1"}});
        sdk->Start();
        sdk->SendEvent("Sent", {{"Sent", "1"}});
        sdk->SendEvent("", {});  // an error line, to be sure errors do not carry it either
    }
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
    // The SDK is already destroyed here, and each entry in the folder is read, not just the outbox
    // and the log known by name.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        EXPECT_EQ(ReadAll(entry.path().string()).find(kKey), std::string::npos) << entry.path();
}

TEST(AttributionSdk, RefusesANamelessEventAStartBeforeInitialiseAndAnUnusableFolder) {
    Folder folder;
    Log::Capture log;
    auto sdk = OpenIn(folder);
    EXPECT_FALSE(sdk->SendEvent("", {{"a", "1"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "without a name"));
    sdk->Start();
    EXPECT_FALSE(sdk->started());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Start before Initialize"));

    std::string error;
    // The parent folder does not exist. Open does not create it, but returns null and names the
    // database path in the error.
    EXPECT_EQ(AttributionSdk::Open(folder.path + "/missing/deeper", error), nullptr);
    EXPECT_NE(error.find(folder.path + "/missing/deeper/attribution.db"), std::string::npos) << error;
}

TEST(AttributionSdk, TheListenerHearsTheConversionDataOnStart) {
    // Declared before the SDK that is given its address, so it is destroyed after it.
    struct Listener : AttributionListener {
        std::map<std::string, std::string> data;
        void OnConversionDataSuccess(const std::map<std::string, std::string>& d) override { data = d; }
    } listener;
    Folder folder;
    auto sdk = OpenIn(folder);
    sdk->Initialize(kKey, kApp, &listener);
    sdk->Start();
    // Read straight after Start without waiting, so the listener must have been called by the time
    // Start returns.
    EXPECT_EQ(listener.data.at("af_status"), "Organic");
}

}  // namespace
}  // namespace eng
