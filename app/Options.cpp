#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <climits>

namespace app {

namespace {

// An empty folder name would quietly mean the default one: the player's own data.
const CLI::Validator kNamesAFolder(
    [](std::string& value) { return value.empty() ? std::string("must name a folder, not an empty text") : std::string(); },
    "FOLDER");

}  // namespace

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
    cli.add_option("--ads", options.ads,
                   "Ad behaviour as JSON over the data folder's ads.json, e.g. {\"fillRate\":0,\"neverInitialize\":true}");
    cli.add_option("--resources", options.resources, "A resource folder searched before the built-in ones")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--autoplay", options.autoplay, "Play by itself through the input path, one line per level");
    cli.add_option("--levels", options.levels, "With --autoplay: stop after this many levels")->check(CLI::Range(1, INT_MAX));
    cli.add_option("--level", options.level, "With --autoplay: start at this level (stores it as reached, the tutorial done)")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--player", options.player,
                   "With --autoplay: tester (props, detours, a level lost now and then), solver (each level to a "
                   "win, no props) or casual (a weaker player, no props)")
        ->check(CLI::IsMember({"tester", "solver", "casual"}));
    cli.add_option("--bench", options.bench, "Run a named benchmark and print its figures (--bench list names them)");
    cli.add_option("--demo", options.demo, "Show a named demo scene instead of the game");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    // Pictures are drawn without a window or a sound device, as any headless run.
    if (options.pictures) options.headless = true;
    return std::nullopt;
}

}  // namespace app
