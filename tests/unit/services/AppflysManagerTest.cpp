/*
 * Checks the events AppflysManager sends by reading them back from the event log on disk. The
 * cases cover event names and values, calls made before Init, and which source the developer key
 * is taken from and that it stays out of logs and files. Each Facade points process-wide settings
 * (data folder, resource roots) at its own setup and resets the services when it goes, so two of
 * them should not be alive at once.
 */
#include "services/AppflysManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/Log.h"
#include "tests/unit/services/AdsFixture.h"

namespace GameMain::Runtime {
namespace {

using Strings = std::vector<std::string>;

// A scene with the facade, a data folder of its own and the repository's resources.
struct Facade {
    // The folder and resource root are in place before Instance() is asked for. Init() is left to
    // each test, because one of them needs calls made before it.
    Facade() {
        eng::AppServices::SetDataFolder(folder.path);
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        facade = AppflysManager::Instance();
    }
    // The body runs before any member is destroyed, so the services are reset while the world and
    // the folder still exist.
    ~Facade() { eng::AppServices::ResetState(); }
    std::vector<eng::AttributionEvent> Sent() const {
        return eng::AttributionSdk::ReadEventLog(folder.path + "/" + eng::AttributionSdk::kEventLogFileName);
    }

    // Declared before `world` so that it is destroyed after it: the folder is deleted last.
    Testing::TempFolder folder;
    eng::World world;
    AppflysManager* facade = nullptr;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AppflysManager, EventNamesJoinStemSuffixAndLevelWithoutSeparatorsAndCarryOnePair) {
    Facade f;
    f.facade->Init();
    struct Case {
        std::function<void(AppflysManager&)> send;
        const char* name;
    };
    // The suffix comes before the level, as in PlayGame(12, "rep") giving PlayGame_rep12. An empty
    // suffix adds nothing: PlayGame(3, {}) gives PlayGame_3.
    const Case cases[] = {
        {[](AppflysManager& a) { a.EnterGame(); }, "EnterGame"},
        {[](AppflysManager& a) { a.PlayGame(12, "rep"); }, "PlayGame_rep12"},
        {[](AppflysManager& a) { a.PlayGame(3, {}); }, "PlayGame_3"},
        {[](AppflysManager& a) { a.GameFaile(7, {}); }, "GameFaile_7"},
        {[](AppflysManager& a) { a.GetThemeGame("Forest"); }, "GetThemeGame_Forest"},
        {[](AppflysManager& a) { a.LoadRV(); }, "LoadRV"},
        {[](AppflysManager& a) { a.PlayRV("Succeed"); }, "PlayRVSucceed"},
        {[](AppflysManager& a) { a.LoadIV(); }, "LoadIV"},
        {[](AppflysManager& a) { a.PlayIV(""); }, "PlayIV"},
        {[](AppflysManager& a) { a.PlayIV("LoadUndone"); }, "PlayIVLoadUndone"},
        {[](AppflysManager& a) { a.PlayRVToIV({}); }, "PlayRVToIV"},
        {[](AppflysManager& a) { a.PlayRVToIV("failed"); }, "PlayRVToIVfailed"},
    };
    for (const Case& c : cases) c.send(*f.facade);
    const auto sent = f.Sent();
    // Must be an ASSERT: the loop below indexes `cases` by the number of events sent, so a surplus
    // event would read past the table.
    ASSERT_EQ(sent.size(), std::size(cases));
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].name, cases[i].name);
        // The single pair repeats the event's own name as its key, with the string "1" as its
        // value.
        EXPECT_EQ(sent[i].values, (AppflysManager::Values{{cases[i].name, "1"}})) << cases[i].name;
    }
}

TEST(AppflysManager, EventsBeforeInitAreDroppedSilentlyAndAMissingMapIsAnError) {
    Facade f;
    eng::Log::Capture log;
    f.facade->PlayGame(1, {});
    f.facade->LoadIV();
    EXPECT_TRUE(log.Lines().empty());
    f.facade->Init();
    EXPECT_TRUE(f.facade->sdk()->PendingEvents().empty()) << "dropped, not kept for later";
    // A null map is logged as an error and sends nothing, unlike the empty map below.
    f.facade->SendAFEvent("LoadRV", nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "空的传值"));
    AppflysManager::Values empty;
    f.facade->SendAFEvent("Bare", &empty);  // any map, an empty one too, is sent
    f.facade->LoadRV();
    const auto sent = f.Sent();
    // Only two of the five calls reach the log: both early ones and the null map leave no event.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "Bare");
    EXPECT_TRUE(sent[0].values.empty());
    EXPECT_EQ(sent[1].name, "LoadRV");
}

TEST(AppflysManager, TheDeveloperKeyComesFromTheAssetOrTheVariableAndIsNeverWrittenAnywhere) {
    const AdvAndDotScriptable asset{"app", "asset-key-4Tg7", "rv", "rv2", "iv", "iv2"};
    // The environment running the tests may already define the variable, which would win over the
    // asset.
    unsetenv(AppflysManager::kDevKeyVariable);
    EXPECT_EQ(AppflysManager::DeveloperKey(&asset), "asset-key-4Tg7");
    setenv(AppflysManager::kDevKeyVariable, "", 1);
    EXPECT_EQ(AppflysManager::DeveloperKey(&asset), "asset-key-4Tg7") << "an empty variable does not count";
    setenv(AppflysManager::kDevKeyVariable, "env-key-Qp93", 1);
    EXPECT_EQ(AppflysManager::DeveloperKey(&asset), "env-key-Qp93");
    unsetenv(AppflysManager::kDevKeyVariable);

    // The shipped asset's key, through a real start-up.
    const auto shipped = [] {
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        return eng::Resources::LoadConfig<AdvAndDotScriptable>(AdvAndDotScriptable::kResourcePath);
    }();
    ASSERT_TRUE(shipped);
    ASSERT_FALSE(shipped->AppsFlyerDevId.empty());
    // The first pass runs on the shipped key, the second on the variable's; each searches for the
    // key in effect.
    for (const bool fromVariable : {false, true}) {
        const std::string key = fromVariable ? "env-key-Qp93" : shipped->AppsFlyerDevId;
        if (fromVariable) setenv(AppflysManager::kDevKeyVariable, key.c_str(), 1);
        // Capturing starts before the facade exists, so lines logged during its construction are
        // searched too.
        eng::Log::Capture log;
        {
            Facade f;
            f.facade->Init();
            f.facade->EnterGame();
            f.facade->SendAFEvent("x", nullptr);
            // These two lines also prove that the capture holds start-up output; with an empty log
            // the search below would pass without checking anything.
            EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "AppsFlyer初始化完成："));
            EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "包名：com.qelgames.heaptrio"));
            for (const eng::LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(key), std::string::npos) << line.text;
            // Done inside the facade's scope, since its destructor deletes the folder.
            for (const auto& entry : std::filesystem::directory_iterator(f.folder.path))
                EXPECT_EQ(ReadAll(entry.path().string()).find(key), std::string::npos) << entry.path();
        }
        unsetenv(AppflysManager::kDevKeyVariable);
    }
}

}  // namespace
}  // namespace GameMain::Runtime
