/*
 * Exercises the panel manager from the registry load to the end of a close animation. Ordinary
 * panels go through a queue per order, in which the shown panel counts as the first entry and
 * later requests wait; popups bypass the queues and may have several copies. The tests step the
 * world by hand to move animations on, then compare isOpen, the object's active flag, the queue
 * lengths and the recorded notifications. The tests on broken registries replace the resource
 * roots before the first Instance() call, because the registry is read from whatever roots are in
 * place then.
 */
#include "framework/UIManager.h"

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FrameworkFixture.h"
#include "TestPanels.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace Qel::test {

HEAP_COMPONENT(FirstPanel);
HEAP_COMPONENT(SecondPanel);
HEAP_COMPONENT(TopPanel);
HEAP_COMPONENT(TestPopup);
HEAP_COMPONENT(Unlisted);
HEAP_COMPONENT(WrongClass);

namespace {

// Counts the two notifications and remembers who they named.
struct Notifications {
    static inline std::vector<UIBase*> opened, closed;
    static void Opened(UIBase* p) { opened.push_back(p); }
    static void Closed(UIBase* p) { closed.push_back(p); }
    // The lists are static because the listeners are plain functions, so entries from an earlier
    // fixture have to be cleared here.
    Notifications() {
        opened.clear();
        closed.clear();
        UIManager::OpenUIArges.Add(&Opened);
        UIManager::CloseUIArges.Add(&Closed);
    }
};

// The base class is built first, so the screen, resources and components are ready when Instance()
// is called for the reference. The base destructor shuts the manager down, so the reference must
// not be used beyond the fixture.
struct ManagerFixture : FrameworkFixture {
    Notifications notes;
    UIManager& ui = UIManager::Instance();
};

// Reads the object's own active flag, which can differ from isOpen, so tests check the two
// separately.
bool Shown(const UIBase* p) { return p->gameObject()->activeSelf(); }

TEST(UIManager, AnOpenPanelIgnoresASecondOpenItsArgumentsAndRaisesNothing) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>({5});
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isOpen);
    EXPECT_TRUE(Shown(first));
    EXPECT_EQ(first->FirstInt(), 5);

    auto* opener = f.ui.OpenCanvas<TopPanel>();
    // The ignored request carries both a new number and an opener. Neither reaches the panel: the
    // number stays 5 and formUI stays null.
    EXPECT_EQ(f.ui.OpenCanvas<FirstPanel>({9, opener}), first);
    EXPECT_EQ(first->FirstInt(), 5);
    EXPECT_EQ(first->formUI.Get(), nullptr);
    EXPECT_EQ(first->opens, 1);
    // Two entries for three requests, as the repeated one is not announced.
    EXPECT_EQ(Notifications::opened, (std::vector<UIBase*>{first, opener}));
    EXPECT_EQ(f.ui.QueueLength(1), 1);
}

TEST(UIManager, TheSecondPanelOfAnOrderWaitsAndOpensWithItsOwnArgumentsWhenTheFirstCloses) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>({1});
    auto* second = f.ui.OpenCanvas<SecondPanel>({2});
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isOpen);
    EXPECT_FALSE(Shown(second));
    EXPECT_EQ(Notifications::opened, (std::vector<UIBase*>{first, second}));  // raised for the waiting one too

    f.ui.CloseCanvas(first);
    // The next one opens at once, under the first one's close animation.
    EXPECT_TRUE(second->isOpen);
    EXPECT_EQ(second->FirstInt(), 2);
    // For the length of the animation both panels of this order count as open, although only the
    // second is still wanted.
    EXPECT_TRUE(first->isOpen);
    // A close is still running after 0.1 s and over after 0.35 s, so this step takes it to its
    // end.
    f.Step(0.35f);
    EXPECT_FALSE(first->isOpen);
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
    EXPECT_EQ(Notifications::closed, std::vector<UIBase*>{first});
}

// The two classes have different orders, 1 and 2, so neither waits for the other.
TEST(UIManager, PanelsOfDifferentOrdersShowTogetherTheHigherOnTop) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>();
    auto* top = f.ui.OpenCanvas<TopPanel>();
    EXPECT_TRUE(Shown(first) && Shown(top));
    auto* topCanvas = top->GetComponent<eng::Canvas>();
    EXPECT_GT(topCanvas->sortingOrder, first->GetComponent<eng::Canvas>()->sortingOrder);
    EXPECT_EQ(topCanvas->sortingLayerName, "UI");
    EXPECT_EQ(topCanvas->worldCamera.Get(), f.ui.UICamera());
    EXPECT_EQ(top->transform().parent(), &f.ui.CanvasTransform());
}

