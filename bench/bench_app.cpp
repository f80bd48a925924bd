// The game as a whole, in process: start-up to the first drawn frame of the level select without
// the loading bar's authored time (the session, the main scene, the first frame, and the frames
// from the full bar to the level select drawn; `heaptrio --bench startup` adds the process start),
// and resident memory in play. Headless, a returning player's data folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/BenchGame.h"
#include "app/BenchProbe.h"
#include "app/BenchStats.h"
#include "bench/BenchCommon.h"

namespace {

using app::BenchGame;

// A data folder for the whole run, made by a first start (a new player's) and removed at exit.
struct ReturningPlayer {
    ReturningPlayer() {
        std::error_code ec;
        std::string dir = (std::filesystem::temp_directory_path(ec) / "heaptrio-bench-start-XXXXXX").string();
        if (!mkdtemp(dir.data())) return;
        folder = dir;
        app::BenchGameSettings settings;
        settings.dataDir = folder;
        settings.tutorialDone = false;
        std::string error;
        if (auto game = BenchGame::Open(settings, error)) game->RunToLevelSelect();
    }
    ~ReturningPlayer() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

const std::string& ReturningPlayerFolder() {
    static const ReturningPlayer player;
    return player.folder;
}

void BM_StartupToLevelSelect(benchmark::State& state) {
    bench::Close();  // one game at a time
    const std::string& folder = ReturningPlayerFolder();
    if (folder.empty()) {
        state.SkipWithError("no data folder");
        return;
    }
    app::BenchGameSettings settings;
    settings.dataDir = folder;
    settings.tutorialDone = false;
    double barFrameMs = 0;
    for (auto _ : state) {
        app::Stopwatch start;
        std::string error;
        auto game = BenchGame::Open(settings, error);
        if (!game) {
            state.SkipWithError(error.c_str());
            return;
        }
        game->Frame();
        double seconds = start.Milliseconds() / 1000.0;
        // The bar fills over its authored time; what it costs beyond that shows in its frames.
        app::Stopwatch bar;
        int frames = 0;
        for (; frames < 100000 && !game->LevelSelectOpen(); ++frames) {
            app::Stopwatch frame;
            game->Frame();
            if (game->LevelSelectOpen()) {
                // The frame that opened it, and the next one that draws it.
                game->Frame();
                seconds += frame.Milliseconds() / 1000.0;
            }
        }
        barFrameMs = frames > 1 ? bar.Milliseconds() / frames : 0.0;
        state.SetIterationTime(seconds);
    }
    state.counters["barFrameMs"] = barFrameMs;
}
BENCHMARK(BM_StartupToLevelSelect)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)->Apply(bench::Spread);

// Resident memory after 10 s of a level of N items, and the peak so far (MB).
void BM_ResidentInPlay(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchGame* game = bench::Game(state);
        if (!game) return;
        game->StartLevel(items);
        game->Seconds(10.0f);
    }
    state.counters["residentMB"] = static_cast<double>(app::ResidentBytes()) / (1024.0 * 1024.0);
    state.counters["peakMB"] = static_cast<double>(app::PeakResidentBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ResidentInPlay)->Arg(90)->Arg(600)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
