// The main menu's costs. Run: benchmarks --benchmark_filter=Menu --benchmark_repetitions=5
// Loading the menu is what a player waits for after every lost stage; a frame of the menu (layout,
// the coin label, the carousel clamp) and a language switch (every enabled label retranslated, then
// a frame) must stay well inside a 16 ms frame. Headless: drawing is not counted.
// Budgets (median): load at most 30 ms, a headless frame at most 1 ms, a switch at most 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchWindow.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Input/Input.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"

namespace {

std::string MenuText() {
    Log::SetConsole(false);
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    Application::SetHeadless(true);
    PlayerPrefs::UseMemory();
    return Data::ReadFile(SceneFiles::PathOf("main"), nullptr).value_or("");
}

void Build(const std::string& text) {
    std::vector<std::string> errors;
    SceneFiles::LoadText(text, "main.json", errors);
}

// Parse, check and build the whole menu, templates cached as they are after the first visit.
void BM_MenuLoad(benchmark::State& state) {
    const std::string text = MenuText();
    for (auto _ : state) {
        World world;
        world.headless = true;
        EngineModules::InstallAll(world);
        Build(text);
        world.Frame(1.0 / 60);  // Awake, Start: labels translated, slots tried, settings applied
    }
}
BENCHMARK(BM_MenuLoad)->Unit(benchmark::kMillisecond);

// The idle menu headless, timed frame by frame after a second; `beforeFrame` gets the frame's number.
void TimeMenuFrames(benchmark::State& state, bool skipDrawingOnlyWork,
                    const std::function<void(int64_t)>& beforeFrame = {}) {
    const std::string text = MenuText();
    World world;
    world.headless = true;
    world.skipDrawingOnlyWork = skipDrawingOnlyWork;
    EngineModules::InstallAll(world);
    Build(text);
    for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
    const uint64_t before = AllocationCounter::Count();
    int64_t frames = 0;
    BenchMeasureStart();
    AllocationCounter::Trace(true);
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(frames);
        world.Frame(1.0 / 60);
        ++frames;
    }
    AllocationCounter::Trace(false);
    BenchMeasureStop();
    Input::Reset();
    state.counters["allocs_per_frame"] =
        double(AllocationCounter::Count() - before) / double(std::max<int64_t>(1, frames));
}

// Budget: no allocation in a steady frame.
void BM_MenuFrame(benchmark::State& state) { TimeMenuFrames(state, true); }
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

// The menu headless with the drawing-only work kept, as tests and scripted or recorded runs have it, and
// the mouse moving every frame: every frame tests what the pointer is over.
void BM_MenuFramePointerMoving(benchmark::State& state) {
    TimeMenuFrames(state, false, [](int64_t frame) {
        Input::SetMousePosition({frame % 2 ? 600.0f : 680.0f, 360});
    });
}
BENCHMARK(BM_MenuFramePointerMoving)->Unit(benchmark::kMicrosecond);

void BM_MenuLanguageSwitch(benchmark::State& state) {
    const std::string text = MenuText();
    World world;
    world.headless = true;
    EngineModules::InstallAll(world);
    Build(text);
    world.Frame(1.0 / 60);
    int language = Language::English;
    for (auto _ : state) {
        Language::StaticChangeLanguage(language);
        world.Frame(1.0 / 60);
        language = language == Language::English ? Language::Chinese : Language::English;
    }
    state.counters["labels"] = double(Language::RegisteredLabels());
}
BENCHMARK(BM_MenuLanguageSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
