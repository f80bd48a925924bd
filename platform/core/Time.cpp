/*
 * Forwards clock reads and settings to the active World and stores nothing itself. Without a
 * World, reads give neutral values and the setters do nothing, so a setting made then is lost.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace eng {

float Time::deltaTime() {
    World* w = World::Active();
    if (!w) return 0;
    // Code shared by fixed and per-frame updates gets the right step without asking which phase
    // runs.
    return w->phase() == FramePhase::Fixed ? World::kFixedDeltaTime : w->deltaTime();
}
float Time::unscaledDeltaTime() {
    World* w = World::Active();
    return w ? w->unscaledDeltaTime() : 0;
}
float Time::fixedDeltaTime() { return World::kFixedDeltaTime; }
int64_t Time::frameCount() {
    World* w = World::Active();
    return w ? w->frameCount() : 0;
}
// Narrowed from the double: a float has 24 significant bits, so after 262144 seconds its steps are
// about 0.03.
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    World* w = World::Active();
    return w ? w->time() : 0;
}
float Time::unscaledTime() {
    World* w = World::Active();
    return w ? static_cast<float>(w->unscaledTime()) : 0;
}
float Time::fixedTime() {
    World* w = World::Active();
    return w ? static_cast<float>(w->fixedTime()) : 0;
}
float Time::timeScale() {
    World* w = World::Active();
    // Neutral is 1 here, not 0, which would mean paused.
    return w ? w->timeScale() : 1;
}
void Time::SetTimeScale(float scale) {
    if (World* w = World::Active()) w->SetTimeScale(scale);
}
int Time::targetFrameRate() {
    World* w = World::Active();
    return w ? w->targetFrameRate() : -1;
}
void Time::SetTargetFrameRate(int fps) {
    if (World* w = World::Active()) w->SetTargetFrameRate(fps);
}

}  // namespace eng
