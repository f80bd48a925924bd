#pragma once
// Pictures of the reward panels for looking at: the level result won, lost and with its strip
// rolling, the prize wheel mid-spin, the gold claim and a coin flight, each over the main scene with the title
// bar, drawn by the GL ES renderer in a hidden window.
#include <string>

namespace GameMain::Runtime {

// `which`: "won", "lost", "strip", "wheel", "gold" or "flight" (coins on their way to the counter). Writes one frame (width x height pixels)
// to `path`; false and `error` without a GL ES context or when the panel does not open.
// Resources roots must hold the authored and the generated resources.
bool RenderRewardsDemoPicture(const std::string& path, int width, int height, const std::string& which,
                              std::string& error);

}  // namespace GameMain::Runtime
