// The panel registry "UIPanelTypeJson" through the panel manager: a bad file leaves the registry
// empty with the reason kept; a good one finds each row by its name, and making the first rows'
// panels either works or fails with a reason, never with a crash.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GameFuzz.h"

#include "framework/UIManager.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::Json parsed = eng::Json::parse(fuzz::Text(data, size), nullptr, false, true);
    fuzz::WriteResource("UIPanelTypeJson", fuzz::Text(data, size));
    std::unique_ptr<eng::World> world = fuzz::MakeWorld();
    Qel::UIManager& panels = Qel::UIManager::Instance();
    if (!panels.registryError().empty()) {
        FUZZ_CHECK(!panels.FindPanelInfo("UIGameMain"), "a refused registry still serves rows");
    } else if (parsed.is_object() && parsed.contains("panelInfoList")) {
        int made = 0;
        for (const eng::Json& row : parsed["panelInfoList"]) {
            const std::string name = row.at("panelName").get<std::string>();
            const Qel::UIManager::UIPanelInfo* info = panels.FindPanelInfo(name);
            FUZZ_CHECK(info && info->path == row.at("path").get<std::string>(), "a row is not found by its name: " + name);
            // Panels come from real templates and cost a few milliseconds each.
            if (made++ < 2 && !panels.GetCanvas(name)) FUZZ_CHECK(!panels.LastError().empty(), "no reason given");
        }
    }
    fuzz::DropWorld(world);
    return 0;
}
