/*
 * Tests Animator on a small block character: parameters and triggers go in, the world steps, and
 * the tests read back the pose, the motion and the local transforms of the parts. Pose and motion
 * are separate results. The run and afraid parameters choose a lasting pose, while a trigger
 * starts a motion that ends by itself. Most tests share the character that the fixture builds, but
 * one loads its own from JSON and one adds an animator without any parts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/Animators.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/DataFixture.h"

namespace {

// A block character as the templates build it: "Characters" carries the animator, "Body" the
// head, arms and legs (names in the templates' letter case).
class Animation : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        EngineModules::InstallAll(world);
        // A fixed frame of 0.02 s makes every run identical and lets Seconds turn time into a
        // number of steps.
        world.frame = 0.02;
        GameObject& root = GameObject::Create("Characters");
        body = &GameObject::Create("Body", &root.transform()).transform();
        // This is the rest position: the later checks for ducking, crouching and lunging are
        // measured against height 0.95 and z 0.
        body->SetLocalPosition({0, 0.95f, 0});
        for (const char* n : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) {
            Transform& t = GameObject::Create(n, body).transform();
            parts[n] = &t;
        }
        parts["Body"] = body;
        ani = &root.AddComponent<Animator>();
    }
    // Where a part that hangs down at rest (an arm, a leg) points now, in its parent's space.
    Vector3 Hanging(const char* part) { return parts[part]->localRotation() * Vector3::down(); }
    // Without rotation this is (0, 1, 0). A positive z means leaning forward, and for a pure pitch
    // it is the sine of the angle, about 0.17 at 10 degrees.
    Vector3 Up(const char* part) { return parts[part]->localRotation() * Vector3::up(); }
    // Rounds to whole frames, because the quotient can fall just below a whole number and
    // truncation would lose a frame. Half a second is 25 frames.
    void Seconds(double s) { world.Step(static_cast<int>(std::lround(s / world.frame))); }

    Animator* ani = nullptr;
    Transform* body = nullptr;
    std::map<std::string, Transform*> parts;
};

TEST_F(Animation, ParametersReadBackAndUnsetOnesAreZero) {
    EXPECT_FALSE(ani->GetBool("run"));
    EXPECT_EQ(ani->GetInteger("afraid"), 0);
    EXPECT_EQ(ani->GetFloat("speed"), 0);
    ani->SetBool("run", true);
    ani->SetInteger("afraid", 3);
    ani->SetFloat("blend", 0.25f);
    EXPECT_TRUE(ani->GetBool("run"));
    EXPECT_EQ(ani->GetInteger("afraid"), 3);
    EXPECT_FLOAT_EQ(ani->GetFloat("blend"), 0.25f);
    ani->SetBool("run", false);
    EXPECT_FALSE(ani->GetBool("run"));
}

TEST_F(Animation, TriggersAreTakenByTheMotionTheyStart) {
    struct Case {
        const char* trigger;
        AnimatorMotion motion;
    };
    // "atk" and "attack" are two names for the same motion.
    for (Case c : {Case{"hit", AnimatorMotion::Hit}, Case{"atk", AnimatorMotion::Attack},
                   Case{"attack", AnimatorMotion::Attack}, Case{"fire", AnimatorMotion::Fire}}) {
        ani->SetTrigger(c.trigger);
        EXPECT_TRUE(ani->IsTriggerSet(c.trigger));
        world.Step();
        EXPECT_FALSE(ani->IsTriggerSet(c.trigger)) << c.trigger << " is consumed";
        EXPECT_EQ(ani->motion(), c.motion) << c.trigger;
        // The extra 0.05 s is more than two frames, so rounding to whole frames cannot stop just
        // short of the end.
        Seconds(Animator::MotionLength(c.motion) + 0.05);
        EXPECT_EQ(ani->motion(), AnimatorMotion::None) << c.trigger << " ends by itself";
    }
    // A trigger nothing listens to stays set until reset.
    ani->SetTrigger("jump");
    Seconds(1);
    EXPECT_TRUE(ani->IsTriggerSet("jump"));
    ani->ResetTrigger("jump");
    EXPECT_FALSE(ani->IsTriggerSet("jump"));
}

// TimesSet counts calls to SetTrigger, not motions. The second call finds the trigger already set
// and the third is reset before a frame can take it, yet all three count.
TEST_F(Animation, EverySettingOfATriggerIsCountedTakenOrNot) {
    ani->SetTrigger("hit");
    ani->SetTrigger("hit");  // set again before a motion took it
    world.Step();
    ani->SetTrigger("hit");
    ani->ResetTrigger("hit");
    EXPECT_EQ(ani->TimesSet("hit"), 3);
    EXPECT_EQ(ani->TimesSet("atk"), 0);
}

TEST_F(Animation, OneMotionStartsPerFrameInPriorityOrder) {
    // Fire is set first and Hit still wins, so the order of the calls does not decide.
    ani->SetTrigger("fire");
    ani->SetTrigger("hit");
    world.Step();
    EXPECT_EQ(ani->motion(), AnimatorMotion::Hit);
    EXPECT_TRUE(ani->IsTriggerSet("fire")) << "waits for the next frame";
    world.Step();
    // The waiting trigger takes over on the very next frame; it does not wait for Hit to play out.
    EXPECT_EQ(ani->motion(), AnimatorMotion::Fire);
    EXPECT_FALSE(ani->IsTriggerSet("fire"));

    // Firing again restarts the motion from its beginning.
    Seconds(0.1);
    ani->SetTrigger("fire");
    world.Step();
    // The frame that takes a trigger leaves the motion at time 0. Without a restart the time would
    // be at least the 0.1 s that has just passed.
    EXPECT_FLOAT_EQ(ani->motionTime(), 0);
}

TEST_F(Animation, RunningLeansTheBodyForwardByRunLean) {
    // The body's up at its farthest forward over a stride, once the pose has settled.
    auto lean = [&] {
        // 30 frames for the blend into the new pose, so that the old lean does not count towards
        // the maximum.
        Seconds(0.6);
        float most = 0;
        // The lean varies over a stride, so its peak is taken from 60 frames, or 1.2 s. Starting
        // from 0 means that a backward lean counts as none.
        for (int i = 0; i < 60; ++i) {
            world.Step();
            // The z of the unit up vector is the sine of the lean. Rounding can push it slightly
            // past 1, where asin gives NaN, hence the clamp. The factor turns radians into
            // degrees: 0.1736 becomes about 10.
            most = std::max(most, std::asin(std::clamp(Up("Body").z, -1.0f, 1.0f)) * 57.29578f);
        }
        return most;
    };
    ani->SetBool("run", true);
    const float authored = lean();
    EXPECT_NEAR(authored, 10, 1.5f);
    // Changed while already running, so the animator has to use the current value and not one it
    // read at the start.
    ani->runLean = 4;
    EXPECT_NEAR(lean(), 4, 1.5f);
    ani->SetBool("run", false);
    EXPECT_LT(lean(), 2) << "standing, only the idle sway";
}

TEST_F(Animation, RunStandAndAfraidChooseThePose) {
    struct Step {
        const char* what;
        std::function<void(Animator&)> act;
        AnimatorPose pose;
    };
    // The steps build on each other with one animator, so their order matters. "afraid 0 runs
    // again" relies on the bool run set before the afraid rows: fear hides running without
    // clearing it. Values above 3 act as 3, and negative ones as no fear.
    const Step steps[] = {
        {"fresh", [](Animator&) {}, AnimatorPose::Idle},
        {"trigger run", [](Animator& a) { a.SetTrigger("run"); }, AnimatorPose::Run},
        {"running goes on", [](Animator&) {}, AnimatorPose::Run},
        {"trigger stand", [](Animator& a) { a.SetTrigger("stand"); }, AnimatorPose::Idle},
        {"bool run", [](Animator& a) { a.SetBool("run", true); }, AnimatorPose::Run},
        {"afraid 1", [](Animator& a) { a.SetInteger("afraid", 1); }, AnimatorPose::Afraid1},
        {"afraid 2", [](Animator& a) { a.SetInteger("afraid", 2); }, AnimatorPose::Afraid2},
        {"afraid 3", [](Animator& a) { a.SetInteger("afraid", 3); }, AnimatorPose::Afraid3},
        {"afraid beyond 3", [](Animator& a) { a.SetInteger("afraid", 9); }, AnimatorPose::Afraid3},
        {"afraid 0 runs again", [](Animator& a) { a.SetInteger("afraid", 0); }, AnimatorPose::Run},
        {"bool run off", [](Animator& a) { a.SetBool("run", false); }, AnimatorPose::Idle},
        {"negative afraid", [](Animator& a) { a.SetInteger("afraid", -2); }, AnimatorPose::Idle},
    };
    for (const Step& s : steps) {
        s.act(*ani);
        world.Step();
        EXPECT_EQ(ani->pose(), s.pose) << s.what;
    }
    // Both triggers were consumed although they change the pose and start no motion.
    EXPECT_FALSE(ani->IsTriggerSet("run"));
    EXPECT_FALSE(ani->IsTriggerSet("stand"));
}

TEST_F(Animation, PosesMoveThePartsTheWayTheySay) {
    // Idle leaves the legs hanging.
    Seconds(0.5);
    // A limb at rest points straight down, so y is -1. Pointing straight ahead gives z 1, and
    // straight up gives y 1.
    EXPECT_NEAR(Hanging("LegL").y, -1, 1e-3);

    // Running swings the legs in turn and the arms against them.
    ani->SetBool("run", true);
    float most = 0;
    for (int i = 0; i < 50; ++i) {
        world.Step();
        float l = Hanging("LegL").z, r = Hanging("LegR").z;
        // Near the middle of the swing z is close to 0 and its sign means little, so those frames
        // are left out. A negative product then means that the two limbs are on opposite sides.
        if (std::abs(l) > 0.1f) {
            EXPECT_LT(l * r, 0) << "legs swing opposite";
            EXPECT_LT(l * Hanging("ArmL").z, 0) << "the left arm swings against the left leg";
        }
        most = std::max(most, std::abs(l));
    }
    // Also proves that the checks inside the loop ran, since a leg that never passed 0.1 would
    // have skipped them all.
    EXPECT_GT(most, 0.5f) << "a real stride";
    ani->SetBool("run", false);
    Seconds(0.5);

    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        // Seconds to wait before checking. The motions are short and are caught part of the way
        // through, whereas the afraid poses get 0.5 s to settle.
        double after;
        std::function<void()> check;
    };
    // The limits leave room for tuning: z above 0.8 accepts an arm within about 37 degrees of
    // straight ahead.
    const Case cases[] = {
        {"attack reaches forward with both arms", [](Animator& a) { a.SetTrigger("atk"); }, 0.15,
         [&] {
             EXPECT_GT(Hanging("ArmL").z, 0.8f);
             EXPECT_GT(Hanging("ArmR").z, 0.8f);
             EXPECT_GT(body->localPosition().z, 0.2f) << "lunges";
         }},
        {"hit flinches backwards", [](Animator& a) { a.SetTrigger("hit"); }, 0.06,
         [&] {
             EXPECT_LT(Up("Body").z, -0.25f);
             EXPECT_LT(body->localPosition().z, -0.08f);
         }},
        {"fire raises the right arm forward", [](Animator& a) { a.SetTrigger("fire"); }, 0.12,
         [&] { EXPECT_GT(Hanging("ArmR").z, 0.8f); }},
        {"afraid 1 puts the arms over the head", [](Animator& a) { a.SetInteger("afraid", 1); }, 0.5,
         [&] {
             EXPECT_GT(Hanging("ArmL").y, 0.7f);
             EXPECT_LT(body->localPosition().y, 0.9f) << "ducks";
         }},
        {"afraid 2 holds the hands up", [](Animator& a) { a.SetInteger("afraid", 2); }, 0.5,
         [&] {
             EXPECT_GT(Hanging("ArmL").y, 0.9f);
             EXPECT_GT(Hanging("ArmR").y, 0.9f);
         }},
        {"afraid 3 crouches", [](Animator& a) { a.SetInteger("afraid", 3); }, 0.5,
         [&] {
             EXPECT_LT(body->localPosition().y, 0.7f);
             EXPECT_GT(Hanging("LegL").z, 0.9f) << "knees up";
         }},
    };
    for (const Case& c : cases) {
        c.act(*ani);
        Seconds(c.after);
        SCOPED_TRACE(c.what);
        c.check();
        // Ends an afraid pose. An attack, hit or fire runs out by itself during the second that
        // follows, so each case starts from rest.
        ani->SetInteger("afraid", 0);
        Seconds(1);
        EXPECT_NEAR(Hanging("ArmL").y, -1, 0.02) << "back at rest";
        EXPECT_NEAR(body->localPosition().z, 0, 1e-3);
    }
}

TEST_F(Animation, ParameterNamesComeFromData) {
    // The trigger list in the data replaces the built-in one, so "hit" has no effect here and
    // "bonk" starts Hit instead. In the same way "moving" takes the place of "run".
    auto roots = Load(R"({"objects": [{"name": "Characters", "components": [{"type": "Animator",
        "runParameter": "moving", "standParameter": "", "afraidParameter": "scared",
        "triggers": [{"parameter": "bonk", "motion": "Hit"}, {"parameter": "shoot", "motion": "Fire"}]}],
        "children": [{"name": "body", "children": [{"name": "armR"}]}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    auto* a = roots[0]->GetComponent<Animator>();
    a->SetTrigger("hit");
    a->SetTrigger("bonk");
    a->SetBool("run", true);
    world.Step();
    EXPECT_EQ(a->motion(), AnimatorMotion::Hit);
    EXPECT_TRUE(a->IsTriggerSet("hit")) << "not listened to any more";
    EXPECT_EQ(a->pose(), AnimatorPose::Idle);
    a->SetBool("moving", true);
    world.Step();
    EXPECT_EQ(a->pose(), AnimatorPose::Run);
    a->SetTrigger("shoot");
    world.Step();
    EXPECT_EQ(a->motion(), AnimatorMotion::Fire);
    // Lower-case part names in data are found too.
    Seconds(0.1);
    // Looks the arm up by the names written in the data, which differ in case from the fixture's
    // "Body" and "ArmR".
    Transform* arm = roots[0]->transform().Find("body/armR");
    ASSERT_NE(arm, nullptr);
    EXPECT_GT((arm->localRotation() * Vector3::down()).z, 0.5f);
    a->SetInteger("scared", 2);
    world.Step();
    EXPECT_EQ(a->pose(), AnimatorPose::Afraid2);
}

TEST_F(Animation, MissingPartsAPausedClockAndADisabledAnimatorAreHarmless) {
    GameObject& bare = GameObject::Create("Bare");
    auto& a = bare.AddComponent<Animator>();
    a.SetTrigger("atk");
    a.SetBool("run", true);
    world.Step();
    EXPECT_EQ(a.motion(), AnimatorMotion::Attack) << "parameters work without parts";

    // At time scale 0 the world still steps its frames, so the trigger is taken, but the motion's
    // clock does not move during all 50 of them.
    world.SetTimeScale(0);
    ani->SetTrigger("hit");
    Seconds(1);
    EXPECT_EQ(ani->motion(), AnimatorMotion::Hit) << "a paused game holds the motion";
    EXPECT_FLOAT_EQ(ani->motionTime(), 0);
    world.SetTimeScale(1);

    // From here no frame reaches the animator, so the trigger stays set for 25 frames.
    ani->SetEnabled(false);
    ani->SetTrigger("fire");
    Seconds(0.5);
    EXPECT_TRUE(ani->IsTriggerSet("fire")) << "a disabled animator takes nothing";

    // Parts destroyed under it are dropped, the rest keep moving.
    ani->SetEnabled(true);
    // The entry for ArmL in the map must not be used after this, since its object is gone.
    Destroy(parts["ArmL"]->gameObject());
    world.Step();
    ani->SetBool("run", true);
    Seconds(0.3);
    EXPECT_GT(std::abs(Hanging("LegL").z), 0.0f);
}

TEST_F(Animation, WhereNothingIsDrawnThePartsStayAtRestAndTheMotionsStillRun) {
    world.skipDrawingOnlyWork = true;
    // Taken before the first step, when the leg still has the rotation it was created with.
    const Quaternion rest = parts["LegL"]->localRotation();
    ani->SetBool("run", true);
    ani->SetTrigger("hit");
    Seconds(0.1);
    EXPECT_EQ(ani->pose(), AnimatorPose::Run);
    EXPECT_EQ(ani->motion(), AnimatorMotion::Hit);
    EXPECT_FALSE(ani->IsTriggerSet("hit"));
    // Compared exactly, without a tolerance, because the animator must not write to the parts at
    // all while nothing is drawn.
    EXPECT_EQ(parts["LegL"]->localRotation(), rest);
    EXPECT_EQ(body->localPosition(), Vector3(0, 0.95f, 0));

    // Drawn again: posed from where the clock stands, not from the start.
    world.skipDrawingOnlyWork = false;
    Seconds(0.1);
    EXPECT_GT(std::abs(Hanging("LegL").z), 0.0f);
    // About 0.2 s after the trigger the same Hit is still under way.
    EXPECT_EQ(ani->motion(), AnimatorMotion::Hit);
}

}  // namespace
