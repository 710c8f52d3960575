// Translation costs. Run: benchmarks --benchmark_filter=Language --benchmark_repetitions=5
// A label refresh is one GetStr; a language switch refreshes every enabled label at once.
// Budgets: GetStr of a short label at most 20 us (median), so a switch over 200 labels stays
// within a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"

namespace {

void Prepare(int language) {
    Log::SetConsole(false);
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt("language", language);
}

// The worst case for substring mode: no entry matches, so every entry is tried both ways.
void BM_LanguageGetStrNoMatch(benchmark::State& state) {
    Prepare(6);
    const std::string key = "Xyzzy-plugh 42";
    for (auto _ : state) benchmark::DoNotOptimize(Language::GetStr(key, false));
}
BENCHMARK(BM_LanguageGetStrNoMatch);

// A match near the end of the table, from Chinese to English.
void BM_LanguageGetStrLateEntry(benchmark::State& state) {
    Prepare(10);
    const std::string key = "完成全部感染";
    for (auto _ : state) benchmark::DoNotOptimize(Language::GetStr(key, false));
}
BENCHMARK(BM_LanguageGetStrLateEntry);

void BM_LanguageGetStrExact(benchmark::State& state) {
    Prepare(6);
    const std::string key = "COMPLETE THE INFECTION";
    for (auto _ : state) benchmark::DoNotOptimize(Language::GetStr(key, true));
}
BENCHMARK(BM_LanguageGetStrExact);

}  // namespace
