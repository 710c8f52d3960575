#include <gtest/gtest.h>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Data/DataFixture.h"
#include "Platform/Particles/ParticleSystem.h"
#include "Platform/Particles/ParticleSystems.h"

namespace {

// The effects preview replays every effect with a sound for a while: effects come and go, nothing piles up,
// no behaviour throws and every sound is found.
TEST_F(DataTest, ReplayedEffectsNeverPileUp) {
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    EngineModules::InstallAll(world);
    ASSERT_TRUE(SceneManager::LoadNow(world, "effects"));
    size_t most = 0, fewest = SIZE_MAX;
    for (int i = 0; i < 60 * 12; ++i) {
        world.Step();
        if (i < 60 * 2) continue;  // two rounds to settle
        most = std::max(most, world.objects().size());
        fewest = std::min(fewest, ParticleSystems::Of(world)->count());
    }
    EXPECT_LE(most, 60u) << "at most two rounds of effects alive at once";
    EXPECT_EQ(fewest, 0u) << "every round is gone before the next";
    for (const Log::Line& l : Log::Captured()) {
        EXPECT_EQ(l.text.find("Exception"), std::string::npos) << l.text;
        EXPECT_FALSE(l.level == Log::Level::Error &&
                     (l.text.starts_with("audio") || l.text.starts_with("AudioSource")))
            << l.text;
    }
}

}  // namespace
