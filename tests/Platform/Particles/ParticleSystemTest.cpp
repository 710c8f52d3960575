/*
 * Tests particle systems through their visible results: live and dropped counts, the billboards
 * they hand out, and what becomes of their objects. Most tests build a system with Make, which
 * starts it on activation, advance the world in whole frames with Seconds, and compare counts or
 * positions with values worked out by hand. The last two take their systems from JSON data and
 * from the game's effect templates instead, and check that instantiated copies play and then end
 * by themselves.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/DataFixture.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Particles/ParticleSystem.h"
#include "Platform/Particles/ParticleSystems.h"

namespace {

// A test world with the engine's modules, stepping 1/50 s frames.
class Particles : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        EngineModules::InstallAll(world);
        world.frame = 0.02;
    }
    // A system on a new object, set up by fn before it is enabled.
    ParticleSystem& Make(const std::function<void(ParticleSystem&)>& fn, const char* name = "fx") {
        // The object is inactive while its component is added and set up, so activation is the
        // first moment the system can play, and it then sees the finished settings. A burst at
        // time zero goes off inside the last SetActive, which is why tests can count particles
        // before any step.
        GameObject& g = GameObject::Create(name);
        g.SetActive(false);
        auto& p = g.AddComponent<ParticleSystem>();
        p.seed = 7;
        // Ten seconds outlasts the runs here, so particles die during a test only if fn, which
        // runs later and may override this, shortens their lives.
        p.lifetime = {10, 10};
        fn(p);
        g.SetActive(true);
        return p;
    }
    // Rounds to the nearest frame, as a quotient just below a whole number would lose a frame if
    // cut off. 0.5 s is 25 frames; 0.25 s would be 12.5, so times are best chosen as multiples of
    // 0.02.
    void Seconds(double s) { world.Step(static_cast<int>(std::lround(s / world.frame))); }
    static std::vector<Billboard> Quads(const ParticleSystem& p) {
        std::vector<Billboard> out;
        p.CollectBillboards(out);
        return out;
    }
};

// The expected value is the number of particles alive after the given seconds. With Make's
// ten-second lifetime none has died by then, so it equals the number emitted.
struct EmissionCase {
    const char* name;
    std::vector<ParticleBurst> bursts;
    float rate, duration;
    bool looping;
    double seconds;
    int expected;
};

// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's raw bytes.
void PrintTo(const EmissionCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Emission : public Particles, public testing::WithParamInterface<EmissionCase> {};

TEST_P(Emission, EmitsTheConfiguredCounts) {
    const EmissionCase& c = GetParam();
    ParticleSystem& p = Make([&](ParticleSystem& s) {
        s.bursts = c.bursts;
        s.rateOverTime = c.rate;
        s.duration = c.duration;
        s.looping = c.looping;
        // Far above the largest expected count, 30, so the cap cannot hide a wrong emission count.
        s.maxParticles = 1000;
    });
    Seconds(c.seconds);
    EXPECT_EQ(p.particleCount(), c.expected);
    EXPECT_EQ(p.droppedCount(), 0);
}

// Zero seconds means no step: the burst must already show after activation. A loop of 0.5 s run
// for 1.2 s starts at 0, 0.5 and 1.0, so a burst of 3 gives 9. Without looping, a rate of 25 stops
// after the one-second duration and stays at 25 even at 3 s. One case lists its bursts out of time
// order, so they need not be sorted. The case names become test names and must stay unique, with
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Particles, Emission,
    testing::Values(EmissionCase{"BurstAtZeroShowsInTheFirstFrame", {{0, 30}}, 0, 1, false, 0, 30},
                    EmissionCase{"LaterBurstWaitsForItsTime", {{0, 5}, {0.5f, 7}}, 0, 1, false, 0.4, 5},
                    EmissionCase{"BothBurstsOnceItsTimeIsReached", {{0.5f, 7}, {0, 5}}, 0, 1, false, 0.6, 12},
                    EmissionCase{"BurstsBeyondTheDurationNeverFire", {{0, 4}, {2, 9}}, 0, 1, false, 3, 4},
                    EmissionCase{"RateOverOneSecond", {}, 25, 1, false, 1, 25},
                    EmissionCase{"RateStopsWithTheDuration", {}, 25, 1, false, 3, 25},
                    EmissionCase{"LoopingRepeatsItsBursts", {{0, 3}}, 0, 0.5f, true, 1.2, 9},
                    EmissionCase{"LoopingKeepsTheRate", {}, 10, 0.5f, true, 2, 20},
                    EmissionCase{"NegativeCountsEmitNothing", {{0, -5}}, -3, 1, false, 1, 0}),
    [](const testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.name); });

TEST_F(Particles, ThePoolStaysBoundedAndNeverReallocates) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.maxParticles = 50;
        // 1000 per second is 20 per 0.02 s frame, so the pool of 50 is full by the third frame.
        // The 150 frames last 3 s, twice the longest life, so slots must also be freed and used
        // again.
        s.rateOverTime = 1000;
        s.looping = true;
        s.lifetime = {0.5f, 1.5f};
    });
    ASSERT_EQ(p.poolCapacity(), 50u);
    int most = 0;
    for (int i = 0; i < 150; ++i) {
        world.Step();
        most = std::max(most, p.particleCount());
        ASSERT_LE(p.particleCount(), 50);
    }
    EXPECT_EQ(most, 50);
    EXPECT_GT(p.droppedCount(), 0);
    EXPECT_EQ(p.poolCapacity(), 50u);

    // A burst larger than the pool fills it and drops the rest.
    ParticleSystem& big = Make([](ParticleSystem& s) {
        s.maxParticles = 8;
        s.bursts = {{0, 20}};
    });
    // No step is taken: the burst of 20 fills the 8 slots on activation and the other 12 count as
    // dropped.
    EXPECT_EQ(big.particleCount(), 8);
    EXPECT_EQ(big.droppedCount(), 12);
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLives) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.bursts = {{0, 10}};
        s.duration = 0.1f;
        s.lifetime = {0.3f, 0.5f};
    });
    // At 0.2 s even the shortest life, 0.3 s, is still running though emission ended at 0.1 s; at
    // 0.6 s the longest, 0.5 s, is over.
    Seconds(0.2);
    EXPECT_EQ(p.particleCount(), 10);
    Seconds(0.4);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isAlive());
}

TEST_F(Particles, FinishedSystemsDoTheirEndAction) {
    struct Case {
        ParticleEndAction action;
        bool exists, active;
    };
    for (Case c : {Case{ParticleEndAction::None, true, true}, Case{ParticleEndAction::Disable, true, false},
                   Case{ParticleEndAction::Destroy, false, false}}) {
        ParticleSystem& p = Make([&](ParticleSystem& s) {
            s.bursts = {{0, 5}};
            s.duration = 0.2f;
            s.lifetime = {0.3f, 0.3f};
            s.endAction = c.action;
        });
        // The Ref turns false when the object is destroyed, whereas p would then refer to a
        // component that is gone.
        Ref<GameObject> obj = &p.gameObject();
        // The duration is over here but the particles live until 0.3 s, so the end action has to
        // wait for the last of them, not just for the end of emission.
        Seconds(0.2);
        EXPECT_TRUE(obj && obj->activeSelf()) << "still has live particles";
        Seconds(0.4);
        EXPECT_EQ(static_cast<bool>(obj), c.exists) << static_cast<int>(c.action);
        if (obj) {
            EXPECT_EQ(obj->activeSelf(), c.active) << static_cast<int>(c.action);
        }
    }
}

TEST_F(Particles, ShapesAndForcesMoveParticlesWhereTheySay) {
    // A narrow cone shoots along the object's forward; rotated by -90° about x that is up.
    ParticleSystem& up = Make([](ParticleSystem& s) {
        s.shape = ParticleShape::Cone;
        s.angle = 0;
        s.radius = 0;
        s.startSpeed = {2, 2};
        s.bursts = {{0, 5}};
        s.transform().SetPosition({1, 0, 0});
        s.transform().SetEulerAngles({-90, 0, 0});
    });
    ASSERT_EQ(Quads(up).size(), 5u);
    Seconds(0.5);
    for (const Billboard& q : Quads(up)) {
        EXPECT_NEAR(q.position.x, 1, 1e-3);
        // Speed 2 for 0.5 s is 1 unit up. One frame of travel is 0.04, so the margin allows for a
        // single frame's difference.
        EXPECT_NEAR(q.position.y, 1, 0.05);
        EXPECT_NEAR(q.position.z, 0, 1e-3);
    }

    // Gravity pulls a resting particle down by g t² / 2.
    ParticleSystem& falling = Make([](ParticleSystem& s) {
        s.shape = ParticleShape::Point;
        s.startSpeed = {0, 0};
        s.gravity = 1;
        s.bursts = {{0, 1}};
    });
    Seconds(1);
    ASSERT_EQ(Quads(falling).size(), 1u);
    // Adding speed and then position once per frame would be off by about g t dt / 2, or 0.098
    // here, so the margin of 0.01 demands a more exact fall than that.
    EXPECT_NEAR(Quads(falling)[0].position.y, -9.81f / 2, 0.01f);

    // Hemispheres open upwards; spheres keep inside their radius at birth.
    ParticleSystem& dome = Make([](ParticleSystem& s) {
        s.shape = ParticleShape::Hemisphere;
        s.radius = 0.5f;
        s.startSpeed = {1, 1};
        s.bursts = {{0, 200}};
        s.maxParticles = 200;
    });
    for (const Billboard& q : Quads(dome)) {
        EXPECT_GE(q.position.y, 0);
        EXPECT_LE(q.position.magnitude(), 0.5f + 1e-4f);
    }
    // At speed 1 the particles have moved 0.1 by now; one born near the base with a downward
    // direction would have dropped below zero.
    Seconds(0.1);
    for (const Billboard& q : Quads(dome)) EXPECT_GE(q.position.y, 0);
}

TEST_F(Particles, SizeAndColourFollowTheirKeysOverLife) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.bursts = {{0, 1}};
        s.lifetime = {1, 1};
        s.startSize = {2, 2};
        s.startColor = Color(1, 0.5f, 0, 1);
        // Three keys sit at the start, middle and end of life and scale the start size: at 0.26 s
        // the factor is 0.52, giving 1.04, within 0.1 of the expected 1.
        s.sizeOverLife = {0, 1, 0};
        s.colorOverLife = {Color::white(), Color(1, 1, 1, 0)};
    });
    struct Case {
        double at;  // seconds since the start
        float size, alpha;
    };
    double now = 0;
    for (Case c : {Case{0, 0, 1}, Case{0.26, 1, 0.75f}, Case{0.5, 2, 0.5f}, Case{0.76, 1, 0.25f}}) {
        // The cases hold times since the start while Seconds advances from the present, so only
        // the difference is stepped.
        Seconds(c.at - now);
        now = c.at;
        auto q = Quads(p);
        ASSERT_EQ(q.size(), 1u) << c.at;
        EXPECT_NEAR(q[0].size, c.size, 0.1f) << c.at;
        EXPECT_NEAR(q[0].color.a, c.alpha, 0.05f) << c.at;
        // Start colour and life colour multiply: 0.5 times the keys' green of 1 stays 0.5
        // throughout.
        EXPECT_FLOAT_EQ(q[0].color.g, 0.5f);
    }
}

TEST_F(Particles, LocalSpaceParticlesFollowTheirObject) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.simulationSpace = ParticleSpace::Local;
        s.startSpeed = {0, 0};
        s.bursts = {{0, 3}};
    });
    // The burst went off at the origin during Make; particles kept in world space would stay there
    // instead of moving along.
    p.transform().SetPosition({5, 0, 0});
    Seconds(0.1);
    for (const Billboard& q : Quads(p)) EXPECT_NEAR(q.position.x, 5, 0.11f);

    // Turned upside down, its particles still fall towards the ground.
    ParticleSystem& flipped = Make([](ParticleSystem& s) {
        s.simulationSpace = ParticleSpace::Local;
        s.shape = ParticleShape::Point;
        s.startSpeed = {0, 0};
        s.gravity = 1;
        s.bursts = {{0, 1}};
        s.transform().SetEulerAngles({0, 0, 180});
    });
    Seconds(0.5);
    ASSERT_EQ(Quads(flipped).size(), 1u);
    // Gravity applied along the object's turned axes would lift the particle to about +1.23
    // instead of dropping it to -1.23.
    EXPECT_NEAR(Quads(flipped)[0].position.y, -9.81f * 0.25f / 2, 0.01f);
}

TEST_F(Particles, PlayStopClearAndEmit) {
    ParticleSystem& p = Make([](ParticleSystem& s) {
        s.playOnAwake = false;
        s.rateOverTime = 50;
        s.looping = true;
    });
    Seconds(0.5);
    EXPECT_EQ(p.particleCount(), 0) << "not played on enable";
    p.Emit(4);
    EXPECT_EQ(p.particleCount(), 4);
    p.Play();
    Seconds(0.2);
    // 50 per second for 0.2 s adds 10 to the 4 emitted by hand.
    EXPECT_EQ(p.particleCount(), 14);
    p.Stop();
    Seconds(0.2);
    EXPECT_EQ(p.particleCount(), 14) << "stopping lets the particles live on";
    p.Stop(true);
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    // Deactivating drops the particles and also ends the playing state.
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());

    // Paused game time pauses the effect.
    p.gameObject().SetActive(true);
    // Set after activation, so it does not start the system by itself; the Play below does.
    p.playOnAwake = true;
    p.Play();
    world.SetTimeScale(0);
    Seconds(0.5);
    // Half a second at this rate would emit 25 particles if the effect ignored the time scale.
    EXPECT_EQ(p.particleCount(), 0);
    world.SetTimeScale(1);
}

TEST_F(Particles, DataSetsEveryFieldAndClonesPlayOnEnable) {
    auto roots =
        Load(R"({"objects": [{"name": "spark", "active": false, "components": [{"type": "ParticleSystem",
        "duration": 0.5, "looping": false, "maxParticles": 40, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 12}, {"time": 0.25, "count": 3}],
        "lifetime": [0.2, 0.4], "startSpeed": [1, 2], "startSize": [0.1, 0.2], "startColor": "#ffcc00",
        "gravity": 0.5, "drag": 1, "shape": "Sphere", "radius": 0.3, "simulationSpace": "Local",
        "sizeOverLife": [1, 0], "colorOverLife": ["#ffffff", "#ffffff00"], "sprite": "Star",
        "additive": true, "endAction": "Destroy", "seed": 3}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* p = roots[0]->GetComponent<ParticleSystem>();
    EXPECT_EQ(p->shape, ParticleShape::Sphere);
    EXPECT_EQ(p->simulationSpace, ParticleSpace::Local);
    EXPECT_EQ(p->endAction, ParticleEndAction::Destroy);
    ASSERT_EQ(p->bursts.size(), 2u);
    EXPECT_EQ(p->bursts[1].count, 3);
    EXPECT_TRUE(p->additive());
    EXPECT_EQ(p->billboardShape(), SpriteShape::Star);
    EXPECT_EQ(p->particleCount(), 0) << "inactive: not playing";

    GameObject& clone = Instantiate(*roots[0]);
    clone.SetActive(true);
    auto* c = clone.GetComponent<ParticleSystem>();
    // Only the burst at time zero has gone off; the 3 of the second burst are due at 0.25 s.
    EXPECT_EQ(c->particleCount(), 12);
    EXPECT_EQ(c->poolCapacity(), 40u);
    Ref<GameObject> ref = &clone;
    // The last burst at 0.25 s plus the longest life of 0.4 s ends at 0.65 s, well inside this
    // wait.
    Seconds(1.5);
    EXPECT_FALSE(ref) << "destroyed once done";
}

// Every effect the game loads by path plays and then gets out of the way by itself.
TEST_F(Particles, EveryEffectTemplatePlaysAndEndsItself) {
    Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
    for (const char* path : {"FX/Birth_fx", "FX/FX_getCoin", "FX/Corpse_dead", "FX/Corpse_hit",
                             "FX/people_hit", "FX/Police_fire"}) {
        GameObject* fx = Resources::Load<GameObject>(path);
        ASSERT_NE(fx, nullptr) << path;
        GameObject& copy = Instantiate(*fx, Vector3(10, 0, 0), Quaternion::identity());
        Ref<GameObject> ref = &copy;
        int shown = 0;
        for (ParticleSystem* p : copy.GetComponentsInChildren<ParticleSystem>()) {
            shown += p->particleCount();
            for (const Billboard& q : Quads(*p))
                EXPECT_NEAR(q.position.x, 10, 1) << path << " appears where it is put";
        }
        world.Step();
        // Counted both before and after the first step, so an effect may start on activation or in
        // its first frame. The sum can count a particle twice, which does no harm as it only has
        // to be above zero.
        for (ParticleSystem* p : copy.GetComponentsInChildren<ParticleSystem>()) shown += p->particleCount();
        EXPECT_GT(shown, 0) << path << " shows at once";
        Seconds(5);
        // Either way of ending passes: the copy destroyed, or merely switched off.
        EXPECT_TRUE(!ref || !ref->activeInHierarchy()) << path << " is still around after 5 s";
    }
}

}  // namespace
