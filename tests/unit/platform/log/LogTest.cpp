/*
 * Exercises the log's three outputs: captures in memory, the file and the console. File tests
 * write into a temporary folder and read the result back, and the console test goes through
 * gtest's stderr capture. The open file and the console switch are shared by the whole process, so
 * a test that changes them puts them back before it ends.
 */
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace Log = eng::Log;
using eng::LogLevel;

namespace {

// A file that cannot be opened reads as an empty string, so a missing log fails the searches for
// an expected line instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct TempFolder {
    TempFolder() {
        // mkdtemp replaces the X's in place, so it needs a writable string, which afterwards holds
        // the path of a new folder that no other run shares.
        std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

}  // namespace

TEST(Log, CapturesKeepEveryLineVerbatimAndNest) {
    Log::Capture outer;
    Log::Info("UI面板是空的:UIGameMain");
    {
        // Both captures are alive here. The inner one sees just the two lines logged during its
        // life, while the outer one ends with all 1 + 2 + 1 = 4.
        Log::Capture inner;
        Log::Warning("暂无多语言文字：1001 {not a format}");
        Log::Error("要加载的音乐没有在资源中找到：Audio/通用按钮");
        ASSERT_EQ(inner.Lines().size(), 2u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(inner.Lines()[0].text, "暂无多语言文字：1001 {not a format}");
        EXPECT_TRUE(inner.Contains(LogLevel::Error, "Audio/通用按钮"));
        // Contains needs level and text to match on the same line: "Audio/" was logged, but as an
        // error.
        EXPECT_FALSE(inner.Contains(LogLevel::Warning, "Audio/"));
        EXPECT_FALSE(inner.Contains(LogLevel::Info, "UIGameMain"));
    }
    Log::Info("after");
    EXPECT_EQ(outer.Lines().size(), 4u);
    EXPECT_EQ(outer.Count(LogLevel::Info), 2);
    EXPECT_EQ(outer.Count(LogLevel::Error), 1);
    outer.Clear();
    EXPECT_TRUE(outer.Lines().empty());
}

TEST(Log, LinesFromAnotherThreadAreCapturedWhole) {
    Log::Capture log;
    std::thread worker([] {
        for (int i = 0; i < 200; ++i) Log::Info("ad event " + std::to_string(i));
    });
    for (int i = 0; i < 200; ++i) Log::Warning("main " + std::to_string(i));
    // The counts are final only after the join. The worker's lines must reach a capture opened on
    // the main thread, so captures cannot be per thread.
    worker.join();
    EXPECT_EQ(log.Count(LogLevel::Info), 200);
    EXPECT_EQ(log.Count(LogLevel::Warning), 200);
}

TEST(Log, TheFileGetsEveryLineAtOnceAndOnlyWhileOpen) {
    TempFolder dir;
    // The logs folder does not exist yet, so OpenFile has to create it.
    const auto first = dir.path / "logs" / "first.log";
    const auto second = dir.path / "second.log";
    ASSERT_TRUE(Log::OpenFile(first.string()));
    Log::Info("第一次于2024/3/9 23:30:00登录");  // no flush asked for: must be there already
    EXPECT_NE(ReadFile(first).find("[info] 第一次于2024/3/9 23:30:00登录"), std::string::npos);

    // The first file is still open here; opening another one must end writing to it without a
    // CloseFile.
    ASSERT_TRUE(Log::OpenFile(second.string()));
    Log::Error("only in the second");
    Log::CloseFile();
    Log::Warning("in neither");
    EXPECT_EQ(ReadFile(first).find("only in the second"), std::string::npos);
    EXPECT_NE(ReadFile(second).find("[error] only in the second"), std::string::npos);
    EXPECT_EQ(ReadFile(second).find("in neither"), std::string::npos);
}

// A long-running game logs on: the file stops at its size, one older file is kept, the newest
// lines are in the current file and nothing else piles up.
TEST(Log, TheFileRollsOverAtItsSizeKeepingOneOlderFile) {
    TempFolder dir;
    const auto file = dir.path / "heaptrio.log";
    constexpr size_t kMax = 20000;
    ASSERT_TRUE(Log::OpenFile(file.string(), kMax));
    Log::SetConsole(false);
    // Each message is at least 77 characters long, so 1000 of them pass 77,000 bytes. With a limit
    // of 20,000 the file must roll over at least three times, enough to show whether older files
    // pile up.
    for (int i = 0; i < 1000; ++i) Log::Info("autoplay: line " + std::to_string(i) + " " + std::string(60, '.'));
    Log::SetConsole(true);
    Log::CloseFile();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        ++files;
        EXPECT_LE(std::filesystem::file_size(entry.path()), kMax) << entry.path();
    }
    EXPECT_EQ(files, 2) << "the file and one older one";
    EXPECT_NE(ReadFile(file).find("autoplay: line 999 "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "heaptrio.1.log"));
}

TEST(Log, AFileThatCannotBeOpenedIsReportedByPath) {
    TempFolder dir;
    const std::string bad = (dir.path).string();  // a directory is not a log file
    Log::Capture log;
    EXPECT_FALSE(Log::OpenFile(bad));
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad));
}

TEST(Log, TheConsoleCanBeSwitchedOffAndOnAgain) {
    // gtest redirects stderr until GetCapturedStderr is called, so both lines have to be logged
    // between the two calls.
    testing::internal::CaptureStderr();
    Log::SetConsole(false);
    Log::Info("quiet line");
    Log::SetConsole(false);  // twice changes nothing
    Log::SetConsole(true);
    Log::SetConsole(true);
    Log::Info("loud line");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("quiet line"), std::string::npos);
    EXPECT_NE(err.find("loud line"), std::string::npos);
    // Switched on twice, still written once.
    EXPECT_EQ(err.find("loud line"), err.rfind("loud line"));
}
