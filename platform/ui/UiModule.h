#pragma once
// Start-up registration for the UI toolkit: every UI component type under its class name, so
// that templates can name them even when the linker drops an object file nothing refers to.
// Call once before loading templates (after RegisterRenderModule); calling again is harmless.
namespace eng {

void RegisterUiComponents();

}  // namespace eng
