#include "ScreensFixture.h"

#include <fstream>
#include <sstream>

#include <unistd.h>

#include "framework/FrameworkModule.h"
#include "game/data/ValueData.h"
#include "game/screens/ScreensModule.h"
#include "game/screens/ThemeManager.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/mesh/MeshResources.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/systems/StandardSystems.h"
#include "tests/unit/TestResources.h"

namespace GameMain::Runtime::test {

namespace {

using heap_test::GeneratedResources;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's template with its panel component swapped for the stand-in.
void WriteStandIn(const std::filesystem::path& dir, const std::string& panel, const std::string& standIn) {
    std::string text = ReadFile(std::string(HEAP_SOURCE_DIR) + "/resources/Panels/" + panel + ".json");
    const std::string from = "\"type\": \"" + panel + "\"";
    // The type entry must be present with exactly this spacing: when find returns npos, replace
    // throws std::out_of_range, so a reformatted template stops the set-up instead of loading the
    // real panel.
    text.replace(text.find(from), from.size(), "\"type\": \"" + standIn + "\"");
    std::ofstream(dir / "Panels" / (standIn + ".json")) << text;
}

}  // namespace

void ScreensFixture::SetUp() {
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    // The test's name and the process id keep the directories of tests running in parallel apart,
    // since TearDown deletes the whole directory.
    data_ = std::filesystem::temp_directory_path() /
            ("heap_screens_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    std::filesystem::create_directories(data_ / "Panels");
    WriteStandIn(data_, "UILoading", "TestLoading");
    WriteStandIn(data_, "UISelectedLevel", "TestSelectedLevel");
    std::ofstream(data_ / "UIPanelTypeJson.json") << R"({"panelInfoList": [
        {"panelName": "TestSelectedLevel", "path": "Panels/TestSelectedLevel", "Order": 10},
        {"panelName": "UITitle", "path": "Panels/UITitle", "Order": 14},
        {"panelName": "TestLoading", "path": "Panels/TestLoading", "Order": 90}]})";

    // Install takes a raw pointer and store_ stays the owner, so TearDown installs nullptr before
    // the fixture's members are destroyed.
    eng::Prefs::Install(store_.get());
    ValueData::ResetForTests();
    eng::Screen::SetSize(1080, 1920);
    eng::AppServices::SetDeviceLanguageOverride("en");
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(data_.string());
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    world_ = std::make_unique<eng::World>();
    eng::AddStandardSystems(*world_, eng::kTweenSystem);
    eng::RegisterRenderModule();
    eng::RegisterMeshLoader();
    Qel::RegisterFrameworkComponents();
    RegisterScreenComponents();
    eng::ComponentRegistry::Register<TestLoading>("TestLoading");
    eng::ComponentRegistry::Register<TestSelectedLevel>("TestSelectedLevel");
    // The journal is a global shared by the tests in this program, so entries from an earlier test
    // would otherwise show up in this one.
    gJournal.clear();
    Qel::UIManager::CloseUIArges.Add(+[](Qel::UIBase* panel) {
        gJournal.push_back("close:" + Qel::UIManager::ShortName(panel->typeName()));
    });
}

void ScreensFixture::TearDown() {
    // GoogleTest calls TearDown even when SetUp skipped; without a world nothing below was set up.
    if (!world_) return;
    Qel::UIManager::Shutdown();
    world_.reset();
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
    eng::AppServices::ResetState();
    eng::Prefs::Install(nullptr);
    ValueData::ResetForTests();
    std::filesystem::remove_all(data_);
}

void ScreensFixture::Step(float seconds) {
    const float frame = 1.0f / 60.0f;
    // Adding 0.5 rounds to the nearest frame: 0.35 s is 21 frames, and a product just under 21
    // would otherwise be cut to 20.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) world_->Step(frame);
}

TestSelectedLevel* ScreensFixture::OpenLevelSelect(int maxLevel, int selectedLevel) {
    // Both levels are stored before opening because the panel builds its cards from them when it
    // opens.
    ValueData::SetCurrentMaxLevel(maxLevel);
    ValueData::SetCurrentSelectedLevel(selectedLevel);
    return Qel::UIManager::Instance().OpenCanvas<TestSelectedLevel>();
}

}  // namespace GameMain::Runtime::test
