/*
 * Turns the command line into an Options value and decides whether the run goes on. CLI11 writes
 * the plain options straight into their fields, while the size and the safe area go through
 * callbacks to two text parsers that can also be called on their own. Both split their text with
 * one whole-number helper and check every number before writing a result, so refused text leaves
 * the caller's values as they were. A refusal in a callback is rethrown as a CLI11 validation
 * error and so ends in the same catch block as other bad arguments.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <climits>
#include <string_view>
#include <vector>

namespace app {

namespace {
// Whole numbers separated by `separator`, each written out in full ("80,40"); false on anything else.
bool ParseInts(std::string_view text, char separator, std::vector<int>& out) {
    // On false, `out` may still hold the numbers read before the bad one, so callers must not use
    // it then.
    out.clear();
    for (;;) {
        const size_t at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        int v = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // An empty part catches "80," and ",40"; the end check catches trailing text such as
        // "80px"; `ec` catches numbers too large for an int. A minus sign is accepted here, so
        // callers need their own lower bound.
        if (part.empty() || ec != std::errc{} || end != part.data() + part.size()) return false;
        out.push_back(v);
        if (at == std::string_view::npos) return true;
        text.remove_prefix(at + 1);
    }
}

// An empty folder name would quietly mean the default one: the player's own data.
const CLI::Validator kNamesAFolder(
    [](std::string& value) { return value.empty() ? std::string("must name a folder, not an empty text") : std::string(); },
    "FOLDER");

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height, std::string& error) {
    std::vector<int> sides;
    // "1600x900" gives 1600 and 900. The separator is a small x only: in "1600X900" the number
    // stops at the X and the text is refused.
    if (!ParseInts(text, 'x', sides) || sides.size() != 2) {
        error = "a size is WIDTHxHEIGHT in pixels, e.g. 1600x900, not \"" + text + "\"";
        return false;
    }
    for (int side : sides) {
        // Both limits are themselves allowed: 64x64 passes, 63x900 does not.
        if (side < kMinSide || side > kMaxSide) {
            error = "each side of a size is " + std::to_string(kMinSide) + " to " + std::to_string(kMaxSide) +
                    " pixels, not " + text;
            return false;
        }
    }
    width = sides[0];
    height = sides[1];
    return true;
}

bool ParseSafeArea(const std::string& text, Options& options, std::string& error) {
    std::vector<int> insets;
    // Three numbers are refused because left and right come only as a pair.
    if (!ParseInts(text, ',', insets) || (insets.size() != 1 && insets.size() != 2 && insets.size() != 4)) {
        error = "a safe area is TOP[,BOTTOM[,LEFT,RIGHT]] in pixels, e.g. 80 or 80,40, not \"" + text + "\"";
        return false;
    }
    for (int inset : insets) {
        if (inset < 0 || inset > kMaxInset) {
            error = "each safe-area inset is 0 to " + std::to_string(kMaxInset) + " pixels, not " + text;
            return false;
        }
    }
    // Edges not named become 0: "80,40" turns into 80, 40, 0, 0. All four insets are then written,
    // so nothing from an earlier call remains.
    insets.resize(4, 0);
    options.safeTop = insets[0];
    options.safeBottom = insets[1];
    options.safeLeft = insets[2];
    options.safeRight = insets[3];
    return true;
}

std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App cli{"Heap Trio: touch an item, line up three alike, clear the heap."};
    cli.add_flag("--headless", options.headless, "No window: null renderer and silent audio");
    cli.add_flag("--fast", options.fast, "Fixed 1/60 s steps without sleeping");
    cli.add_flag("--drive", options.drive, "Read JSON commands on stdin, answer JSON lines on stdout");
    cli.add_flag("--test-panel", options.testPanel, "Open the testers' panel (it asks for the test password)");
    cli.add_flag("--pictures", options.pictures, "Headless, but draw offscreen with GL ES so that screenshots work");
    cli.add_option("--seed", options.seed, "Seed every random generator");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")->check(CLI::Range(0, INT_MAX));
    cli.add_option("--data-dir", options.dataDir, "Folder for the store, the logs and the event log")->check(kNamesAFolder);
    cli.add_option("--language", options.language, "Language code overriding the device's (en, zh-Hans, ja, id, ru, pt, de, fr)");
    cli.add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this path");
    // Kept as plain text here. Session::OpenAds parses it, so malformed JSON passes this parser
    // and fails when the session starts.
    cli.add_option("--ads", options.ads,
                   "Ad behaviour as JSON over the data folder's ads.json, e.g. {\"fillRate\":0,\"neverInitialize\":true}");
    cli.add_option("--resources", options.resources, "A resource folder searched before the built-in ones")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", options.autoplay, "Play by itself through the input path, one line per level");
    // The options that speak of --autoplay are stored whether or not that flag is given; the
    // parser does not tie them together.
    cli.add_option("--levels", options.levels, "With --autoplay: stop after this many levels")->check(CLI::Range(1, INT_MAX));
    cli.add_option("--level", options.level, "With --autoplay: start at this level (stores it as reached, the tutorial done)")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--player", options.player,
                   "With --autoplay: tester (props, detours, a level lost now and then), solver (each level to a "
                   "win, no props) or casual (a weaker player, no props)")
        ->check(CLI::IsMember({"tester", "solver", "casual"}));
    cli.add_option("--bench", options.bench, "Run a named benchmark and print its figures (--bench list names them)");
    cli.add_option("--demo", options.demo, "Show a named demo scene instead of the game");
    // One text fills two fields, so a callback parses it instead of a direct binding. It runs
    // inside cli.parse below, while `options` is still valid, and the exception carries the
    // parser's message to the catch block.
    cli.add_option_function<std::string>(
           "--size",
           [&options](const std::string& text) {
               std::string error;
               if (!ParseSize(text, options.width, options.height, error)) throw CLI::ValidationError("--size", error);
           },
           "Window or offscreen size in pixels, WIDTHxHEIGHT (default 540x960)")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--safe-area",
           [&options](const std::string& text) {
               std::string error;
               if (!ParseSafeArea(text, options, error)) throw CLI::ValidationError("--safe-area", error);
           },
           "Pixels the interface keeps clear at the edges, as a notch would: TOP[,BOTTOM[,LEFT,RIGHT]]")
        ->type_name("PIXELS");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through this exception too. cli.exit prints the help or the error
        // and returns the matching code, 0 for help. Some options may already be filled in by
        // then.
        return cli.exit(e);
    }
    // Pictures are drawn without a window or a sound device, as any headless run.
    if (options.pictures) options.headless = true;
    // Nothing, rather than 0, means "go on", since 0 is the real exit code after --help.
    return std::nullopt;
}

}  // namespace app
