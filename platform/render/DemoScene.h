#pragma once
// A small lit scene to look at the renderer with: a warm floor, a few rounded shapes with soft
// contact shadows, one outlined in green as a lifted item would be, a merge puff of stars.
#include <string>

namespace eng {

class World;

// Adds the demo's camera (main, perspective, looking down at the floor) and objects to the world.
void BuildRenderDemo(World& world);

// Opens a hidden window (offscreen driver when there is no display), renders the demo for a few
// frames at width x height pixels and writes the last frame to `path`. False and `error` when no
// GL ES context can be had or the file cannot be written.
bool RenderDemoPicture(const std::string& path, int width, int height, std::string& error);

}  // namespace eng
