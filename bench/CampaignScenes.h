#pragma once
// The Rescue campaign's two stages as the benchmarks load them: from a fresh save, the process-wide
// state the campaign's behaviours keep put back first, the real scenes and templates, a 1280×720 screen.
#include <cstdint>

class World;

// Pools, time scale, input and the stage counters back to a fresh start.
void ResetCampaignStatics();

// The Defence scene at level 1, every hero unlocked on request. False when it does not load.
bool LoadDefence(World& world, bool allHeroes, uint64_t seed = 3);

// The Train scene with the tips already seen and the train set running down the middle lane; only
// segments whose middle lane is clear are laid, so a run never ends in a crash that would freeze the
// scene. Returns a problem or none.
const char* LoadTrain(World& world);
