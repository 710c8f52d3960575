// Colliders switched off leave their Bullet objects and shapes for the next ones: what comes back must
// be the shape it is now, and pairs must be found where bodies end up after the step.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "PhysicsTestWorld.h"
#include "Platform/Math/Ray.h"
#include "Platform/Physics/ColliderGeometry.h"
#include "Platform/Physics/Physics.h"

namespace {

// The height at which a ray straight down at (x, z) meets a solid collider, if it does.
std::optional<float> GroundAt(float x, float z) {
    auto hit = Physics::Raycast(Ray({x, 20, z}, {0, -1, 0}));
    if (!hit) return std::nullopt;
    return hit->point.y;
}

struct ReuseCase {
    const char* label;
    // Makes the first collider, which is then switched off; returns what switches the next one on.
    std::function<std::function<void()>()> build;
    float x;                       // where the ray looks down
    std::optional<float> surface;  // the top it must meet there
};

void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.label; }

class ColliderReuse : public testing::TestWithParam<ReuseCase> {};

TEST_P(ColliderReuse, WhatComesBackHasItsOwnShape) {
    PhysicsTestWorld world;
    auto next = GetParam().build();
    world.Step();
    next();
    world.Step();
    const auto top = GroundAt(GetParam().x, 0);
    ASSERT_EQ(top.has_value(), GetParam().surface.has_value());
    if (top) {
        EXPECT_NEAR(*top, *GetParam().surface, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderReuse,
    testing::Values(ReuseCase{"a box switched on where a sphere was switched off",
                              [] {
                                  GameObject& ball = At("Ball", {0, 0, 0});
                                  ball.AddComponent<SphereCollider>().radius = 1;
                                  return std::function<void()>([&ball] {
                                      ball.SetActive(false);
                                      AddBox(At("Slab", {0, 0, 0}), {8, 1, 8});
                                  });
                              },
                              3.5f, 0.5f},
                    ReuseCase{"a sphere grown while it was off",
                              [] {
                                  GameObject& ball = At("Ball", {0, 0, 0});
                                  auto& s = ball.AddComponent<SphereCollider>();
                                  s.radius = 0.5f;
                                  return std::function<void()>([&ball, &s] {
                                      ball.SetActive(false);
                                      s.radius = 2;
                                      ball.SetActive(true);
                                  });
                              },
                              0.0f, 2.0f},
                    ReuseCase{"a box scaled while it was off",
                              [] {
                                  GameObject& slab = StaticBox("Slab", {0, 0, 0}, {1, 1, 1});
                                  return std::function<void()>([&slab] {
                                      slab.SetActive(false);
                                      slab.transform().SetLocalScale({6, 2, 6});
                                      slab.SetActive(true);
                                  });
                              },
                              2.5f, 1.0f},
                    ReuseCase{"a sphere switched off and nothing after it",
                              [] {
                                  GameObject& ball = At("Ball", {0, 0, 0});
                                  ball.AddComponent<SphereCollider>().radius = 1;
                                  return std::function<void()>([&ball] { ball.SetActive(false); });
                              },
                              0.0f, std::nullopt}),
    [](const testing::TestParamInfo<ReuseCase>& info) { return CaseName(info.param.label); });

class EnterRecorder : public Behaviour {
public:
    int enteredAt = -1;
    int step = 0;
    void FixedUpdate() override { ++step; }
    void OnTriggerEnter(Collider&) override {
        if (enteredAt < 0) enteredAt = step;
    }
};

// A trigger carried by a body thrown down at a zone, faster than boxes are stretched ahead of movers: the
// enter comes in the step whose end first has the carried trigger overlapping the zone, not a step later.
TEST(ColliderPairs, ATriggerCarriedByAThrownBodyEntersInTheStepItArrives) {
    // Starts a fraction of a step's fall apart, so that some arrive from beyond the stretch.
    for (float start : {30.0f, 30.4f, 30.8f, 31.2f, 31.6f, 32.0f}) {
        SCOPED_TRACE(start);
        PhysicsTestWorld world;
        GameObject& ball = At("Ball", {0, start, 0});
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        AddBody(ball, false).SetVelocity({0, -120, 0});
        GameObject& halo = GameObject::Create("Halo", &ball.transform());
        auto& carried = halo.AddComponent<SphereCollider>();
        carried.radius = 1.5f;
        carried.isTrigger = true;
        GameObject& zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4}, true);
        auto& rec = zone.AddComponent<EnterRecorder>();
        int firstOverlap = -1;
        for (int i = 0; i < 60 && rec.enteredAt < 0; ++i) {
            world.Step();
            const bool overlaps =
                Overlaps(WorldShapeOf(carried), WorldShapeOf(*zone.GetComponent<BoxCollider>()));
            if (overlaps && firstOverlap < 0) firstOverlap = rec.step;
        }
        ASSERT_GE(firstOverlap, 0) << "the ball never reached the zone";
        EXPECT_EQ(rec.enteredAt, firstOverlap);
    }
}

}  // namespace
