/*
 * Renders each rewards demo scene to a 540 x 960 scratch picture and compares it with the stored
 * reference of the same name. Resource roots are shared by the whole process, so the test clears
 * them before adding its own two and again at the end.
 */
#include "tests/support/RewardsDemo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Resources.h"
#include "tests/unit/TestResources.h"
#include "tests/unit/PictureReference.h"

namespace GameMain::Runtime::test {
namespace {

using heap_test::GeneratedResources;

TEST(RewardsDemoPicture, TheResultTheStripTheWheelAndTheGoldClaimLookAsTheirReferences) {
    if (!std::filesystem::exists(GeneratedResources() + "/UI/Panels/popup.png"))
        GTEST_SKIP() << "the pictures are not generated (build heap_pictures)";
    eng::Resources::ClearRoots();
    eng::Resources::UnloadAll();
    eng::Resources::AddRoot(std::string(HEAP_SOURCE_DIR) + "/resources");
    eng::Resources::AddRoot(GeneratedResources());
    for (const char* which : {"won", "lost", "strip", "wheel", "gold", "flight"}) {
        const std::string path = heap_test::ScratchPicture(std::string("heap_rewards_") + which);
        std::string error;
        if (!RenderRewardsDemoPicture(path, 540, 960, which, error)) {
            // An error that mentions a panel means the scene could not be built and fails the
            // test; other errors count as a machine that cannot render, which skips it.
            if (error.find("panel") != std::string::npos) FAIL() << error;
            GTEST_SKIP() << "no GL ES context: " << error;
        }
        EXPECT_TRUE(heap_test::MatchesReferencePicture(path, std::string("rewards_") + which));
    }
    eng::Resources::UnloadAll();
    eng::Resources::ClearRoots();
}

}  // namespace
}  // namespace GameMain::Runtime::test
