#pragma once
// A sample panel for looking at the toolkit: a nine-sliced rounded body, a radial fill, three
// buttons and text in English, Chinese and Russian. Sprites are drawn procedurally.
namespace eng {

class World;

// Builds the panel under a new canvas in `world`'s scene.
void BuildUiDemo(World& world);

}  // namespace eng
