#pragma once
// What the game benchmarks share: one game kept open across cases (opening it and running the
// loading bar costs more than most cases), a formed heap kept across repetitions, and the
// statistics every figure prints (median with min and max over repetitions).
#include <benchmark/benchmark.h>

#include "app/BenchGame.h"

namespace bench {

// The shared game at the level select, or nullptr after marking `state` with the error.
app::BenchGame* Game(benchmark::State& state);
// The shared game with a level of `items` that has run for `seconds`; built once per size.
app::BenchGame* FormedGame(benchmark::State& state, int items, float seconds);
// Closes the shared game (the next case opens a fresh one).
void Close();

// Five repetitions, printed as mean, median, spread, min and max.
void Spread(benchmark::internal::Benchmark* b);

}  // namespace bench
