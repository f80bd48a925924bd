#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/prefs/PrefStore.h"
#include "tests/unit/platform/prefs/TempFolder.h"

using eng::PrefStore;

// A writer process is killed at random moments while it writes; every time, the store must
// open, be intact, and hold exactly the writes that returned (plus perhaps the one in flight).
namespace {

// The writer cycles through kSlots slots: slot s of round r holds the counter r + 1 as an
// int, a float or a string, so the whole store is a function of how many writes were made.
constexpr int kKeys = 8;
constexpr int kSlots = kKeys * 3;

std::string SlotKey(int slot) { return "slot" + std::to_string(slot); }

// The counter a slot holds after `writes` writes; 0 when it was never written.
long Expected(long writes, int slot) { return writes > slot ? (writes - slot - 1) / kSlots + 1 : 0; }

void WriteSlot(PrefStore& store, long index) {
    const int slot = static_cast<int>(index % kSlots);
    const long value = index / kSlots + 1;
    const std::string key = SlotKey(slot);
    switch (slot % 3) {
        case 0: store.SetInt(key, static_cast<int>(value)); break;
        case 1: store.SetFloat(key, static_cast<float>(value)); break;
        // Long enough to make some writes spill over several pages.
        case 2: store.SetString(key, std::to_string(value) + std::string(3000, '#')); break;
    }
}

long ReadSlot(const PrefStore& store, int slot) {
    const std::string key = SlotKey(slot);
    switch (slot % 3) {
        case 0: return store.GetInt(key, 0);
        case 1: return static_cast<long>(store.GetFloat(key, 0.0f));
        default: return std::atol(store.GetString(key, "0").c_str());
    }
}

// Runs in the child: continues the sequence from `*done` and publishes each finished write.
[[noreturn]] void Writer(const std::string& path, std::atomic<long>* done) {
    std::string error;
    auto store = PrefStore::Open(path, error);
    if (!store) _exit(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const long index = done->load();
        WriteSlot(*store, index);
        done->store(index + 1);
    }
    _exit(3);  // never killed: the parent failed to
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
        result = sqlite3_step(stmt) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

}  // namespace

TEST(PrefStoreCrash, AWriterKilledAtAnyMomentLosesAtMostTheWriteInFlight) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto* done = static_cast<std::atomic<long>*>(mmap(nullptr, sizeof(std::atomic<long>),
                                                      PROT_READ | PROT_WRITE,
                                                      MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(done, MAP_FAILED);
    new (done) std::atomic<long>(0);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifetimeUs(0, 60000);
    long writes = 0;  // what the store holds before each run
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run << " after " << writes << " writes");
        done->store(writes);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Writer(path, done);
        std::this_thread::sleep_for(std::chrono::microseconds(lifetimeUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

        const long returned = done->load();
        // A writer killed before it made the file leaves nothing to check (the first run's
        // random lifetime may be shorter than opening the store takes).
        if (returned == 0 && access(path.c_str(), F_OK) != 0) continue;
        ASSERT_EQ(IntegrityCheck(path), "ok");
        std::string error;
        auto store = PrefStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        // The in-flight write, the one after the last that returned, may or may not be there.
        long held = returned;
        if (ReadSlot(*store, static_cast<int>(returned % kSlots)) ==
            Expected(returned + 1, static_cast<int>(returned % kSlots)))
            held = returned + 1;
        for (int slot = 0; slot < kSlots; ++slot)
            ASSERT_EQ(ReadSlot(*store, slot), Expected(held, slot))
                << "slot " << slot << ", " << returned << " writes returned";
        writes = held;
    }
    EXPECT_GT(writes, 0) << "no run got to write; the test proved nothing";
    munmap(done, sizeof(std::atomic<long>));
}
