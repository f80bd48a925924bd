/*
 * Exercises PrefStore through its public calls: typed reads with defaults, deletes, the revision
 * number, and what reaches the file. Tests of plain behaviour use an in-memory store; those about
 * the file make a TempFolder and open a store inside it, mostly through OpenFile. The folder is
 * declared before the store, so at the end of a test the store closes first and the folder goes
 * after it. The last tests disturb the file from outside, by copying it, protecting it or locking
 * it through a second SQLite connection, and check what the store then reports and keeps.
 */
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "platform/log/Log.h"
#include "tests/unit/platform/prefs/TempFolder.h"

using eng::PrefStore;

namespace {

// A failed open is recorded with the store's own message, but EXPECT does not stop the test, so
// the caller then gets null.
std::unique_ptr<PrefStore> OpenFile(const std::string& path) {
    std::string error;
    auto store = PrefStore::Open(path, error);
    EXPECT_TRUE(store) << error;
    return store;
}

}  // namespace

TEST(PrefStore, FreshStoreReadsEveryKeyAsTheGivenDefault) {
    TempFolder dir;
    std::unique_ptr<PrefStore> stores[] = {PrefStore::OpenInMemory(), OpenFile(dir.File("prefs.db"))};
    for (auto& store : stores) {
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel", 1), 1);
        EXPECT_EQ(store->GetInt("PibbleGame_propTime"), 0);
        EXPECT_EQ(store->GetFloat("PibbleGame_gold"), 0.0f);
        EXPECT_EQ(store->GetFloat("PibbleGame_gold", 2.5f), 2.5f);
        EXPECT_EQ(store->GetString("PibbleGame_CurrentTheme", "Fantastic"), "Fantastic");
        EXPECT_EQ(store->GetString("QelData_oneceLoginTime"), "");
        EXPECT_FALSE(store->HasKey("PibbleGame_gold"));
    }
}

// Each value is written, then read back through all three getters: the matching one returns
// it exactly, the other two give their defaults.
TEST(PrefStore, ValuesReadBackOnlyAsTheTypeTheyWereWrittenAs) {
    using Value = std::variant<int, float, std::string>;
    // The type of each literal picks the variant's alternative, and the trace below prints its
    // index: 0 for int, 1 for float, 2 for string. 1e-38f lies below the smallest normal float, so
    // it is lost if subnormals are flushed to zero. "a\0b" needs its explicit length of 3; without
    // it the string would end at the zero byte.
    const Value cases[] = {
        0, -1, INT_MIN, INT_MAX,
        0.0f, -0.5f, 1e-38f, std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
        std::string(), std::string("[0,3,7]"), std::string("中文 Русский"),
        std::string("a\0b", 3), std::string(100000, 'x'),
    };
    // One store and one key serve all cases, so each write also replaces the value before it,
    // sometimes with another type: once 0.0f follows INT_MAX, GetInt must give its default and not
    // the old int.
    auto store = PrefStore::OpenInMemory();
    for (const Value& v : cases) {
        SCOPED_TRACE(testing::Message() << "case of type " << v.index());
        if (auto* i = std::get_if<int>(&v)) {
            ASSERT_TRUE(store->SetInt("k", *i));
        }
        if (auto* f = std::get_if<float>(&v)) {
            ASSERT_TRUE(store->SetFloat("k", *f));
        }
        if (auto* s = std::get_if<std::string>(&v)) {
            ASSERT_TRUE(store->SetString("k", *s));
        }

        // The defaults 42, 4.5f and "d" are not among the cases, so a default cannot be mistaken
        // for a stored value.
        if (auto* i = std::get_if<int>(&v)) {
            EXPECT_EQ(store->GetInt("k", 42), *i);
        } else {
            EXPECT_EQ(store->GetInt("k", 42), 42);
        }
        if (auto* f = std::get_if<float>(&v)) {
            const float got = store->GetFloat("k", 4.5f);
            // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(got, *f);
            }
        } else {
            EXPECT_EQ(store->GetFloat("k", 4.5f), 4.5f);
        }
        if (auto* s = std::get_if<std::string>(&v)) {
            EXPECT_EQ(store->GetString("k", "d"), *s);
        } else {
            EXPECT_EQ(store->GetString("k", "d"), "d");
        }
        EXPECT_TRUE(store->HasKey("k"));
    }
}

