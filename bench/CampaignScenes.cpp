/*
 * Brings the campaign's two scenes to a repeatable start for the benchmarks. Both loaders first
 * wipe the statics and the save, then write the save entries they want, seed the random numbers
 * and set the asset path and screen size, and only then load the scene.
 */
#include "CampaignScenes.h"

#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/World.h"
#include "Platform/Input/Input.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"

namespace {

constexpr int kHeroes = 5;

void FreshSave() {
    ResetCampaignStatics();
    PlayerPrefs::UseMemory();
    PlayerPrefs::DeleteAll();
}

void UseSourceAssets() {
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    Screen::SetSize(1280, 720);
}

}  // namespace

void ResetCampaignStatics() {
    BattlePool::Clear();
    Time::SetTimeScale(1);
    Input::Reset();
    GameUI::KillCoin = 0;
    GameUI::RescuePeople = 0;
    GameUI::Win = false;
}

bool LoadDefence(World& world, bool allHeroes, uint64_t seed) {
    FreshSave();
    if (allHeroes)
        for (int i = 0; i < kHeroes; ++i) GameUI::SetSoldier(i);
    // Seeded before the load, so that random draws made while loading repeat from run to run too.
    Random::InitState(seed);
    UseSourceAssets();
    return SceneManager::LoadNow(world, "Defence");
}

const char* LoadTrain(World& world) {
    FreshSave();
    PlayerPrefs::SetInt("game_tips", 3);
    Random::InitState(5);
    UseSourceAssets();
    if (!SceneManager::LoadNow(world, "Train")) return "the Train scene does not load";
    PrefabList* prefabs = PrefabList::Inst.get();
    if (!prefabs) return "the Train scene has no registry";
    // Taken out before the first frame is played; null entries stay in the list.
    std::erase_if(prefabs->Roads, [](const Ref<GameObject>& r) { return r && r->name == "road_downtown"; });
    // Held down from here on: FreshSave() resets the input, so the key has to be set after it.
    Input::SetKey("W", true);
    return nullptr;
}
