/*
 * Starts the binary as a child process by fork and exec, with pipes in place of its standard
 * streams. A GameProcess keeps its child alive for an exchange of lines, one answer read per
 * command sent, until Wait closes the input and reaps it. RunHeaptrio instead collects all output
 * of a single run.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace e2e {

GameProcess::GameProcess(const std::string& dataDir, std::vector<std::string> extraArgs) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args{HEAPTRIO_EXE, "--drive", "--headless", "--fast", "--data-dir", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        ExecChild(std::move(args));
    }
    // The parent drops the child's ends; while it held out[1], read could never report end of file
    // after the game exits.
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
    // Writing to a game that has exited now fails in write, so SendLine returns "" instead of the
    // signal ending the test process.
    signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess() { Wait(); }

std::string GameProcess::SendLine(const std::string& line) {
    std::string data = line + "\n";
    if (write(toGame_, data.data(), data.size()) != static_cast<ssize_t>(data.size())) return "";
    for (;;) {
        // A read may bring part of a line or several: from "a\nb" this returns "a" and keeps "b"
        // for the next call.
        auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string answer = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return answer;
        }
        char chunk[4096];
        ssize_t n = read(fromGame_, chunk, sizeof chunk);
        if (n <= 0) return "";
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

nlohmann::json GameProcess::Send(const nlohmann::json& command) {
    std::string answer = SendLine(command.dump());
    auto parsed = nlohmann::json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "no JSON answer: " + answer}};
    return parsed;
}

int GameProcess::Wait() {
    // The destructor calls this again after an explicit Wait, so the child is reaped once and its
    // status remembered.
    if (waited_) return status_;
    waited_ = true;
    if (toGame_ >= 0) close(toGame_);
    int raw = 0;
    waitpid(pid_, &raw, 0);
    if (fromGame_ >= 0) close(fromGame_);
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
}

void ExecChild(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

RunResult RunHeaptrio(const std::vector<std::string>& args) {
    RunResult result;
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> all{HEAPTRIO_EXE};
    all.insert(all.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        const int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        ExecChild(std::move(all));
    }
    close(out[1]);
    char chunk[4096];
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) result.output.append(chunk, static_cast<size_t>(n));
    close(out[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    result.exit = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-e2e-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace e2e
