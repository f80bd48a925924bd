// A spoilt store never stops the game and never loses more than the last good copy holds: the
// spoilt files are moved aside with their bytes, the copy comes back, one line says so.
#include "platform/prefs/PrefRecovery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/log/Log.h"
#include "tests/unit/platform/prefs/TempFolder.h"

using eng::PrefRecovery;
using eng::PrefStore;
namespace fs = std::filesystem;

namespace {

// Spoils preference stores on disk in many ways, opens them through PrefRecovery and checks which
// values come back, which files are set aside and what is logged. Garbage comes from a seeded
// generator, so each run spoils the files with the same bytes. Stores prepares the sound files;
// the tests copy or damage them in folders of their own and then open those. The gold amount tells
// the states apart: 4000 is the first copy, 5000 the second, and 6000 a write made after it.
std::string RecoveryGarbage(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A file that is missing or cannot be opened gives an empty string, which the "missing" case below
// relies on.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held; the temporary stream is closed, and so flushed, before the
// function returns.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The files a store leaves behind at three moments: `old` as a process killed after the first
// copy and one more write left them (the main file at the first copy, the write in its log),
// then the second copy (coins 5000, level 5), then the store closed after a later write (6000).
struct Stores {
    // Must stay the first member, since the two paths below are built from it.
    TempFolder dir;
    std::string source = dir.File("source"), old = dir.File("old");

    Stores() {
        fs::create_directories(source);
        fs::create_directories(old);
        std::string error;
        auto store = PrefStore::Open(source + "/prefs.db", error);
        EXPECT_TRUE(store) << error;
        store->SetFloat("PibbleGame_gold", 4000.0f);
        store->SetInt("PibbleGame_CurrentMaxLevel", 4);
        EXPECT_TRUE(store->SaveBackup(error)) << error;
        store->SetFloat("PibbleGame_gold", 5000.0f);
        store->SetInt("PibbleGame_CurrentMaxLevel", 5);
        // Copied while the store is open, because the write of 5000 is then still in the log. The
        // next SaveBackup moves it into the main file.
        for (const char* file : {"prefs.db", "prefs.db-wal"}) fs::copy_file(source + "/" + file, old + "/" + file);
        EXPECT_TRUE(store->SaveBackup(error)) << error;
        store->SetFloat("PibbleGame_gold", 6000.0f);
    }
};

// Looks for the suffix anywhere in the name, so a main file and a log set aside count as two.
int CountDamaged(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        n += entry.path().filename().string().find(PrefRecovery::kDamagedSuffix) != std::string::npos;
    return n;
}

}  // namespace

TEST(PrefRecovery, ASpoiltOrSilentlyResetStoreComesBackFromItsLastGoodCopy) {
    Stores stores;
    const std::string garbage = RecoveryGarbage(8192, 7);
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> spoil;
        int moved;            // files kept aside
        const char* because;  // in the log line
    };
    const auto mainIs = [&](const std::string& bytes) {
        // Takes its own copy of the bytes, since the argument may be a temporary, as with the
        // empty string, that is gone by the time the case runs.
        return [&, bytes](const std::string& f) { WriteBytes(f + "/prefs.db", bytes); };
    };
    const auto oldWithLog = [&](std::function<void(std::string&)> change) {
        // Puts the older main file beside a changed log. That main file stops at the first copy,
        // so if the log is lost, the store is behind the backup from the second.
        return [&, change](const std::string& f) {
            fs::copy_file(stores.old + "/prefs.db", f + "/prefs.db", fs::copy_options::overwrite_existing);
            std::string wal = ReadBytes(stores.old + "/prefs.db-wal");
            change(wal);
            WriteBytes(f + "/prefs.db-wal", wal);
        };
    };
    // The number in each case counts the files set aside: the main file, or the main file with its
    // log. It is 0 where there are no bytes worth keeping, as with an empty or missing file.
    const Case cases[] = {
        {"not a database", mainIs(garbage), 1, "not a database"},
        {"not a database, its log sound",
         [&](const std::string& f) {
             WriteBytes(f + "/prefs.db", garbage);
             fs::copy_file(stores.old + "/prefs.db-wal", f + "/prefs.db-wal");
         },
         2, "not a database"},
        {"both spoilt",
         [&](const std::string& f) {
             WriteBytes(f + "/prefs.db", garbage);
             WriteBytes(f + "/prefs.db-wal", RecoveryGarbage(5000, 8));
         },
         2, "log is garbled"},
        {"emptied to 0 bytes", mainIs(""), 0, "it is empty"},
        {"pages garbled behind a sound header",
         [&](const std::string& f) {
             std::string bytes = ReadBytes(stores.source + "/prefs.db.backup");
             // Overwrites the second 4096 bytes with garbage of the same length. The start of the
             // file stays intact, so it still looks like a database until its contents are
             // checked.
             bytes.replace(4096, 4096, RecoveryGarbage(4096, 9));
             WriteBytes(f + "/prefs.db", bytes);
         },
         1, "fails its check"},
        // SQLite takes a cut log as empty (and closes it away): the main file is behind its copy.
        {"log cut short", oldWithLog([](std::string& wal) { wal.resize(40); }), 1, "holds less than"},
        {"log garbled", oldWithLog([](std::string& wal) { wal.replace(0, 16, RecoveryGarbage(16, 10)); }), 2,
         "log is garbled"},
        {"missing", [](const std::string&) {}, 0, "missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // Every case starts with the same sound copy, holding 5000 and level 5, so all of them
        // must end with the same values.
        fs::copy_file(stores.source + "/prefs.db.backup", folder.File("prefs.db.backup"));
        c.spoil(folder.path);
        // Read before opening, because recovery moves the file or puts the copy in its place.
        const std::string before = ReadBytes(folder.File("prefs.db"));

        eng::Log::Capture log;
        std::string error;
        auto store = PrefRecovery::OpenInFolder(folder.path, error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetFloat("PibbleGame_gold"), 5000.0f);
        EXPECT_EQ(store->GetInt("PibbleGame_CurrentMaxLevel"), 5);
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1);
        const std::string& line = log.Lines().back().text;
        EXPECT_NE(line.find(c.because), std::string::npos) << line;
        EXPECT_NE(line.find("restored the last good copy prefs.db.backup"), std::string::npos) << line;
        EXPECT_EQ(CountDamaged(folder.path), c.moved) << line;
        if (c.moved) {
            EXPECT_NE(line.find(".damaged-"), std::string::npos) << line;
        }
        // The bytes of a spoilt main file are kept as they were.
        for (const auto& entry : fs::directory_iterator(folder.path)) {
            const std::string name = entry.path().filename().string();
            // A match at position 0 means the name begins so; this leaves out a log set aside,
            // whose bytes are not those in before.
            if (name.rfind("prefs.db.damaged-", 0) == 0) {
                EXPECT_TRUE(ReadBytes(entry.path().string()) == before) << name << " holds other bytes";
            }
        }
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
    }
}

