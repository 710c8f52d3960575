// Costs of the simulated ad networks and the advert overlay. Run:
//   benchmarks --benchmark_filter='Ad' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Budgets (medians): laying out the open advert at most 50 us (done twice a frame while one covers
// the screen); a frame's event delivery with nothing due at most 0.2 us (every frame of the game);
// a Request() that replaces both adverts at most 20 us (the reward button's check every 3 s).
#include <benchmark/benchmark.h>

#include "Ads/AdsForAdmob.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Ads/AdOverlayView.h"
#include "Platform/Ads/SdkSettings.h"
#include "Platform/Core/Log.h"

namespace {

void BM_AdOverlayCompose(benchmark::State& state) {
    AdOverlay::State s;
    s.kind = AdOverlay::Kind::Rewarded;
    s.secondsShown = 2.5;
    s.secondsLeft = 2.5;
    s.canClose = true;
    s.test = true;
    for (auto _ : state) benchmark::DoNotOptimize(AdOverlay::Compose(s, 1920, 1080));
}
BENCHMARK(BM_AdOverlayCompose);

void BM_AdNetworkDeliverIdle(benchmark::State& state) {
    SdkSettings::SetCurrent(SdkSettings::Instant(true));
    AdNetwork::Get().Reset();
    for (auto _ : state) AdNetwork::Get().Deliver();
}
BENCHMARK(BM_AdNetworkDeliverIdle);

void BM_AdsForAdmobRequest(benchmark::State& state) {
    Log::SetConsole(false);
    SdkSettings::SetCurrent(SdkSettings::Instant(true));
    AdNetwork::Get().Reset();
    AdsForAdmob admob;
    admob.Init();
    for (auto _ : state) {
        admob.Request();
        AdNetwork::Get().Deliver();  // the loads answer, as between two frames
    }
}
BENCHMARK(BM_AdsForAdmobRequest);

}  // namespace
