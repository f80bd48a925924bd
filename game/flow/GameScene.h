#pragma once
// The main scene: the template "Scenes/MainScene" (camera, the walled box with its spawn
// markers, the background panel, the game controller with the board) made into a World, with
// the background panel's picture quad and the current theme's picture filled in.
#include <string>

namespace eng {
class SceneObject;
class World;
}  // namespace eng

namespace GameMain::Runtime {

inline constexpr const char* kMainScenePath = "Scenes/MainScene";

// Instantiates the main scene into `world` (which must be the active World and hold a
// PhysicsWorld). Calls RegisterGameComponents. False with `error` set when the template or
// the level table cannot be loaded; nothing is left in the world then.
bool LoadMainScene(eng::World& world, std::string& error);

}  // namespace GameMain::Runtime
