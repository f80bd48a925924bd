#pragma once
// A demo of the panel framework for looking at: the lit demo scene behind, the demo popup opened
// through UIManager (cream popup, ribbon title, trophy, reward chip, language drop-down, buttons,
// texts from the language table) and a tip rising over it.
#include <string>

#include "framework/SystemLanguage.h"

namespace eng {
class World;
}

namespace Qel {

class DemoPopup;

// Builds the demo in `world` (which needs a TweenSystem) and returns the opened popup, or nullptr
// when its registry row or template is missing (logged). Resources roots must hold the authored
// and the generated resources; call RegisterFrameworkComponents and RegisterRenderModule first.
DemoPopup* BuildPanelDemo(eng::World& world);

// Opens a hidden window, shows the demo in `language` with a tip, and writes a frame to `path`
// (width x height pixels). False and `error` without a GL ES context or when the demo fails.
bool RenderPanelDemoPicture(const std::string& path, int width, int height, SystemLanguage language,
                            std::string& error);

}  // namespace Qel
