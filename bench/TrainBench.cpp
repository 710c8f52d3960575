// Frame cost of the Train stage rendered at 1280×720: the train running flat out down the middle lane
// through the city, zombies and civilians coming at it. Needs a display; run under Xvfb with llvmpipe
// on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=TrainStage --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budget (median): 60 fps or more.
#include <benchmark/benchmark.h>

#include "CampaignScenes.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "RenderedScene.h"

namespace {

// Timed from the fourth second (the tip closed, the train at full speed, the first zombies near), for
// ten seconds of the stage.
void BM_TrainStage(benchmark::State& state) {
    RunRenderedScene(state, {.load = LoadTrain,
                             .warmUpFrames = 240,
                             .counters =
                                 [](benchmark::State& s) {
                                     s.counters["triangles"] = RenderSystem::stats().triangles;
                                     s.counters["zombies"] =
                                         double(GameObject::FindGameObjectsWithTag("Zombie").size());
                                 },
                             .done = ResetCampaignStatics});
    PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_TrainStage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(600);

}  // namespace
