#include "platform/prefs/PrefRecovery.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PrefFiles_internal.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// "20270115-142233": when the files were found spoilt, in UTC.
std::string Stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// SQLite ignores a log whose header is not its own and writes over it; its bytes would be
// lost without a word. A sound header has the magic number and a matching checksum.
bool WalHeaderSound(const std::string& wal) {
    std::ifstream in(wal, std::ios::binary);
    unsigned char h[32];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    const uint32_t magic = BigEndian(h);
    if (magic != 0x377f0682 && magic != 0x377f0683) return false;
    // The log's own checksum over the first 24 bytes, in the byte order the magic names.
    const bool big = magic & 1;
    auto word = [&](int i) {
        const unsigned char* p = h + 4 * i;
        return big ? BigEndian(p) : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    };
    uint32_t s1 = 0, s2 = 0;
    for (int i = 0; i < 6; i += 2) {
        s1 += word(i) + s2;
        s2 += word(i + 1) + s1;
    }
    return s1 == BigEndian(h + 24) && s2 == BigEndian(h + 28);
}

// SQLite's own first bytes. Checked before SQLite opens the file: closing a connection to a
// spoilt file deletes the log beside it, bytes and all.
bool MainHeaderSound(const std::string& main) {
    static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::ifstream in(main, std::ios::binary);
    char h[16];
    return in.read(h, sizeof h) && std::memcmp(h, kHeader, sizeof h) == 0;
}

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The files of one store and what happened to them on this start.
class Repair {
public:
    Repair(const std::string& folder, PrefDurability durability)
        : folder_(folder),
          main_((fs::path(folder) / PrefStore::kFileName).string()),
          wal_(main_ + "-wal"),
          shm_(main_ + "-shm"),
          backup_(main_ + std::string(PrefStore::kBackupSuffix)),
          durability_(durability) {}

    std::unique_ptr<PrefStore> Run(std::string& error) {
        if (!CheckPlace(error)) return nullptr;
        mainExisted_ = Exists(main_);
        // A missing or empty main file holds nothing of the player's: what SQLite makes of it goes.
        heldNothing_ = SizeOf(main_) == 0;
        if (SizeOf(wal_) > 0 && !WalHeaderSound(wal_)) {
            Add("its log is garbled");
            MoveAside(wal_);
            Remove(shm_);
        } else if (heldNothing_ && SizeOf(wal_) > 0) {
            // A log holds changes to pages of the main file; with no main file they mean nothing.
            Add("its log is left without the file it belongs to");
            MoveAside(wal_);
            Remove(shm_);
        }
        std::unique_ptr<PrefStore> store;
        if (!heldNothing_ && !MainHeaderSound(main_)) {
            Add("it is not a database");
            store = Restore(error);
        } else {
            PrefOpenProblem problem = PrefOpenProblem::None;
            std::string why;
            store = PrefStore::Open(main_, why, durability_, &problem);
            if (!store && problem != PrefOpenProblem::Damaged) return Refuse(problem, why, error);
            if (!store) {
                Add(why);
                store = Restore(error);
            }
        }
        if (store && Exists(backup_)) {
            // A copy newer than the store: the store lost writes (emptied, its log cut short).
            const int64_t copy = PrefStore::ReadGeneration(backup_);
            const int64_t held = store->Generation();
            if (copy > held) {
                Add(!mainExisted_ ? "it is missing"
                    : heldNothing_ ? "it is empty"
                                   : "it holds less than its last good copy (generation " + std::to_string(held) +
                                         " of " + std::to_string(copy) + ")");
                store.reset();
                store = Restore(error);
            }
        }
        if (!store) return nullptr;
        Report();
        return store;
    }

private:
    bool CheckPlace(std::string& error) {
        std::error_code ec;
        const std::string fix = " or start the game with --data-dir naming a folder you can write";
        if (!fs::is_directory(folder_, ec)) {
            error = "the data folder " + folder_ + " is missing and cannot be made: create it" + fix;
            return false;
        }
        if (fs::is_directory(main_, ec)) {
            error = "the data folder " + folder_ + " has a folder named " + std::string(PrefStore::kFileName) +
                    " where the game keeps its progress: move that folder away" + fix;
            return false;
        }
        if (::access(folder_.c_str(), W_OK | X_OK) != 0) {
            error = "the data folder " + folder_ + " cannot be written (" + std::strerror(errno) +
                    "): give yourself write permission to it" + fix;
            return false;
        }
        return true;
    }

