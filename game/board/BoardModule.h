#pragma once
// Start-up registration for the board: the component types the main scene and the item templates
// name (a static library drops object files nothing refers to), and the loaders they need
// (meshes, render types). Call once before LoadMainScene or loading the level table.
namespace GameMain::Runtime {

void RegisterBoardComponents();

}  // namespace GameMain::Runtime
