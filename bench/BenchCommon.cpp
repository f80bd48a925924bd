/*
 * Keeps one game in a shared slot so that cases can reuse it, together with the size of the heap
 * it has formed. Game hands it out for any use and forgets the heap; FormedGame reuses the heap
 * while the size matches.
 */
#include "bench/BenchCommon.h"

#include <algorithm>
#include <memory>
#include <string>

namespace bench {

namespace {
struct Shared {
    std::unique_ptr<app::BenchGame> game;
    int formedItems = 0;  // the level the formed heap has, 0 when none
};
Shared& S() {
    static Shared shared;
    return shared;
}
}  // namespace

app::BenchGame* Game(benchmark::State& state) {
    Shared& s = S();
    if (!s.game) {
        std::string error;
        s.game = app::BenchGame::Open({}, error);
        if (s.game && !s.game->RunToLevelSelect()) error = "the level select did not open";
        if (!error.empty()) {
            // A game that failed part way is dropped, so the next case tries to open it afresh.
            s.game.reset();
            state.SkipWithError(error.c_str());
            return nullptr;
        }
    }
    // The caller may start another level, so the heap no longer counts as formed.
    s.formedItems = 0;
    return s.game.get();
}

app::BenchGame* FormedGame(benchmark::State& state, int items, float seconds) {
    Shared& s = S();
    // Only the size is compared: a later call with other `seconds` gets the heap as it is.
    if (s.game && s.formedItems == items) return s.game.get();
    app::BenchGame* game = Game(state);
    if (!game) return nullptr;
    game->StartLevel(items);
    game->Seconds(seconds);
    s.formedItems = items;
    return game;
}

void Close() {
    S().game.reset();
    S().formedItems = 0;
}

void Spread(benchmark::internal::Benchmark* b) {
    // The empty checks matter because min_element and max_element would return end(), which must
    // not be dereferenced.
    b->Repetitions(5)
        ->DisplayAggregatesOnly(true)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); });
}

}  // namespace bench
