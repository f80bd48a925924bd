// 300 autoplayed levels in one run (HEAP_LONG=1, meant for the sanitizer build: scripts/soak):
// no sanitizer report, no leak at exit, and the resident memory after level 300 within 10 % of
// what it was after level 20.
#include "AutoplayRun.h"
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

namespace e2e {
namespace {

TEST(Soak, ThreeHundredLevelsRunCleanAndResidentMemoryStaysFlat) {
    if (!LongRun()) GTEST_SKIP() << "300 autoplayed levels take an hour in the sanitizer build; HEAP_LONG=1 (scripts/soak) runs them";
    constexpr int kEarly = 20, kLate = 300;
    TempDir dir;
    const auto start = std::chrono::steady_clock::now();
    // One level more than measured, so the process is still there when level 300 is read.
    AutoplayRun run(dir.path(), {"--seed", "11", "--levels", std::to_string(kLate + 1)});
    int levels = 0;
    long early = 0, late = 0;
    std::string recent;
    while (std::optional<std::string> line = run.NextLine(1800)) {
        if (!ParseLevelLine(*line)) continue;
        recent = *line;
        ++levels;
        if (levels == kEarly) early = ResidentKb(run.pid());
        if (levels == kLate) late = ResidentKb(run.pid());
    }
    const int status = run.Wait();
    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    std::cout << "soak: " << levels << " levels in " << minutes << " min; VmRSS " << early << " kB after level "
              << kEarly << ", " << late << " kB after level " << kLate << std::endl;
    ASSERT_EQ(status, 0) << "last line: " << recent << "\n" << run.Tail(60);
    ASSERT_EQ(levels, kLate + 1);
    const std::string log = run.Tail(100000);
    EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos);
    EXPECT_EQ(log.find("ERROR: LeakSanitizer"), std::string::npos);
    EXPECT_EQ(log.find("runtime error:"), std::string::npos);
    ASSERT_GT(early, 0);
    EXPECT_LE(std::abs(late - early), early / 10) << "VmRSS " << early << " kB at level " << kEarly << ", " << late
                                                    << " kB at level " << kLate;
}

}  // namespace
}  // namespace e2e
