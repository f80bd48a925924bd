#pragma once
// Runs `heaptrio --autoplay --headless --fast` on a data folder and reads its lines as they
// come, so a test can watch a long run, measure it, or kill it at any moment. The game's log
// (standard error) goes to a file in the data folder; Tail() shows its end when a run fails.
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class AutoplayRun {
public:
    AutoplayRun(const std::string& dataDir, const std::vector<std::string>& extraArgs);
    ~AutoplayRun();  // kills a run still going and waits for it
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // The next line of standard output, waiting at most `seconds` of wall time; nothing at the
    // end of the output or when the time is up (ended() tells which).
    std::optional<std::string> NextLine(double seconds = 600);
    bool ended() const { return ended_; }
    // Every line read so far.
    const std::vector<std::string>& lines() const { return lines_; }

    // Waits for the exit: the exit code, or 128 + the signal that ended the run.
    int Wait();
    void Kill();  // SIGKILL, as a phone's system ends an app
    int pid() const { return pid_; }
    // The last `count` lines of the run's log.
    std::string Tail(int count = 30) const;

private:
    int pid_ = -1;
    int out_ = -1;
    std::string logPath_;
    std::string buffer_;
    std::vector<std::string> lines_;
    bool ended_ = false;
    bool waited_ = false;
    int status_ = 0;
};

// A level line of the run: "level=3 result=won score=120 coins=350 seconds=41.2".
struct LevelLine {
    int level = 0;
    bool won = false;
    int score = 0;
    double coins = 0;
    double seconds = 0;
};
std::optional<LevelLine> ParseLevelLine(const std::string& line);

// The resident memory of a running process in kB (VmRSS), 0 when it cannot be read.
long ResidentKb(int pid);

// The player's stored values, read from the data folder's store with SQLite as the game left it.
struct StoredProgress {
    bool opened = false;
    std::string integrity;  // "ok" for a sound file
    double gold = 0;
    int maxLevel = 1;
    int selectedLevel = 1;
    int games = 0;  // results seen (PibbleGame_CurrentGameCount)
};
StoredProgress ReadStore(const std::string& dataDir);
// The same from one store file (the last good copy beside the store, say), opened read-only.
StoredProgress ReadStoreFile(const std::string& path);

// The environment asks for the long forms of the tests (HEAP_LONG=1).
bool LongRun();

}  // namespace e2e
