#pragma once
// Start-up registration for the whole game: every component type the main scene, the item
// templates and the panel templates name (a static library drops object files that nothing
// refers to, and panels are only ever made from templates). Call once before LoadMainScene.
namespace GameMain::Runtime {

void RegisterGameComponents();

}  // namespace GameMain::Runtime
