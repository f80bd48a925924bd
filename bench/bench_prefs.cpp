// The cost of one preference-store call on a file store in a temporary folder. The argument
// is the durability: 0 synced to the device (the default), 1 handed to the system only.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PrefStore.h"

namespace {

struct BenchStore {
    explicit BenchStore(const benchmark::State& state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "heaptrio-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        const auto durability = state.range(0) == 0 ? eng::PrefDurability::Synced
                                                    : eng::PrefDurability::ProcessSafe;
        std::string error;
        store = eng::PrefStore::Open(folder + "/prefs.db", error, durability);
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
    std::unique_ptr<eng::PrefStore> store;
};

void PrefStoreSetInt(benchmark::State& state) {
    BenchStore bench(state);
    if (!bench.store) return state.SkipWithError("store cannot be opened");
    int value = 0;
    for (auto _ : state) bench.store->SetInt("PibbleGame_CurrentLevelScore", ++value);
}
BENCHMARK(PrefStoreSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The longest value the game writes often: the login history and theme lists are shorter.
void PrefStoreSetString(benchmark::State& state) {
    BenchStore bench(state);
    if (!bench.store) return state.SkipWithError("store cannot be opened");
    std::string value = R"(["2024/3/9 23:30:00","2024/3/10 8:15:42"])";
    for (auto _ : state) {
        value[2] = static_cast<char>('0' + (value[2] - '0' + 1) % 10);
        bench.store->SetString("QelData_LoginTimeList", value);
    }
}
BENCHMARK(PrefStoreSetString)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Reads go to the store on every access of a stored value, so they must stay cheap.
void PrefStoreGetInt(benchmark::State& state) {
    BenchStore bench(state);
    if (!bench.store) return state.SkipWithError("store cannot be opened");
    bench.store->SetInt("PibbleGame_CurrentMaxLevel", 12);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->GetInt("PibbleGame_CurrentMaxLevel", 1));
}
BENCHMARK(PrefStoreGetInt)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
