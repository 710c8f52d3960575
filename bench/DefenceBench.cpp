// Frame cost of the Defence stage at level 1, rendered at 1280×720, with the pointer held on the
// zombies' way in so the squad fires volleys the whole time. Needs a display; run under Xvfb with
// llvmpipe on 2 cores:
//   LP_NUM_THREADS=2 taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24"
//     build/release/bench/benchmarks --benchmark_filter=Defence --benchmark_repetitions=5
// (one command line)
// The 3D pass at the automatic render scale, settled before timing (counter renderScale);
// OUTBREAK_RENDER_SCALE=1 in the environment times it at the window's full size.
// Budget (median): 60 fps or more for the first wave.
#include <benchmark/benchmark.h>

#include "CampaignScenes.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "RenderedScene.h"

namespace {

// The first wave is on the field and under fire from the sixth second: five seconds of frames are
// played before timing starts.
void BM_DefenceWave(benchmark::State& state) {
    Vector3 aim;
    RenderedScene scene{
        .load = [&](World& world) -> const char* {
            if (!LoadDefence(world, false, 7)) return "the Defence scene does not load";
            if (Camera* cam = Camera::main()) aim = cam->WorldToScreenPoint({26, 0, 1});
            return nullptr;
        },
        // The opening seconds are played without drawing (they only have to happen), the last few drawn
        // so that shaders are built before timing starts.
        .warmUp =
            [](World& world, const std::function<void()>& frame) {
                world.headless = true;
                for (int i = 0; i < 290; ++i) frame();
                world.headless = false;
                for (int i = 0; i < 10; ++i) frame();
            },
        .beforeFrame =
            [&] {
                Input::SetMousePosition({aim.x, aim.y});
                Input::SetMouseButton(0, true);
            },
        .counters =
            [](benchmark::State& s) {
                s.counters["triangles"] = RenderSystem::stats().triangles;
                s.counters["zombies"] = double(GameObject::FindGameObjectsWithTag("Zombie").size());
            },
        .done = ResetCampaignStatics,
    };
    RunRenderedScene(state, scene);
    PlayerPrefs::DeleteAll();
}
BENCHMARK(BM_DefenceWave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
