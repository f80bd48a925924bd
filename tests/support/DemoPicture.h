#pragma once
// The frame around a demo picture: a hidden window with the GL ES renderer, an in-memory store
// for the demo's time, and a world with the systems a picture needs (all but input and audio) and
// the framework's and the renderer's components.
#include <functional>
#include <string>

namespace eng {
class World;
}

namespace GameMain::Runtime {

// `scene` builds and runs the demo in the world, false with `error` set when it cannot; then the
// last frame goes to `path` (width x height pixels). False and `error` without a GL ES context.
bool RenderDemoPicture(const std::string& path, int width, int height, std::string& error,
                       const std::function<bool(eng::World& world, std::string& error)>& scene);

}  // namespace GameMain::Runtime
