#pragma once
// Set-up of the fuzz targets that link the whole game: every module's components and loaders
// registered, the authored resources behind the scratch folder, an in-memory store, and headless
// worlds with the systems the game runs on.
#include <memory>

namespace eng {
class World;
}

namespace fuzz {

void InitGame();
// A world with input, physics, tweens, UI events, the null renderer and silent audio.
std::unique_ptr<eng::World> MakeWorld();
// Destroys a world made by MakeWorld together with the panel manager that lived in it.
void DropWorld(std::unique_ptr<eng::World>& world);

}  // namespace fuzz
