#pragma once
// Runs the real heaptrio binary in drive mode and talks to it line by line, as a tool would.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace e2e {

class GameProcess {
public:
    // Starts `heaptrio --drive --headless --fast` plus `extraArgs`, with its data folder in `dataDir`.
    GameProcess(const std::string& dataDir, std::vector<std::string> extraArgs = {});
    ~GameProcess();  // closes the input and waits for the exit
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Sends one line and reads one answer line (empty when the game closed its output).
    std::string SendLine(const std::string& line);
    nlohmann::json Send(const nlohmann::json& command);

    // Closes the input and waits; the exit status, or -1 when killed by a signal.
    int Wait();
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int toGame_ = -1;
    int fromGame_ = -1;
    std::string buffer_;
    bool waited_ = false;
    int status_ = 0;
};

// In a forked child: runs `args` (the program first) in place of the child; never returns.
[[noreturn]] void ExecChild(std::vector<std::string> args);

// One run of the binary with exactly these arguments (no shell between): the exit code (-1 when
// killed by a signal) and what it wrote to standard output and standard error, together.
struct RunResult {
    int exit = -1;
    std::string output;
};
RunResult RunHeaptrio(const std::vector<std::string>& args);

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace e2e