TEST(PrefStore, KeysAreExactAndCaseSensitive) {
    auto store = PrefStore::OpenInMemory();
    store->SetInt("GameMain_IsMusic", 1);
    EXPECT_EQ(store->GetInt("gamemain_ismusic", 7), 7);
    EXPECT_EQ(store->GetInt("GameMain_IsMusic ", 7), 7);
    // The name is 16 characters long; with the zero byte and the x the key has 18. Code that took
    // the key as a C string would stop at the zero byte and find the stored 1.
    EXPECT_EQ(store->GetInt(std::string("GameMain_IsMusic\0x", 18), 7), 7);
    EXPECT_EQ(store->GetInt("GameMain_IsMusic", 7), 1);
}

TEST(PrefStore, HasDeleteAndDeleteAllRemoveOnlyWhatTheyName) {
    auto store = PrefStore::OpenInMemory();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    EXPECT_TRUE(store->HasKey("a") && store->HasKey("b") && store->HasKey("c"));

    EXPECT_TRUE(store->DeleteKey("b"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->DeleteKey("never-there"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(store->HasKey("a") && store->HasKey("c"));

    EXPECT_TRUE(store->DeleteAll());
    EXPECT_FALSE(store->HasKey("a") || store->HasKey("c"));
    store->SetInt("a", 5);  // the store goes on working after a clear
    EXPECT_EQ(store->GetInt("a"), 5);
}

TEST(PrefStore, EveryWriteCallChangesTheRevisionAndNoTwoStoresShareOne) {
    auto store = PrefStore::OpenInMemory();
    // The revision before any write is kept too, so the first write must also move away from it.
    std::vector<uint64_t> seen{store->revision()};
    const std::function<void()> writes[] = {
        [&] { store->SetInt("a", 1); },      [&] { store->SetInt("a", 1); },  // the same value too
        [&] { store->SetFloat("b", 2.0f); }, [&] { store->SetString("c", "3"); },
        [&] { store->DeleteKey("c"); },      [&] { store->DeleteAll(); },
    };
    for (const auto& write : writes) {
        write();
        seen.push_back(store->revision());
    }
    store->GetInt("a");
    store->HasKey("b");
    EXPECT_EQ(store->revision(), seen.back());  // reads leave it
    // A store made where the last one lived starts at a revision of its own.
    store.reset();
    store = PrefStore::OpenInMemory();
    seen.push_back(store->revision());
    // Sorting puts equal revisions side by side, so finding no equal neighbours proves all eight
    // distinct: the first, one after each of six writes, and the new store's. The test asks only
    // for difference, not for growth. The smallest is now in front, so one comparison shows that
    // none is zero.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_NE(seen.front(), 0u);
}

TEST(PrefStore, ValuesSurviveClosingAndReopeningTheFile) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = OpenFile(path);
        store->SetFloat("PibbleGame_gold", 125.5f);
        store->SetInt("PibbleGame_CurrentMaxLevel", 12);
        store->SetString("PibbleGame_HavaAccessTheme", "[0,3,7]");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }
    // The file was closed at the end of the block above, so these values come from disk. Each pass
    // closes its store before the next opens the same file in the other mode.
    for (auto durability : {eng::PrefDurability::Synced, eng::PrefDurability::ProcessSafe}) {
        std::string error;
        auto store = PrefStore::Open(path, error, durability);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetFloat("PibbleGame_gold"), 125.5f);
        EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel"), 12);
        EXPECT_EQ(store->GetString("PibbleGame_HavaAccessTheme"), "[0,3,7]");
        EXPECT_FALSE(store->HasKey("gone"));
    }
}

