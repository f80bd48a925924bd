#include "app/BenchCommand.h"

#include <iostream>

namespace app {

int RunBenchCommand(const Options& options) {
    std::cerr << "heaptrio: unknown benchmark: " << options.bench << '\n';
    return 2;
}

}  // namespace app