TEST(UIManager, APopupAskedForWhileItsCopyShowsMakesAnotherAndTheLastIdleCopyIsReused) {
    ManagerFixture f;
    auto* opener = f.ui.OpenCanvas<FirstPanel>();
    // The number becomes the popup's first argument and the opener its formUI.
    auto* a = f.ui.PopupOpenCanvas<TestPopup>(1, opener);
    auto* b = f.ui.PopupOpenCanvas<TestPopup>(2, opener);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The first copy is still showing, so the second request cannot take it over.
    EXPECT_NE(a, b);
    EXPECT_TRUE(Shown(a) && Shown(b));
    EXPECT_TRUE(a->isPopup && b->isPopup);
    EXPECT_EQ(b->FirstInt(), 2);
    EXPECT_EQ(b->formUI.Get(), opener);

    // Closing a popup is immediate, touches no queue and is still announced.
    bool calledBack = false;
    a->SetOnCloseCallback([&] { calledBack = true; });
    f.ui.CloseCanvas(a);
    EXPECT_TRUE(calledBack);
    EXPECT_FALSE(a->isOpen);
    EXPECT_FALSE(Shown(a));
    EXPECT_EQ(a->formUI.Get(), nullptr);
    f.ui.CloseCanvas(b);
    EXPECT_EQ(f.ui.QueueLength(3), 0);
    // The opener keeps its own place in the queue while popups come and go above it.
    EXPECT_EQ(f.ui.QueueLength(1), 1);
    EXPECT_EQ(Notifications::closed, (std::vector<UIBase*>{a, b}));

    // Both copies are idle by now. Getting b back shows that the search prefers the later one.
    EXPECT_EQ(f.ui.PopupOpenCanvas<TestPopup>(3, nullptr), b);
    // Reuse opens the existing copy again without setting it up a second time.
    EXPECT_EQ(b->inits, 1);
    // The opener, a, b, and then b once more.
    EXPECT_EQ(Notifications::opened.size(), 4u);
}

TEST(UIManager, APanelCountsAsOpenDuringItsCloseAnimationAndEndsClosed) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>();
    int callbacks = 0;
    first->SetOnCloseCallback([&] { ++callbacks; });
    f.ui.CloseCanvas(first);
    f.Step(0.1f);
    EXPECT_TRUE(f.ui.IsOpen<FirstPanel>());
    EXPECT_EQ(f.ui.OpenCanvas<FirstPanel>({7}), first);  // ignored
    // Still one entry, so the request made during the animation was dropped and not queued for
    // later.
    EXPECT_EQ(Notifications::opened.size(), 1u);
    // The close callback waits for the end of the animation, unlike that of a popup, which runs
    // inside CloseCanvas.
    EXPECT_EQ(callbacks, 0);
    f.Step(0.25f);
    EXPECT_FALSE(f.ui.IsOpen<FirstPanel>());
    EXPECT_FALSE(Shown(first));
    EXPECT_EQ(callbacks, 1);

    // The callback was one-shot.
    f.ui.OpenCanvas<FirstPanel>();
    f.ui.CloseCanvas(first);
    f.Step(0.35f);
    EXPECT_EQ(callbacks, 1);
}

TEST(UIManager, InitRunsOnceAcrossOpensAndTheBodyPopsIn) {
    ManagerFixture f;
    FirstPanel* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        first = f.ui.OpenCanvas<FirstPanel>();
        // The body starts at scale 0 on every opening, not only on the first, and has grown to
        // full size half a second later.
        EXPECT_FLOAT_EQ(first->UIBG->localScale().x, 0.0f);
        f.Step(0.5f);
        EXPECT_NEAR(first->UIBG->localScale().x, 1.0f, 1e-4);
        f.ui.CloseCanvas(first);
        f.Step(0.35f);
    }
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->opens, 3);
    EXPECT_TRUE(first->InitOver);
}

// Asking is not free of effects: the panel is created from its template and kept inactive, but no
// opening is announced.
TEST(UIManager, IsOpenOfAPanelNeverOpenedMakesItInactiveAndSaysNo) {
    ManagerFixture f;
    EXPECT_FALSE(f.ui.IsOpen<TopPanel>());
    auto* top = f.ui.GetCanvas("TopPanel");
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(Shown(top));
    EXPECT_EQ(top->UIOrder, 2);
    EXPECT_TRUE(Notifications::opened.empty());
}