// What a crash leaves: the committed writes sit in the log file beside the store, not yet in
// the store itself. Copying both without closing is the same picture.
TEST(PrefStore, WritesAreCommittedBeforeTheCallReturns) {
    TempFolder dir;
    auto store = OpenFile(dir.File("prefs.db"));
    store->SetInt("a", 7);
    store->SetString("b", "seven");
    // The copy is made while the store is still open, because SQLite normally moves the log into
    // the database and deletes it when the last connection closes. The log's copy must be called
    // copy.db-wal: SQLite looks for it under the database's own name and replays the committed
    // writes from it.
    for (const char* suffix : {"", "-wal"})
        std::filesystem::copy_file(dir.File(std::string("prefs.db") + suffix),
                                   dir.File(std::string("copy.db") + suffix));
    auto copy = OpenFile(dir.File("copy.db"));
    EXPECT_EQ(copy->GetInt("a"), 7);
    EXPECT_EQ(copy->GetString("b"), "seven");
}

TEST(PrefStore, OpeningAPlaceThatCannotHoldAStoreFailsNamingThePath) {
    TempFolder dir;
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before any open is tried. The first line plus 5000 letters makes the file longer than 5000
    // bytes, which the size check below relies on.
    std::ofstream(dir.File("notes.txt")) << "these are not the droids you are looking for\n"
                                         << std::string(5000, 'z');
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a directory", dir.File("folder")},
        {"a file that is not a database", dir.File("notes.txt")},
        {"a place under a plain file", dir.File("notes.txt") + "/prefs.db"},
        {"a missing folder", dir.File("missing/prefs.db")},
        {"a read-only file system", "/proc/heaptrio-prefs.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(PrefStore::Open(c.path, error), nullptr);
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // The non-database file is left as it was.
    EXPECT_GT(std::filesystem::file_size(dir.File("notes.txt")), 5000u);
    std::string error;
    EXPECT_EQ(PrefStore::Open("", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(PrefStore, OpeningAWriteProtectedStoreFailsInsteadOfRunningWithoutSaving) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    // The temporary store is destroyed at the end of the statement, so the file exists and is
    // closed before its permissions change.
    OpenFile(path)->SetInt("a", 1);
    chmod(path.c_str(), 0444);
    std::string error;
    // SQLite itself may open a write-protected file as read-only and report success, so a plain
    // successful open does not show that writes will work.
    EXPECT_EQ(PrefStore::Open(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

// Another process holding the file's write lock past the wait: the write must say it failed,
// keep the value for the game, and write it once the lock is gone.
TEST(PrefStore, AWriteThatCannotBeCommittedReportsFailureKeepsTheValueAndWritesItLater) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenFile(path);
    // This write commits, so the file holds 3 when the lock is taken and a later 4 can only come
    // from the second write.
    store->SetInt("PibbleGame_propTime", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the write lock at once, whereas a plain BEGIN would wait for the first
    // statement that needs one. A second connection in this process is shut out just as another
    // process would be.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        eng::Log::Capture log;
        EXPECT_FALSE(store->SetInt("PibbleGame_propTime", 4));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "PibbleGame_propTime"));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, path));
    }
    EXPECT_TRUE(store->WritesPending());
    EXPECT_EQ(store->GetInt("PibbleGame_propTime"), 4);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The retry comes after the rollback has released the lock; before that it would meet the same
    // obstacle as the write.
    EXPECT_TRUE(store->RetryPendingWrites());
    EXPECT_FALSE(store->WritesPending());
    store.reset();
    // Reading through a newly opened store shows that the 4 reached the file and was not just held
    // in memory by the old one.
    EXPECT_EQ(OpenFile(path)->GetInt("PibbleGame_propTime"), 4);
}
