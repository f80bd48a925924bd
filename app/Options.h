#pragma once
// The command line of `heaptrio`, parsed once at start.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;                // null renderer, silent audio
    bool fast = false;                    // fixed 1/60 s steps, no sleeping
    bool drive = false;                   // JSON lines on standard input and output
    bool testPanel = false;               // opens the testers' panel once the game has started
    bool pictures = false;                // headless (so silent too), but drawn offscreen with GL for screenshots
    std::optional<uint32_t> seed;         // every random generator seeded
    std::optional<int> frames;            // run this many frames, then exit 0
    std::string dataDir;                  // empty: the user's data folder
    std::string language;                 // empty: the device language
    std::string screenshot;               // write a PNG of the last frame here
    std::string demo;                     // a named demo scene instead of the game
    std::string ads;                      // ad behaviour changes as a JSON object, over ads.json
    std::string resources;                // a resource folder searched before the built-in ones
    bool autoplay = false;                // the game plays itself through the input path
    std::optional<int> levels;            // autoplay: stop after this many levels
    std::optional<int> level;             // autoplay: start at this level, the tutorial done
    std::string player = "tester";        // autoplay: who plays (tester, solver, casual)
    std::string bench;                    // run the named benchmark instead of the game
    int width = 540, height = 960;        // window or offscreen size in pixels (--size WxH)
    // Pixels the interface keeps clear at each edge, as a phone's notch or home bar would
    // (--safe-area TOP[,BOTTOM[,LEFT,RIGHT]]).
    int safeTop = 0, safeBottom = 0, safeLeft = 0, safeRight = 0;
};

inline constexpr int kMinSide = 64, kMaxSide = 8192, kMaxInset = 1000;
// "WxH" (each side 64 to 8192 pixels) into width and height; false and `error` when it is not.
bool ParseSize(const std::string& text, int& width, int& height, std::string& error);
// "TOP[,BOTTOM[,LEFT,RIGHT]]" (pixels, 0 to kMaxInset) into the options' safe-area insets.
bool ParseSafeArea(const std::string& text, Options& options, std::string& error);

// Parses argv. Returns the exit code to leave with when parsing ends the run (--help, an
// error), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace app
