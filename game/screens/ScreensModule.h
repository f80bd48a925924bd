#pragma once
// Start-up registration of the meta screens' components (the loading panel, the title bar and
// its gold counter, the level select and its cards, the busy text, the theme catalogue), so that
// panel templates can name them even when the linker drops an object file nothing refers to.
// Call once after Qel::RegisterFrameworkComponents.
namespace GameMain::Runtime {

void RegisterScreenComponents();

}  // namespace GameMain::Runtime
