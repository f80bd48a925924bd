#pragma once
// A headless world as the app builds it (input, tweens, UI events, null renderer, silent audio)
// over an in-memory store, the authored and generated resources, and an installed ads stand-in
// whose ads load at once and close themselves after a second. Panels open through UIManager and
// buttons are pressed through the pointer, as a finger would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/AudioManager.h"
#include "framework/FrameworkModule.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "hub/EventManager.h"
#include "game/data/ValueData.h"
#include "platform/ads_sdk/AdsSdk.h"
#include "platform/app/AppServices.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderModule.h"
#include "platform/systems/StandardSystems.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdmonManager.h"
#include "tests/support/TipsShown.h"
#include "tests/unit/TestResources.h"

namespace GameMain::Runtime::Testing {

using heap_test::GeneratedResources;
using heap_test::PicturesBuilt;
using heap_test::TipsShown;

class MenuPanelsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        if (!PicturesBuilt()) GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
        char pattern[] = "/tmp/heaptrio-menus-XXXXXX";
        if (mkdtemp(pattern)) folder_ = pattern;
        eng::AppServices::SetDataFolder(folder_);
        eng::AppServices::SetDeviceLanguageOverride("en");
        eng::Prefs::Install(store_.get());
        ValueData::ResetForTests();
        eng::Screen::SetSize(1080, 1920);
        eng::Resources::ClearRoots();
        eng::Resources::UnloadAll();
        eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
        eng::Resources::AddRoot(GeneratedResources());
        eng::Input::Reset();
        eng::RegisterRenderModule();
        Qel::RegisterFrameworkComponents();

        world_ = std::make_unique<eng::World>();
        eng::AddStandardSystems(*world_, eng::kAllSystems & ~eng::kPhysicsSystem);

        eng::AdsSettings ads;
        ads.initDelay = 0;
        ads.loadLatency = 0;
        ads.runSeconds = 1;
        ads.autoClose = true;
        ads.neverInitialize = !adsStart_;
        ads_ = std::make_unique<eng::AdsSdk>(ads);
        eng::AdsSdk::Install(ads_.get());
        AdmonManager::Instance()->Init();
        Qel::LanguageManager::Instance();
        Step(0.1f);
    }
    void TearDown() override {
        world_.reset();
        Qel::UIManager::Shutdown();
        eng::AdsSdk::Install(nullptr);
        ads_.reset();
        eng::Resources::UnloadAll();
        eng::Resources::ClearRoots();
        eng::Prefs::Install(nullptr);
        ValueData::ResetForTests();
        eng::Input::Reset();
        eng::AppServices::ResetState();
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // --- acting ---
    void Step(float seconds) {
        // The small slack keeps rounding from adding a frame: Step(0.1f) runs 6 frames, not 7.
        // Anything shorter than a frame still runs one, and zero runs none.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world_->Step(kFrame);
    }
    // A tap in the middle of `button`, through the pointer: press one frame, release the next.
    void Press(eng::Button* button) {
        // A fatal assertion returns from this helper only; the calling test carries on.
        ASSERT_NE(button, nullptr);
        const eng::Vec2 at = ScreenPoint(button);
        eng::Input::InjectPointer(at, true);
        world_->Step(kFrame);
        eng::Input::InjectPointer(at, false);
        world_->Step(kFrame);
    }
    void Press(const eng::Ref<eng::Button>& button) { Press(button.Get()); }
    // Changes the ads stand-in at run time (JSON keys of AdsSettings).
    void Ads(const char* json) {
        std::string error;
        ASSERT_TRUE(ads_->Configure(eng::Json::parse(json), error)) << error;
    }

    // --- reading ---
    static eng::Vec2 ScreenPoint(eng::Component* element) {
        auto* rect = element->GetComponent<eng::RectTransform>();
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre wherever the pivot
        // is: (0, 0) and (200, 100) give (100, 50).
        const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        eng::Canvas* canvas = element->gameObject()->GetComponentInParent<eng::Canvas>();
        return canvas->rootCanvas()->WorldToScreen(centre);
    }
    // Null counts as not shown, and an element under an inactive parent does too, even if it is
    // active itself.
    static bool Shown(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }
    template <class T>
    static bool Shown(const eng::Ref<T>& c) { return Shown(c.Get()); }
    // The marker tells a missing text component from one whose text is empty.
    static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
    static std::string Code(const char* code) { return Qel::LanguageManager::Instance()->GetText(code); }
    bool AdShowing() const { return ads_->IsShowing(); }

    // False (set by a derived fixture's constructor): the ads SDK never starts, so the ad service
    // drops every request without an answer.
    bool adsStart_ = true;
    std::unique_ptr<eng::PrefStore> store_ = eng::PrefStore::OpenInMemory();
    std::unique_ptr<eng::World> world_;
    std::unique_ptr<eng::AdsSdk> ads_;
    std::string folder_;
};

}  // namespace GameMain::Runtime::Testing