TEST(UIManager, AMissingRowOrTemplateEndsTheRequestWithItsErrorAndShowsNothing) {
    struct Case {
        std::string name;
        std::string logged;
    };
    // The three names fail at different points: the first has no registry row, the second a row
    // whose template path leads nowhere, and the third is reported with the same wording under its
    // own path.
    for (const Case& c : {Case{"Unlisted", "UI面板是空的:Unlisted"},
                          Case{"NoTemplate", "没有找到这个UI，UIName：NoTemplate;UIPath:Panels/Nowhere"},
                          Case{"NoBody", "没有找到这个UI，UIName：NoBody;UIPath:Panels/NoBody"}}) {
        ManagerFixture f;
        eng::Log::Capture log;
        EXPECT_EQ(f.ui.OpenCanvas(c.name, {1}), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.logged)) << c.name;
        // LastError carries the logged text too, so a caller can learn the reason without reading
        // the log.
        EXPECT_NE(f.ui.LastError().find(c.logged), std::string::npos) << f.ui.LastError();
        EXPECT_EQ(f.ui.PopupOpenCanvas(c.name, 1, nullptr), nullptr) << c.name;
        EXPECT_TRUE(Notifications::opened.empty());
        // Nothing half-built may be left under the canvas after a refusal.
        EXPECT_EQ(f.ui.CanvasTransform().childCount(), 0) << c.name;
    }
    ManagerFixture f;
    eng::Log::Capture log;
    EXPECT_EQ(f.ui.OpenCanvas<Unlisted>(), nullptr);
    EXPECT_FALSE(f.ui.IsOpen<Unlisted>());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "UI面板是空的:Unlisted"));
    EXPECT_NE(f.ui.OpenCanvas<FirstPanel>(), nullptr);  // the game goes on
}

