#pragma once
// The debug log: info, warning and error, texts written verbatim. Console by default; a log
// file in the data folder once OpenFile is called; a capture sink lets tests assert what was
// logged (and fail on what was not expected).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {

// --- writing ---
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

// --- sinks ---
// Also writes every line to `path` (appended, each line flushed so a crash keeps it), in place
// of any file opened before; false (and logs why) when the file cannot be opened. A file that
// would grow past `maxBytes` is kept as one older file ("heaptrio.log" -> "heaptrio.1.log",
// replacing the one before) and a new one is begun, so the log never fills the disk.
inline constexpr size_t kFileMaxBytes = 2 * 1024 * 1024;
bool OpenFile(const std::string& path, size_t maxBytes = kFileMaxBytes);
// Stops writing to the file opened by OpenFile, if any.
void CloseFile();
// Console output on or off (tests and the drive mode keep stdout clean).
void SetConsole(bool on);

// --- capture, for tests ---
// While a LogCapture lives, every line is also kept in memory. Captures nest.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when some line of this level contains `part`.
    bool Contains(LogLevel level, std::string_view part) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend void Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    Capture* outer_;
};

void Write(LogLevel level, std::string_view text);

}  // namespace Log
}  // namespace eng
