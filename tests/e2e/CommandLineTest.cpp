// The command line refuses what it cannot mean as asked, naming the option, before anything is
// opened: an empty data folder (it would be the player's own), a resource folder that is not
// there or not a folder, a frame count past an int. A picture run is headless through and
// through, sound included.
#include "GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

TEST(CommandLine, OptionsThatCannotMeanWhatTheySayAreRefusedNamingTheOption) {
    TempDir dir;
    const std::string file = dir.path() + "/not-a-folder.txt";
    std::ofstream(file) << "x";
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir"},
        {{"--data-dir", dir.path(), "--resources", dir.path() + "/missing"}, "--resources"},
        {{"--data-dir", dir.path(), "--resources", file}, "--resources"},
        {{"--data-dir", dir.path(), "--frames", "2147483648"}, "--frames"},
        {{"--data-dir", dir.path(), "--frames", "99999999999999999999"}, "--frames"},
        {{"--data-dir", dir.path(), "--levels", "0"}, "--levels"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--fast"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = RunHeaptrio(args);
        SCOPED_TRACE(c.named);
        EXPECT_NE(run.exit, 0) << run.output;
        EXPECT_NE(run.exit, -1) << "ended by a signal: " << run.output;
        EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/prefs.db")) << "refused before the store was opened";

    // The same options with sound values run.
    const RunResult fine = RunHeaptrio({"--headless", "--fast", "--frames", "2", "--data-dir", dir.path(), "--resources", dir.path()});
    EXPECT_EQ(fine.exit, 0) << fine.output;
}

TEST(CommandLine, APictureRunIsSilentWithoutASoundDevice) {
    TempDir dir;
    const std::string picture = dir.path() + "/shot.png";
    const RunResult run =
        RunHeaptrio({"--pictures", "--fast", "--frames", "3", "--data-dir", dir.path(), "--screenshot", picture});
    ASSERT_EQ(run.exit, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(picture));
    std::ifstream in(dir.path() + "/heaptrio.log");
    std::stringstream log;
    log << in.rdbuf();
    EXPECT_EQ(log.str().find("sound output:"), std::string::npos) << "a sound device was opened";
    EXPECT_EQ(log.str().find("no sound device"), std::string::npos) << "a sound device was tried";
}

}  // namespace
}  // namespace e2e