TEST(UIManager, ATemplateCarryingAnotherPanelClassIsRefused) {
    ManagerFixture f;
    eng::Log::Capture log;
    // The row "WrongClass" points at FirstPanel's template.
    EXPECT_EQ(f.ui.OpenCanvas<WrongClass>(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is not a WrongClass"));
    // The object made from the template is still found under the requested name, but it stays
    // inactive.
    EXPECT_FALSE(Shown(f.ui.GetCanvas("WrongClass")));
    EXPECT_TRUE(Notifications::opened.empty());
}

TEST(UIManager, ADuplicatePanelNameFailsTheRegistryLoad) {
    const auto dir = std::filesystem::temp_directory_path() / ("heap_registry_duplicate_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "UIPanelTypeJson.json") << R"({"panelInfoList": [
        {"panelName": "FirstPanel", "path": "Panels/FirstPanel", "Order": 1},
        {"panelName": "FirstPanel", "path": "Panels/SecondPanel", "Order": 2}]})";
    FrameworkFixture f;
    eng::Resources::ClearRoots();
    // The temporary folder goes in first, so its registry is found ahead of the one in the test
    // data, which still supplies the panel templates.
    eng::Resources::AddRoot(dir.string());
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/tests/unit/framework/data");
    eng::Log::Capture log;
    UIManager& ui = UIManager::Instance();
    EXPECT_NE(ui.registryError().find("\"FirstPanel\" appears twice"), std::string::npos) << ui.registryError();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "appears twice"));
    // The whole registry is rejected, not just the second row, so even the first "FirstPanel"
    // cannot be found.
    EXPECT_EQ(ui.FindPanelInfo("FirstPanel"), nullptr);
    EXPECT_EQ(ui.OpenCanvas<FirstPanel>(), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(UIManager, AnOrderThatIsNoWholeNumberFailsTheRegistryLoadNamingThePanel) {
    const auto dir = std::filesystem::temp_directory_path() / ("heap_registry_order_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A number too large for an int, a fraction and a string. 1e30 is whole in value but is
    // refused all the same.
    for (const char* order : {"1e30", "2.5", "\"top\""}) {
        std::ofstream(dir / "UIPanelTypeJson.json")
            << R"({"panelInfoList": [{"panelName": "FirstPanel", "path": "Panels/FirstPanel", "Order": )" << order << "}]}";
        FrameworkFixture f;
        eng::Resources::ClearRoots();
        eng::Resources::AddRoot(dir.string());
        eng::Log::Capture log;
        UIManager& ui = UIManager::Instance();
        EXPECT_NE(ui.registryError().find("\"Order\" of \"FirstPanel\" must be a whole number"), std::string::npos)
            << order << ": " << ui.registryError();
        EXPECT_NE(ui.registryError().find((dir / "UIPanelTypeJson.json").string()), std::string::npos) << ui.registryError();
        EXPECT_EQ(ui.FindPanelInfo("FirstPanel"), nullptr) << order;
    }
    std::filesystem::remove_all(dir);
}

TEST(UIManager, ClosingAWaitingPanelLeavesTheShownOneClosableWithOneCall) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>();
    auto* second = f.ui.OpenCanvas<SecondPanel>();
    f.ui.CloseCanvas(second);  // never shown: its request leaves the queue
    EXPECT_FALSE(Shown(second));
    EXPECT_TRUE(first->isOpen);
    EXPECT_EQ(f.ui.QueueLength(1), 1);
    f.ui.CloseCanvas(first);
    f.Step(0.35f);
    EXPECT_FALSE(first->isOpen);
    EXPECT_FALSE(second->isOpen);
    EXPECT_EQ(f.ui.QueueLength(1), 0);
    // Closing the waiting panel is announced too, just as its opening was, so listeners see
    // matching pairs.
    EXPECT_EQ(Notifications::closed.size(), 2u);
}

TEST(UIManager, APanelAskedForTwiceWhileWaitingReopensWithItsSecondArgumentsAndStaysOpen) {
    ManagerFixture f;
    auto* first = f.ui.OpenCanvas<FirstPanel>();
    auto* second = f.ui.OpenCanvas<SecondPanel>({1});
    f.ui.OpenCanvas<SecondPanel>({2});
    // The shown panel and both requests for the second one: unlike a shown panel, a waiting one
    // can be queued again.
    EXPECT_EQ(f.ui.QueueLength(1), 3);
    f.ui.CloseCanvas(first);
    EXPECT_EQ(second->FirstInt(), 1);
    f.ui.CloseCanvas(second);  // its second request takes over during the close animation
    EXPECT_EQ(second->FirstInt(), 2);
    // Longer than the close animation, so a leftover close that was not cancelled would have
    // hidden the panel or left its body shrunk by now.
    f.Step(0.5f);
    EXPECT_TRUE(second->isOpen);
    EXPECT_TRUE(Shown(second));
    EXPECT_NEAR(second->UIBG->localScale().x, 1.0f, 1e-4);
}

TEST(UIManager, TheUiCameraIsMadeOnFirstUseAndMapsMainCameraPointsUnderTheSameScreenPoint) {
    ManagerFixture f;
    eng::Camera* ui = f.ui.UICamera();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->gameObject()->name(), "UICamera");
    EXPECT_TRUE(ui->orthographic());
    // 32 is 1 << 5, so the camera draws layer 5 alone.
    EXPECT_EQ(ui->cullingMask(), 32u);
    EXPECT_EQ(ui->clearFlags(), eng::CameraClearFlags::Depth);
    EXPECT_EQ(ui->transform().position(), eng::Vec3(100, 0, 0));

    auto* mainObject = eng::SceneObject::Create("Main Camera");
    auto* main = mainObject->AddComponent<eng::Camera>();
    // The mapping starts from the main camera, so one has to be marked before the call. It is
    // moved and tilted by 20 degrees so that a mapping that ignored its pose would miss.
    main->SetMainCamera(true);
    mainObject->transform().SetPosition({0, 3, -8});
    mainObject->transform().SetEulerAngles({20, 0, 0});
    const eng::Vec3 item{1.5f, 0.5f, 2};
    const eng::Vec3 onUi = f.ui.MainCameraToUICameraPos(item);
    // Each point is projected by its own camera. The two must agree in x, y and z, although the
    // world positions differ.
    const eng::Vec3 a = main->WorldToScreenPoint(item), b = ui->WorldToScreenPoint(onUi);
    EXPECT_NEAR(a.x, b.x, 0.01);
    EXPECT_NEAR(a.y, b.y, 0.01);
    EXPECT_NEAR(a.z, b.z, 0.001);
}

// Both dots and double colons count as separators. The typed PanelName has to yield the same short
// form, since that is the key looked up in the registry.
TEST(UIManager, ThePanelNameIsTheClassNameWithoutItsNamespaces) {
    EXPECT_EQ(UIManager::ShortName("GameMain.Runtime.UITheme"), "UITheme");
    EXPECT_EQ(UIManager::ShortName("Qel::RankPanel"), "RankPanel");
    EXPECT_EQ(UIManager::ShortName("UILoading"), "UILoading");
    EXPECT_EQ(UIManager::PanelName<FirstPanel>(), "FirstPanel");
}

}  // namespace
}  // namespace Qel::test