TEST(PrefRecovery, ASoundStoreOpensAsItIsWithoutAWord) {
    Stores stores;
    // Starts after Stores is built, so only what opening the store logs is counted.
    eng::Log::Capture log;
    std::string error;
    auto store = PrefRecovery::OpenInFolder(stores.source, error);
    ASSERT_TRUE(store) << error;
    // The copy holds 5000, so 6000 shows that the main file was used and not replaced.
    EXPECT_EQ(store->GetFloat("PibbleGame_gold"), 6000.0f) << "the writes after the copy stay";
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(CountDamaged(stores.source), 0);
}

TEST(PrefRecovery, WithoutAGoodCopyASpoiltStoreIsKeptAsideAndTheGameStartsFresh) {
    const std::string garbage = RecoveryGarbage(3000, 11);
    for (bool spoiltCopy : {false, true}) {
        SCOPED_TRACE(spoiltCopy ? "the copy is spoilt too" : "no copy");
        TempFolder folder;
        WriteBytes(folder.File("prefs.db"), garbage);
        if (spoiltCopy) WriteBytes(folder.File("prefs.db.backup"), RecoveryGarbage(3000, 12));
        eng::Log::Capture log;
        std::string error;
        auto store = PrefRecovery::OpenInFolder(folder.path, error);
        ASSERT_TRUE(store) << error;
        EXPECT_FALSE(store->HasKey("PibbleGame_gold"));
        // The fresh store must take writes too, not merely open.
        EXPECT_TRUE(store->SetInt("PibbleGame_CurrentMaxLevel", 2));
        ASSERT_EQ(log.Count(eng::LogLevel::Warning), 1);
        EXPECT_NE(log.Lines().back().text.find("starting with a fresh store"), std::string::npos);
        // One in both rounds: the spoilt main file is set aside, while a spoilt copy adds no
        // second damaged file.
        EXPECT_EQ(CountDamaged(folder.path), 1);
    }
}

