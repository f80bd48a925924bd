/*
 * Starts the game as a child process with its standard output on a pipe and hands that output to
 * the caller line by line, then collects the exit status once. The bytes go through one buffer
 * that is cut at newlines, and the level-line parser works on the strings that come out. The store
 * readers are independent of the run object: they open a SQLite file, query it and fall back to
 * the struct's defaults for whatever is not there.
 */
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

AutoplayRun::AutoplayRun(const std::string& dataDir, const std::vector<std::string>& extraArgs)
    : logPath_(dataDir + "/autoplay-stderr.log") {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args{HEAPTRIO_EXE, "--autoplay", "--headless", "--fast", "--data-dir", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        // Append mode keeps the log of earlier runs on the same data folder, so Tail() can reach
        // back into them when the latest run wrote little.
        const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out[1], 1);
        if (log >= 0) dup2(log, 2);
        close(out[0]);
        ExecChild(std::move(args));
    }
    // The parent must drop its copy of the write end, or read() would never report the end of
    // output after the child exits.
    close(out[1]);
    out_ = out[0];
}

AutoplayRun::~AutoplayRun() {
    if (!waited_) Kill();
    Wait();
    if (out_ >= 0) close(out_);
}

std::optional<std::string> AutoplayRun::NextLine(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Buffered lines go out before the end flag or the deadline is looked at, so one read that
        // brought three lines serves three calls, even after the child has closed its output.
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            lines_.push_back(line);
            return line;
        }
        if (ended_) return std::nullopt;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{out_, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the remaining time is worked
        // out afresh and ends the wait once it is used up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = read(out_, chunk, sizeof chunk);
        if (n <= 0) ended_ = true;
        else buffer_.append(chunk, static_cast<size_t>(n));
    }
}

int AutoplayRun::Wait() {
    // A child can be reaped only once, so later calls return the stored status. A run ended by
    // SIGKILL (9) gives 137.
    if (waited_) return status_;
    waited_ = true;
    int raw = 0;
    waitpid(pid_, &raw, 0);
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return status_;
}

void AutoplayRun::Kill() {
    // After reaping, the system may give the pid to another process, so no signal is sent then.
    if (!waited_) kill(pid_, SIGKILL);
}

std::string AutoplayRun::Tail(int count) const {
    std::ifstream in(logPath_);
    std::deque<std::string> last;
    for (std::string line; std::getline(in, line);) {
        last.push_back(line);
        if (static_cast<int>(last.size()) > count) last.pop_front();
    }
    std::string out;
    for (const std::string& line : last) out += line + "\n";
    return out;
}

std::optional<LevelLine> ParseLevelLine(const std::string& line) {
    LevelLine l;
    char result[8] = {};
    // All five fields must convert, which rejects other output. The width 7 leaves room for the
    // terminator in the 8-byte buffer.
    if (std::sscanf(line.c_str(), "level=%d result=%7s score=%d coins=%lf seconds=%lf", &l.level, result, &l.score,
                    &l.coins, &l.seconds) != 5)
        return std::nullopt;
    l.won = std::strcmp(result, "won") == 0;
    return l;
}

long ResidentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

namespace {

StoredProgress ReadStoreAt(const std::string& path, int flags) {
    StoredProgress p;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return p;
    }
    p.opened = true;
    auto each = [db](const char* sql, auto row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW) row(stmt);
        sqlite3_finalize(stmt);
    };
    each("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        // Rows are joined without a separator, so the text equals "ok" only when the check reports
        // nothing else.
        p.integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    each("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        if (key == "PibbleGame_gold") p.gold = sqlite3_column_double(s, 1);
        if (key == "PibbleGame_CurrentMaxLevel") p.maxLevel = sqlite3_column_int(s, 1);
        if (key == "PibbleGame_CurrentShowLevel") p.selectedLevel = sqlite3_column_int(s, 1);
        if (key == "PibbleGame_CurrentGameCount") p.games = sqlite3_column_int(s, 1);
    });
    sqlite3_close(db);
    return p;
}

}  // namespace

// Read-write, as the game opens it: a killed run leaves its last writes in the WAL.
StoredProgress ReadStore(const std::string& dataDir) { return ReadStoreAt(dataDir + "/prefs.db", SQLITE_OPEN_READWRITE); }

StoredProgress ReadStoreFile(const std::string& path) { return ReadStoreAt(path, SQLITE_OPEN_READONLY); }

bool LongRun() {
    const char* value = std::getenv("HEAP_LONG");
    return value && std::string(value) == "1";
}

}  // namespace e2e
