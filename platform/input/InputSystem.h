#pragma once
// Plugs Input into the World's frame: queued pointer and text events become this frame's state
// at the start of each frame. Add it to every World that reads input (the app, drive mode, tests).
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace eng {

class InputSystem : public WorldSystem {
public:
    void BeginFrame() override { Input::BeginFrame(); }
};

}  // namespace eng
