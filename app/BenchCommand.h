#pragma once
// `heaptrio --bench NAME`: one named benchmark of the whole game, figures on standard output.
#include "app/Options.h"

namespace app {

// Runs the benchmark named in options.bench ("list" names them all); the exit code.
int RunBenchCommand(const Options& options);

}  // namespace app
