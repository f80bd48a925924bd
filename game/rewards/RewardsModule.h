#pragma once
// Start-up registration of the reward panels' components (level result, coin flight, prize
// wheel, gold claim, balloon), so that panel templates can name them even when the linker drops
// an object file nothing refers to. Call once after Qel::RegisterFrameworkComponents.
namespace GameMain::Runtime {

void RegisterRewardComponents();

}  // namespace GameMain::Runtime
