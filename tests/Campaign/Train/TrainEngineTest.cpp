/*
 * Checks how TrainAI changes speed, moves along straight and curved rails, and behaves when parts
 * are missing. Speed changes by a fixed amount per frame: up 0.05 while W is held or the stage's
 * Run object is active, otherwise down 0.1 until it reaches 5. The position advances by speed
 * times frame time through the kinematic body, so results are read a step after the move is
 * requested. Curved pieces steer through TrainCollider, which keeps track of the pieces the train
 * is inside.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "TrainWorld.h"

namespace {

struct RateCase {
    const char* label;
    double frame;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.label; }

class TrainSpeed : public TrainTest, public testing::WithParamInterface<RateCase> {};

// Per frame, not per second: the same number of frames at any frame rate.
TEST_P(TrainSpeed, RunsUpToTenInAHundredFramesAndCoastsBackInFiftyOne) {
    world.frame = GetParam().frame;
    TrainAI& train = Train({}, 5);
    Input::SetKey("W", true);
    // From 5, 99 frames of 0.05 give about 9.95, and the hundredth reaches 10. The upper bound of
    // 10.001 leaves room for float rounding in the repeated additions.
    world.Step(99);
    EXPECT_LT(train.Speed, 10);
    world.Step();
    EXPECT_GE(train.Speed, 10);
    EXPECT_LT(train.Speed, 10.001f);
    const float top = train.Speed;
    world.Step(5);
    // Exact equality is meant: at 10 or above the speed is left alone, with no further addition.
    EXPECT_EQ(train.Speed, top);

    Input::SetKey("W", false);
    // Fifty frames of 0.1 take off 5 in theory, but rounding leaves the speed slightly above 5.
    // The next frame would undershoot, so it is clamped to exactly 5.
    world.Step(50);
    EXPECT_GT(train.Speed, 5);
    world.Step();
    EXPECT_EQ(train.Speed, 5);
}

INSTANTIATE_TEST_SUITE_P(Train, TrainSpeed,
                         testing::Values(RateCase{"Physics50", 0.02}, RateCase{"Fps60", 1.0 / 60},
                                         RateCase{"Fps30", 1.0 / 30}),
                         [](const auto& info) { return std::string(info.param.label); });

struct CoastCase {
    const char* label;
    float start;
    float after;
};
void PrintTo(const CoastCase& c, std::ostream* os) { *os << c.label; }

class TrainCoast : public TrainTest, public testing::WithParamInterface<CoastCase> {};

TEST_P(TrainCoast, CoastingStopsAtFiveAndNeverRaises) {
    TrainAI& train = Train({}, GetParam().start);
    world.Step();
    EXPECT_EQ(train.Speed, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Train, TrainCoast,
                         testing::Values(CoastCase{"JustAboveFive", 5.05f, 5}, CoastCase{"BelowFive", 3, 3},
                                         CoastCase{"Standing", 0, 0}, CoastCase{"Fast", 8, 7.9f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TrainTest, RunIndicatorOfTheStageMakesTheTrainRun) {
    GameObject& ui = GameObject::Create("Canvas");
    GameObject& run = GameObject::Create("On", &ui.transform());
    // No key is pressed in this test; the active state of this object alone makes the train
    // accelerate.
    ui.AddComponent<TrainGameUI>().Run = &run;
    TrainAI& train = Train({}, 5);
    world.Step();
    EXPECT_FLOAT_EQ(train.Speed, 5.05f);
    run.SetActive(false);
    world.Step();
    // Coasting from 5.05 would give 4.95, so the clamp brings it back to 5.
    EXPECT_FLOAT_EQ(train.Speed, 5);
}

// The speed still changes while paused; the train stands.
TEST_F(TrainTest, PausedTrainStandsWhileItsSpeedChanges) {
    TrainAI& train = Train({0, 0, 20}, 8);
    world.Step();
    Time::SetTimeScale(0);
    world.Step(3);
    const Vector3 at = train.transform().position();
    world.Step(3);
    EXPECT_EQ(train.transform().position(), at);
    // Seven frames have passed, one running and six paused: 8 - 7 * 0.1 = 7.3.
    EXPECT_FLOAT_EQ(train.Speed, 7.3f);
}

// A kinematic move lands at the next physics step.
TEST_F(TrainTest, StraightRunMovesAlongZOnly) {
    // At 10 the train is already at top speed, so holding W keeps the step constant at 10 * 0.02 =
    // 0.2.
    TrainAI& train = Train({0, 0, 20}, 10);
    Input::SetKey("W", true);
    world.Step();
    EXPECT_EQ(train.transform().position(), Vector3(0, 0, 20));
    world.Step();
    const Vector3 at = train.transform().position();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_NEAR(at.z, 20.2f, 1e-5f);
    EXPECT_EQ(train.Speed, 10);
}

TEST_F(TrainTest, StraightRailKeepsTheStartingX) {
    TrainAI& train = Train({3, 0, 0}, 6);
    Input::SetKey("W", true);
    world.Step(60);
    // Compared exactly, since without a curved piece nothing may alter x, not even by rounding.
    EXPECT_EQ(train.transform().position().x, 3);
    EXPECT_GT(train.transform().position().z, 3);
}

// The piece's one section runs from (0, 0, 20) to (10, 0, 30); S dt = 0.2 from z 24.8 reaches x 2.5, so
// the forward step shrinks to 0.2 * 0.2 / 2.508.
TEST_F(TrainTest, CurvedPieceShortensTheStepAndPullsXOntoTheSection) {
    // The trigger spans z 19 to 31 and x -1 to 11, so the train starts inside it and is already
    // steered when its first move lands.
    CurvePiece("Piece", {{0, 0, 20}, {10, 0, 30}}, {5, 0, 25}, {12, 2, 12});
    TrainAI& train = Train({0, 0, 24.8f}, 10);
    Input::SetKey("W", true);
    world.Step(2);
    const Vector3 at = train.transform().position();
    EXPECT_NEAR(at.x, 2.408f, 2e-3f);
    // 0.2 * 0.2 / 2.508 is about 0.016, which takes z from 24.8 to 24.816 instead of 25.
    EXPECT_NEAR(at.z, 24.816f, 1e-3f);
    EXPECT_EQ(at.y, 0);
    ASSERT_NE(train.rotateTarget(), nullptr);
    // The target is the point at the end of the section, whose rotation gives the heading.
    EXPECT_EQ(train.rotateTarget()->gameObject().name, "p1");
}

TEST_F(TrainTest, TurnsTowardsTheHeadingOfTheLastSection) {
    CurveRail& piece = CurvePiece("Piece", {{0, 0, 0}, {0, 0, 100}}, {0, 0, 50}, {4, 2, 100});
    // The section itself runs straight along z, so a 30 degree turn can come only from the point's
    // own rotation, not from the direction between the points.
    piece.transform().Find("Curve/p1")->SetEulerAngles({0, 30, 0});
    TrainAI& train = Train({0, 0, 10}, 5);
    // Four seconds at speed 5 cover about 20 units, so the train is still well inside the piece,
    // which ends at z 100, when the heading is measured.
    world.Step(200);
    EXPECT_NEAR(Quaternion::Angle(train.transform().rotation(), Quaternion::Euler(0, 30, 0)), 0, 0.5f);
}

TEST_F(TrainTest, EnteringAndLeavingPiecesSteersByTheLastEnteredUntilAllAreLeft) {
    CurvePiece("A", {{0, 0, 0}, {0, 0, 10}}, {0, 0, 5}, {4, 2, 10});
    // The triggers span z 0 to 10 and 8 to 20. With half a unit of train on either side, B is
    // entered near 7.5, A left near 10.5 and B left near 20.5; the sample points 9.5, 12 and 22
    // fall clearly between these.
    CurvePiece("B", {{0, 0, 8}, {0, 0, 20}}, {0, 0, 14}, {4, 2, 12});
    TrainAI& train = Train({0, 0, 2}, 5);
    auto& collider = *train.GetComponent<TrainCollider>();
    world.Step();
    EXPECT_EQ(collider.Turning->gameObject().name, "A");
    while (train.transform().position().z < 9.5f) world.Step();
    EXPECT_EQ(collider.Turning->gameObject().name, "B");
    EXPECT_EQ(collider.turningCount(), 2);
    while (train.transform().position().z < 12) world.Step();
    // Leaving A must not clear the steering, because B was entered later and is still occupied.
    EXPECT_EQ(collider.Turning->gameObject().name, "B");
    EXPECT_EQ(collider.turningCount(), 1);
    EXPECT_TRUE(train.IsTurning());
    while (train.transform().position().z < 22) world.Step();
    EXPECT_FALSE(collider.Turning);
    EXPECT_EQ(collider.turningCount(), 0);
    EXPECT_FALSE(train.IsTurning());
}

// Other behaviours' tests place a train that has nothing but TrainAI.
TEST_F(TrainTest, StandInTrainLogsOnceAndStaysPut) {
    TrainAI& train = StandInTrain({1, 0, 7});
    world.Step(10);
    // Ten frames yield a single empty error, so the missing parts are reported once, not every
    // frame.
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 1);
    EXPECT_EQ(train.transform().position(), Vector3(1, 0, 7));
    // Even without its other parts the train publishes itself, which is what lets other tests
    // place it by hand.
    EXPECT_EQ(TrainAI::Inst.get(), &train);
    EXPECT_TRUE(Log::Contains(Log::Level::Info, "StandIn"));
}

TEST_F(TrainTest, TrainWithoutARigidBodyLogsAnEmptyError) {
    GameObject& g = GameObject::Create("Train");
    // Only the body is missing here; the collider behaviour is present, so the error and the
    // standing still are due to the body alone.
    g.AddComponent<TrainCollider>();
    g.AddComponent<TrainAI>().Speed = 5;
    world.Step(3);
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 1);
    EXPECT_EQ(g.transform().position(), Vector3::zero());
}

}  // namespace
