#pragma once
// Start-up registration for the framework's components (UIBase, GetText, TweenerCanvasGroup,
// UITip, the demo popup), so that templates can name them even when the linker drops an object
// file nothing refers to. Also registers the UI toolkit's. Call once before loading panels.
namespace Qel {

void RegisterFrameworkComponents();

}  // namespace Qel
