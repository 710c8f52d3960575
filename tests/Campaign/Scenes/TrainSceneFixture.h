/*
 * Builds a world around the real assets and looks objects up in it by path. SetUpScene must come
 * first, since it creates the world that Load fills; tests then step that world themselves and
 * reach objects through At or the behaviours' Inst pointers. Those pointers and the asset path
 * outlive a world, so TearDownScene clears or restores them for whichever test runs next.
 */
#pragma once
// The real Train scene loaded from the game's assets into a test world, with every campaign static the
// stage's behaviours set put back around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Input/Input.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/Roads.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/Common/GameCamera.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

// Holds no GoogleTest base, so plain and parameterized test classes can both inherit it beside
// their own.
class TrainSceneFixture {
protected:
    void SetUpScene() {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        world_ = std::make_unique<TestWorld>();
        EngineModules::InstallAll(*world_);
        ResetStatics();
    }
    void TearDownScene() {
        // Clearing comes before the world goes, so no Inst pointer outlives the object it names.
        ResetStatics();
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }

    static void ResetStatics() {
        Time::SetTimeScale(1);
        // A fixed seed makes the random choices repeat from one test to the next.
        Random::InitState(7);
        Input::Reset();
        TrainAI::Inst = nullptr;
        Roads::Inst = nullptr;
        PrefabList::Inst = nullptr;
        TrainGameUI::Inst = nullptr;
        GameUI::Inst = nullptr;
        GameUI::KillCoin = 0;
        GameUI::RescuePeople = 0;
        GameUI::Win = false;
        CreatePeoples::Inst = nullptr;
        ZombieCreate::Inst = nullptr;
        GameCamera::Inst = nullptr;
        BattlePool::Clear();
    }

    // Loads "Train", to be stepped in frames of the given length; nothing has run a frame yet.
    void Load(double frameSeconds = 1.0 / 60.0) {
        world_->frame = frameSeconds;
        ASSERT_TRUE(SceneManager::LoadNow(*world_, "Train"));
    }

    // The object at "/Root/a/b", hidden ones included.
    static GameObject* At(const std::string& path) {
        // The search starts at 1 to pass the leading slash. "/Canvas/Main/tip_B" splits into root
        // "Canvas" and "Main/tip_B"; "/Train" has no second slash, so the root itself is returned.
        const size_t slash = path.find('/', 1);
        const std::string root = path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
        for (GameObject* r : World::Current().RootObjects()) {
            if (r->name != root) continue;
            if (slash == std::string::npos) return r;
            // A miss moves on to the next root, so a second root of the same name is searched as
            // well.
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }
    // Dereferences without a check, so it is for use once a loaded scene has set TrainAI::Inst,
    // which ResetStatics clears.
    static TrainAI& Train() { return *TrainAI::Inst; }

    std::unique_ptr<TestWorld> world_;

private:
    std::filesystem::path previous_;
};
