#pragma once
// Start-up registration for the render module: its component types (a static library drops
// object files nothing refers to) and the Resources loaders for Texture (.png) and Sprite (.png
// plus an optional .sprite.json). Call once before loading templates or pictures.
namespace eng {

void RegisterRenderModule();

}  // namespace eng