    std::unique_ptr<PrefStore> Refuse(PrefOpenProblem problem, const std::string& why, std::string& error) {
        const std::string fix = " or start the game with --data-dir naming another folder";
        if (problem == PrefOpenProblem::DiskFull)
            error = "the disk of the data folder " + folder_ + " is full: free some space on it" + fix + " (" + why + ")";
        else
            error = "the game's progress cannot be kept in the data folder " + folder_ + " (" + why +
                    "): make the folder and its files writable" + fix;
        return nullptr;
    }

    // Moves the spoilt store aside and brings the copy back; a fresh store when there is none.
    std::unique_ptr<PrefStore> Restore(std::string& error) {
        MoveAside(main_);
        MoveAside(wal_);
        Remove(shm_);
        std::string why;
        const int64_t copy = Exists(backup_) ? PrefStore::ReadGeneration(backup_) : -1;
        heldNothing_ = false;
        if (copy >= 0 && prefs_internal::CopyFile(backup_, main_, why)) {
            std::unique_ptr<PrefStore> store = PrefStore::Open(main_, why, durability_);
            if (store) {
                restored_ = true;
                return store;
            }
            heldNothing_ = true;  // only a copy of the copy
            MoveAside(main_);
        }
        if (Exists(backup_)) copyProblem_ = copy < 0 ? "the copy " + backup_ + " is spoilt too" : why;
        PrefOpenProblem problem = PrefOpenProblem::None;
        std::unique_ptr<PrefStore> store = PrefStore::Open(main_, why, durability_, &problem);
        if (!store) {
            Report();
            return Refuse(problem, why, error);
        }
        return store;
    }

    void Add(const std::string& why) { what_ += (what_.empty() ? "" : "; ") + why; }

    // Renames a file with bytes worth keeping; an empty one only goes.
    void MoveAside(const std::string& path) {
        if (!Exists(path)) return;
        if (SizeOf(path) == 0 || (path == main_ && heldNothing_)) {
            Remove(path);
            return;
        }
        std::string target = path + std::string(PrefRecovery::kDamagedSuffix) + Stamp();
        for (int n = 2; Exists(target); ++n) target = path + std::string(PrefRecovery::kDamagedSuffix) + Stamp() + "-" + std::to_string(n);
        std::error_code ec;
        fs::rename(path, target, ec);
        if (ec) {
            Log::Error("preference store: cannot move " + path + " aside: " + ec.message());
            return;
        }
        moved_.push_back(fs::path(path).filename().string() + " -> " + fs::path(target).filename().string());
    }

    static void Remove(const std::string& path) {
        std::error_code ec;
        fs::remove(path, ec);
    }

    void Report() {
        if (what_.empty()) return;
        std::string line = "preference store " + main_ + " was spoilt (" + what_ + ")";
        if (!moved_.empty()) {
            line += "; moved aside, bytes kept:";
            for (size_t i = 0; i < moved_.size(); ++i) line += (i ? ", " : " ") + moved_[i];
        }
        if (restored_) line += "; restored the last good copy " + fs::path(backup_).filename().string();
        else if (!copyProblem_.empty()) line += "; " + copyProblem_ + ": starting with a fresh store";
        else line += "; no good copy to restore: starting with a fresh store";
        Log::Warning(line);
        what_.clear();
    }

    std::string folder_, main_, wal_, shm_, backup_;
    PrefDurability durability_;
    std::string what_;                // why the store was spoilt; empty while it is sound
    std::vector<std::string> moved_;  // "old -> new" names
    std::string copyProblem_;
    bool mainExisted_ = false;
    bool heldNothing_ = false;
    bool restored_ = false;
};

}  // namespace

std::unique_ptr<PrefStore> PrefRecovery::OpenInFolder(const std::string& folder, std::string& error,
                                                      PrefDurability durability) {
    error.clear();
    return Repair(folder, durability).Run(error);
}

}  // namespace eng
