#pragma once
// A way to look at the meta screens: the title bar with the gold counter and either the loading
// panel or the level select, opened through UIManager over the main scene (or, when the main
// scene cannot be loaded, over an empty scene with a camera).
#include <string>

namespace eng {
class World;
}

namespace GameMain::Runtime {

// Opens the screens in `world` (active, with a TweenSystem; a PhysicsWorld for the main scene).
// `which`: "loading" or "select". The preference store must be installed. Registers the
// components it needs; resources roots must hold the authored and the generated resources.
void BuildScreensDemo(eng::World& world, const std::string& which);

// Opens a hidden window, builds the demo over an in-memory store (1250 coins, levels up to 5,
// level 3 selected), lets it run `seconds` of game time and writes a frame to `path`.
// False and `error` without a GL ES context.
bool RenderScreensDemoPicture(const std::string& path, int width, int height, const std::string& which,
                              float seconds, std::string& error);

}  // namespace GameMain::Runtime
