#pragma once
// A test world for the Train stage: the engine modules, frames of 0.02 s (one physics step each), the
// campaign statics reset around every test, and builders for the stage's parts placed by hand (the
// train, stand-in trains, curved rail pieces, the template registry with road and change-rail
// templates, and the stage's interface tree).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Ads/Ad.h"
#include "Campaign/CampaignState.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/MeshRenderer.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/Rail/CurveRail.h"
#include "Scripts/Game/Battle/Roads.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Train/TrainCollider.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

class TrainWorld : public TestWorld {
public:
    explicit TrainWorld(double frameSeconds = 0.02) : TestWorld(frameSeconds) {
        EngineModules::InstallAll(*this);
    }
};

class TrainTest : public testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }

    static void ResetStatics() { ResetCampaignState(); }

    // The full train: kinematic body, a unit contact box, the collider behaviour and the engine.
    TrainAI& Train(Vector3 at, float speed = 0) {
        GameObject& g = GameObject::Create("Train");
        g.transform().SetPosition(at);
        auto& rb = g.AddComponent<Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        g.AddComponent<BoxCollider>();
        g.AddComponent<TrainCollider>();
        auto& train = g.AddComponent<TrainAI>();
        train.Speed = speed;
        return train;
    }

    // What other behaviours' tests use: an object with only TrainAI, placed by hand.
    static TrainAI& StandInTrain(Vector3 at) {
        GameObject& g = GameObject::Create("StandIn");
        g.transform().SetPosition(at);
        return g.AddComponent<TrainAI>();
    }

    // A curved rail piece: trigger tagged "CurveRail" around its points, points under "Curve".
    static CurveRail& CurvePiece(const std::string& name, const std::vector<Vector3>& points, Vector3 center,
                                 Vector3 size) {
        GameObject& g = GameObject::Create(name);
        g.SetTag("CurveRail");
        g.transform().SetPosition(center);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        GameObject& curve = GameObject::Create("Curve", &g.transform());
        for (size_t i = 0; i < points.size(); ++i)
            GameObject::Create("p" + std::to_string(i), &curve.transform())
                .transform()
                .SetPosition(points[i]);
        return g.AddComponent<CurveRail>();
    }

    // Templates sit under an inactive holder, as loaded templates do: never awake, copies come out active.
    GameObject& TemplateHolder() {
        if (!holder_) {
            holder_ = &GameObject::Create("Templates");
            holder_->SetActive(false);
        }
        return *holder_;
    }

    // A road segment template whose collider is length long in z.
    GameObject& RoadTemplate(float length, const std::string& name = "Road") {
        GameObject& g = GameObject::Create(name, &TemplateHolder().transform());
        g.AddComponent<BoxCollider>().size = {8, 1, length};
        return g;
    }

    // A change-rail template authored at x, whose renderer's box is length long in z.
    GameObject& ChangeRailTemplate(const std::string& name, float x, float length) {
        GameObject& g = GameObject::Create(name, &TemplateHolder().transform());
        g.transform().SetPosition({x, 0, 0});
        g.transform().SetLocalScale({4, 1, length});
        g.AddComponent<MeshRenderer>().SetPrimitive(PrimitiveType::Box);
        return g;
    }

    PrefabList& Prefabs() {
        GameObject& g = GameObject::Create("Prefabs");
        return g.AddComponent<PrefabList>();
    }

    Roads& Road() { return GameObject::Create("Roads").AddComponent<Roads>(); }

    static int CountLines(Log::Level level, std::string_view text) {
        int n = 0;
        for (const Log::Line& l : Log::Captured()) n += l.level == level && l.text == text;
        return n;
    }

    TrainWorld world;

private:
    GameObject* holder_ = nullptr;
};
