/*
 * Sends each line to spdlog and to a chain of in-memory captures, all held in one process-wide
 * state built on first use. Write is the single way in: under the mutex it copies the line to the
 * captures, then hands it to the logger's sinks. The sink functions and Capture edit the same
 * state under that mutex, which is not recursive, so none of them may log while holding it.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace eng::Log {
namespace {

struct State {
    std::mutex mutex;  // the ads SDK may log from its worker thread
    std::shared_ptr<spdlog::logger> logger;
    std::shared_ptr<spdlog::sinks::sink> console;
    std::shared_ptr<spdlog::sinks::sink> file;  // the one OpenFile added, or null
    bool consoleOn = true;
    Capture* capture = nullptr;
};

State& GetState() {
    static State s;
    if (!s.logger) {
        s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        s.logger = std::make_shared<spdlog::logger>("heaptrio", s.console);
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        s.logger->set_level(spdlog::level::info);
        // Lines are rare; a line still in a buffer when the game dies is the one most wanted.
        s.logger->flush_on(spdlog::level::info);
    }
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Walks from the innermost capture outwards, so with two nested captures one line lands in
    // both.
    for (Capture* c = s.capture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
    // The text is an argument, not the format string, so braces in it print as they are.
    s.logger->log(ToSpd(level), "{}", text);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

bool OpenFile(const std::string& path, size_t maxBytes) {
    State& s = GetState();
    try {
        // Built before the lock and before the old sink is dropped: if this throws, the previous
        // file stays in use and the handler can log through Write without locking the mutex twice.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, 1);
        std::lock_guard lock(s.mutex);
        auto& sinks = s.logger->sinks();
        if (s.file) std::erase(sinks, s.file);
        s.file = sink;
        sinks.push_back(sink);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        Error(std::string("log file cannot be opened: ") + path + ": " + e.what());
        return false;
    }
}

void CloseFile() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    if (!s.file) return;
    std::erase(s.logger->sinks(), s.file);
    s.file.reset();
}

void SetConsole(bool on) {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    // Without this a second SetConsole(true) would insert the console sink again and print each
    // line twice.
    if (on == s.consoleOn) return;
    s.consoleOn = on;
    auto& sinks = s.logger->sinks();
    if (on) {
        sinks.insert(sinks.begin(), s.console);
    } else {
        std::erase(sinks, s.console);
    }
}

Capture::Capture() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    outer_ = s.capture;
    s.capture = this;
}

// Puts back the capture that was current at construction, so nested captures must end in reverse
// order of creation.
Capture::~Capture() {
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.capture = outer_;
}

bool Capture::Contains(LogLevel level, std::string_view part) const {
    for (const LogLine& l : lines_)
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    return false;
}

int Capture::Count(LogLevel level) const {
    int n = 0;
    for (const LogLine& l : lines_) n += l.level == level;
    return n;
}

}  // namespace eng::Log
