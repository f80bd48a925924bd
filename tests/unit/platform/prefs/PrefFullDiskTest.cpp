// A full disk, played by the write-fault layer: the store keeps what it cannot write in memory,
// answers reads from there as if written, and writes it all once the disk takes writes again.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/WriteFaults.h"
#include "tests/unit/platform/prefs/TempFolder.h"

using eng::PrefStore;
using eng::WriteFaults;

namespace {

// Drives a PrefStore through refused writes by switching the fault layer on for a scope, and
// checks both what the store answers meanwhile and what reaches the file afterwards. DiskFull sets
// one switch shared by all stores in its constructor and clears it in its destructor, so the end
// of a block is the moment space returns. Opening the same path again shows what the file really
// holds, apart from what a live store keeps in memory.
struct DiskFull {
    DiskFull() { WriteFaults::SetDiskFull(true); }
    ~DiskFull() { WriteFaults::SetDiskFull(false); }
};

// Only opens the store and leaves the fault switch alone. A failure is reported without stopping
// the test, and the caller then gets null.
std::unique_ptr<PrefStore> OpenForFullDisk(const std::string& path) {
    std::string error;
    auto store = PrefStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
}

}  // namespace

TEST(PrefStoreFullDisk, WritesTheDiskRefusesReadBackAtOnceAndReachTheFileWhenSpaceReturns) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenForFullDisk(path);
    store->SetFloat("PibbleGame_gold", 100.0f);
    store->SetInt("gone", 1);
    {
        DiskFull full;
        eng::Log::Capture log;
        EXPECT_FALSE(store->SetFloat("PibbleGame_gold", 250.0f));
        EXPECT_FALSE(store->SetString("PibbleGame_NewHandStr", "[]"));
        EXPECT_FALSE(store->SetInt("PibbleGame_CurrentMaxLevel", 2));
        EXPECT_FALSE(store->DeleteKey("gone"));
        // A second refused write to the same key replaces the first, so 3 and not 2 must be read
        // back and later reach the file.
        EXPECT_FALSE(store->SetInt("PibbleGame_CurrentMaxLevel", 3));
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 1) << "one line for a run of refused writes, not one per write";
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "PibbleGame_gold"));

        EXPECT_TRUE(store->WritesPending());
        EXPECT_EQ(store->GetFloat("PibbleGame_gold"), 250.0f);
        EXPECT_EQ(store->GetString("PibbleGame_NewHandStr", "[1]"), "[]");
        EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel", 1), 3);
        EXPECT_FALSE(store->HasKey("gone"));
        // Kept values still read only as the type written.
        EXPECT_EQ(store->GetInt("PibbleGame_gold", -1), -1);
        EXPECT_FALSE(store->RetryPendingWrites());
        std::string error;
        // A copy made now would miss the waiting writes; it must fail and leave no backup file
        // behind.
        EXPECT_FALSE(store->SaveBackup(error));
        EXPECT_FALSE(std::filesystem::exists(store->BackupPath()));
    }
    // Another process sees only what reached the file.
    EXPECT_EQ(OpenForFullDisk(path)->GetFloat("PibbleGame_gold"), 100.0f);

    EXPECT_TRUE(store->SetInt("PibbleGame_propTime", 1)) << "the next write takes the kept ones along";
    EXPECT_FALSE(store->WritesPending());
    // Closed before reopening, so the values below can only come from the file.
    store.reset();
    auto reopened = OpenForFullDisk(path);
    EXPECT_EQ(reopened->GetFloat("PibbleGame_gold"), 250.0f);
    EXPECT_EQ(reopened->GetString("PibbleGame_NewHandStr"), "[]");
    EXPECT_EQ(reopened->GetInt("PibbleGame_CurrentMaxLevel"), 3);
    EXPECT_EQ(reopened->GetInt("PibbleGame_propTime"), 1);
    EXPECT_FALSE(reopened->HasKey("gone"));
}

TEST(PrefStoreFullDisk, AClearedStoreReadsEmptyUntilWrittenAndKeepsLaterWrites) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenForFullDisk(path);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    {
        DiskFull full;
        EXPECT_FALSE(store->DeleteAll());
        EXPECT_FALSE(store->HasKey("a"));
        // Written after the refused clear, so the order matters: replayed the other way round, the
        // clear would take the new b with it.
        EXPECT_FALSE(store->SetInt("b", 3));
        EXPECT_EQ(store->GetInt("a", -1), -1);
        EXPECT_EQ(store->GetInt("b"), 3);
    }
    // Closing tries once more.
    store.reset();
    auto reopened = OpenForFullDisk(path);
    EXPECT_FALSE(reopened->HasKey("a"));
    EXPECT_EQ(reopened->GetInt("b"), 3);
}

TEST(PrefStoreFullDisk, AStoreOnAFullDiskStillOpensWithWhatItHolds) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    // The temporary store closes at the end of this statement, while the disk still takes writes.
    OpenForFullDisk(path)->SetInt("PibbleGame_CurrentMaxLevel", 5);
    // Declared before the store, so it is destroyed after it: the store also closes on a full
    // disk.
    DiskFull full;
    auto store = OpenForFullDisk(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel"), 5);
    EXPECT_FALSE(store->SetInt("PibbleGame_CurrentMaxLevel", 6));
    EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel"), 6);

    // A fresh store cannot be set up at all: the problem says so.
    std::string error;
    eng::PrefOpenProblem problem = eng::PrefOpenProblem::None;
    EXPECT_EQ(PrefStore::Open(dir.File("fresh.db"), error, eng::PrefDurability::Synced, &problem), nullptr);
    EXPECT_EQ(problem, eng::PrefOpenProblem::DiskFull) << error;
}
