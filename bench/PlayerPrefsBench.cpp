// Preferences store costs. Run: benchmarks --benchmark_filter=PlayerPrefs --benchmark_repetitions=5
// The store file goes under $TMPDIR; point it at the disk the game's data folder lives on.
// Budgets: GetInt at most 100 ns, SetInt at most 100 us (medians).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <random>
#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// A store file holding about as many keys as the game writes.
class BenchStore {
public:
    BenchStore() {
        std::random_device random;
        dir_ = fs::temp_directory_path() /
               ("outbreak-prefs-bench-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(dir_);
        Log::SetConsole(false);
        PlayerPrefs::Open(dir_ / "prefs.db");
        for (const char* key :
             {"coin", "people", "kill", "level", "game_tips", "day", "life", "language", "volume"})
            PlayerPrefs::SetInt(key, 1);
        for (int i = 0; i < 5; ++i) {
            PlayerPrefs::SetInt("soldier" + std::to_string(i), i);
            PlayerPrefs::SetInt("SoldierLevel" + std::to_string(i), 1);
        }
    }
    ~BenchStore() {
        PlayerPrefs::UseMemory();
        Log::SetConsole(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

private:
    fs::path dir_;
};

void PlayerPrefs_GetIntLiteral(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("coin"));
}
BENCHMARK(PlayerPrefs_GetIntLiteral);

void PlayerPrefs_GetIntAbsentWithDefault(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt("SoldierLevel9", 1));
}
BENCHMARK(PlayerPrefs_GetIntAbsentWithDefault);

void PlayerPrefs_GetIntStringKey(benchmark::State& state) {
    BenchStore store;
    const std::string key = "SoldierLevel3";
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key, 1));
}
BENCHMARK(PlayerPrefs_GetIntStringKey);

void PlayerPrefs_HasKey(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::HasKey("soldier2"));
}
BENCHMARK(PlayerPrefs_HasKey);

void PlayerPrefs_SetIntFile(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) PlayerPrefs::SetInt("coin", ++value);
}
BENCHMARK(PlayerPrefs_SetIntFile);

// A read-modify-write as the game's counters do it (GameUI.AddCoin).
void PlayerPrefs_AddCoinFile(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) PlayerPrefs::SetInt("coin", PlayerPrefs::GetInt("coin") + 10);
}
BENCHMARK(PlayerPrefs_AddCoinFile);

void PlayerPrefs_SetIntMemory(benchmark::State& state) {
    PlayerPrefs::UseMemory();
    int value = 0;
    for (auto _ : state) PlayerPrefs::SetInt("coin", ++value);
}
BENCHMARK(PlayerPrefs_SetIntMemory);

}  // namespace