TEST(PrefRecovery, APlaceThatCannotHoldAStoreIsRefusedNamingTheFolderAndTheWayOut) {
    TempFolder folder;
    // A folder with the store's name stands where the file should be, so no database can be opened
    // or created there.
    fs::create_directory(folder.File("prefs.db"));
    std::string error;
    EXPECT_EQ(PrefRecovery::OpenInFolder(folder.path, error), nullptr);
    EXPECT_NE(error.find(folder.path), std::string::npos) << error;
    EXPECT_NE(error.find("move that folder away"), std::string::npos) << error;
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;

    EXPECT_EQ(PrefRecovery::OpenInFolder(folder.File("missing/deeper"), error), nullptr);
    EXPECT_NE(error.find("missing/deeper"), std::string::npos) << error;

    // Root could write to the locked folder, so the last part would fail for no good reason. The
    // checks above have already run by then.
    if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
    TempFolder locked;
    // Without the write permission the folder can be listed and entered, but no file can be
    // created in it.
    fs::permissions(locked.path, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(PrefRecovery::OpenInFolder(locked.path, error), nullptr);
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    // Gives the permissions back before the TempFolder goes out of scope.
    fs::permissions(locked.path, fs::perms::owner_all);
}

// The copy holds the store at its last safe point, made through a temporary name; the main file
// holds the same by itself (the log was checkpointed), so losing the log loses nothing before it.
TEST(PrefRecovery, ASafePointLeavesACopyAndAMainFileThatHoldTheProgressByThemselves) {
    TempFolder folder;
    std::string error;
    auto store = PrefStore::Open(folder.File("prefs.db"), error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Generation(), 0);
    store->SetFloat("PibbleGame_gold", 5000.0f);
    ASSERT_TRUE(store->SaveBackup(error)) << error;
    // The second call follows with no write between: each safe point raises the generation by one,
    // whether or not values changed, so it goes from 0 to 2.
    ASSERT_TRUE(store->SaveBackup(error)) << error;
    EXPECT_EQ(store->Generation(), 2);
    EXPECT_EQ(PrefStore::ReadGeneration(store->BackupPath()), 2);
    EXPECT_FALSE(fs::exists(store->BackupPath() + ".tmp"));

    TempFolder mainOnly;
    // Only the main file is taken, without its log and while the store is still open. Had the log
    // not been checkpointed, 5000 would be missing here.
    fs::copy_file(folder.File("prefs.db"), mainOnly.File("prefs.db"));
    auto copy = PrefStore::Open(mainOnly.File("prefs.db"), error);
    ASSERT_TRUE(copy) << error;
    EXPECT_EQ(copy->GetFloat("PibbleGame_gold"), 5000.0f);

    // Clearing the store (the test panel) is progress too: the generation stays.
    store->DeleteAll();
    // If clearing set the number back to 0, the emptied store would look older than its copy at
    // generation 2, and the cleared progress could be restored from it.
    EXPECT_EQ(store->Generation(), 2);
}
