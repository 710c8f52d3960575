/*
 * Checks the endless track: how segments are laid ahead of the train and dropped behind it, and
 * how swipes or held keys add a change-rail piece. A test places a train, fills the prefab list,
 * creates the road and steps the world, since segments are laid during a step. Pointer input is
 * mostly fed straight to the road's GUI handler, with steps in between because recognition depends
 * on elapsed time. Results are read from the road's children and from captured log lines, so the
 * exact log texts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "Platform/UI/GuiEvent.h"
#include "TrainWorld.h"

namespace {

class RoadsTest : public TrainTest {
protected:
    // A track of 30-long segments with change-rail pieces authored at x -3 and 3, 20 long.
    Roads& Track(float roadLength = 30) {
        // The templates go into the prefab list before the road is created and stepped, because it
        // takes its pieces from there.
        PrefabList& prefabs = Prefabs();
        prefabs.Roads = {&RoadTemplate(roadLength)};
        prefabs.LeftRail = &ChangeRailTemplate("LeftRail", -3, 20);
        prefabs.RightRail = &ChangeRailTemplate("RightRail", 3, 20);
        return Road();
    }

    // Sorted, so tests can take the nearest and farthest segment from the ends whatever the child
    // order. Children already marked for destruction are left out, as they can still hang under
    // the road.
    std::vector<float> ChildZ(const Roads& roads) {
        std::vector<float> z;
        for (Transform* child : roads.transform().children())
            if (!child->gameObject().destroyPending()) z.push_back(child->localPosition().z);
        std::sort(z.begin(), z.end());
        return z;
    }

    // Finds copies by the template's name with the suffix that instantiation adds. Unlike the z
    // list, it does not filter out pieces awaiting destruction.
    static std::vector<Transform*> Pieces(const Roads& roads, const std::string& name) {
        std::vector<Transform*> out;
        for (Transform* child : roads.transform().children())
            if (child->gameObject().name == name + "(Clone)") out.push_back(child);
        return out;
    }

    // Pointer down at from, drags at to over frames (the window opens after 0.1 s), pointer up.
    void Swipe(Roads& roads, Vector2 from, Vector2 to, bool release = true) {
        roads.OnGUI({GuiEventType::MouseDown, from, 0});
        Drag(roads, to, 7);
        if (release) roads.OnGUI({GuiEventType::MouseUp, to, 0});
    }
    // The world steps before each event, so time has moved on when the road sees the drag.
    // Repeating the same position is enough for a swipe, as its length is measured from an earlier
    // point.
    void Drag(Roads& roads, Vector2 to, int events) {
        for (int i = 0; i < events; ++i) {
            world.Step();
            roads.OnGUI({GuiEventType::MouseDrag, to, 0});
        }
    }
};

TEST_F(RoadsTest, FirstPhysicsStepLaysEightSegmentsEndToEnd) {
    StandInTrain({});
    Roads& roads = Track();
    world.Step();
    EXPECT_EQ(ChildZ(roads), (std::vector<float>{30, 60, 90, 120, 150, 180, 210, 240}));
    EXPECT_EQ(roads.curZ(), 240);
    EXPECT_EQ(Roads::Inst.get(), &roads);
}

struct DisposeCase {
    const char* label;
    // Limits tested: 130.5 - 30 = 100.5 is over a hundred, 129.5 - 30 = 99.5 is not.
    float trainZ;  // the first segment lies at z 30
    bool removed;
};
void PrintTo(const DisposeCase& c, std::ostream* os) { *os << c.label; }

class RoadsDispose : public RoadsTest, public testing::WithParamInterface<DisposeCase> {};

TEST_P(RoadsDispose, SegmentsMoreThanAHundredBehindGoAndAreReplacedAtTheFarEnd) {
    TrainAI& train = StandInTrain({});
    Roads& roads = Track();
    // The first eight segments are laid with the train still at the origin; only then is it moved
    // forward.
    world.Step();
    train.transform().SetPosition({0, 0, GetParam().trainZ});
    world.Step(2);
    const std::vector<float> z = ChildZ(roads);
    ASSERT_EQ(z.size(), 8u);
    EXPECT_EQ(z.front() == 30, !GetParam().removed);
    // A removed segment is made up for by one at 240 + 30 = 270, which keeps the count at eight.
    EXPECT_EQ(z.back(), GetParam().removed ? 270 : 240);
}

INSTANTIATE_TEST_SUITE_P(Roads, RoadsDispose,
                         testing::Values(DisposeCase{"HundredAndAHalfBehind", 130.5f, true},
                                         DisposeCase{"NinetyNineAndAHalfBehind", 129.5f, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoadsTest, ChangeRailPieceCountsAmongTheEight) {
    TrainAI& train = StandInTrain({});
    Roads& roads = Track();
    world.Step();
    train.transform().SetPosition({0, 0, 100});
    roads.CreateChangeRail(PrefabList::Inst->LeftRail);
    // The piece makes nine children. At 131 the segment at z 30 is 101 behind and goes, leaving
    // eight, so no new road segment is laid: seven plus the piece.
    train.transform().SetPosition({0, 0, 131});
    world.Step(3);
    EXPECT_EQ(Pieces(roads, "Road").size(), 7u);
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 1u);
    EXPECT_EQ(roads.transform().childCount(), 8);
}

TEST_F(RoadsTest, WithoutATrainEveryStepLogsAndLaysNothing) {
    Roads& roads = Track();
    // The missing train is reported once per step, and the road keeps running without one.
    world.Step(4);
    EXPECT_EQ(roads.transform().childCount(), 0);
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 4);
}

TEST_F(RoadsTest, WithoutRoadTemplatesEachMissingSegmentLogs) {
    StandInTrain({});
    Prefabs();
    Roads& roads = Road();
    world.Step();
    // Nothing can be made, yet the step ends after eight attempts, so the laying must be bounded
    // by attempts and not by segments present.
    EXPECT_EQ(roads.transform().childCount(), 0);
    EXPECT_EQ(CountLines(Log::Level::Error, ""), 1 + 8);  // the stand-in's own line, then one per segment
}

TEST_F(RoadsTest, SegmentWithoutAColliderStaysWhereItWasMade) {
    StandInTrain({});
    GameObject& bare = GameObject::Create("Bare", &TemplateHolder().transform());
    bare.transform().SetPosition({1, 2, 3});
    Prefabs().Roads = {&bare};
    Roads& roads = Road();
    world.Step();
    ASSERT_EQ(roads.transform().childCount(), 8);
    // A segment's length comes from its collider. Without one it is not placed, so even the eighth
    // keeps the template's position and the track's end stays at 0.
    EXPECT_EQ(roads.transform().GetChild(7)->position(), Vector3(1, 2, 3));
    EXPECT_EQ(roads.curZ(), 0);
}

// Recognising a swipe and laying a piece are separate outcomes: at a track edge the direction is
// still logged but nothing is laid. Null means no log line or no piece.
struct SwipeCase {
    const char* label;
    float trainX;
    Vector2 from, to;  // pixels, origin top left, y down
    const char* logged;
    const char* laid;  // the template a piece is made of, or none
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.label; }

class RoadsSwipe : public RoadsTest, public testing::WithParamInterface<SwipeCase> {};

TEST_P(RoadsSwipe, RecognisesTheDirectionAndLaysItsPiece) {
    const SwipeCase& c = GetParam();
    TrainAI& train = StandInTrain({c.trainX, 0, 0});
    Roads& roads = Track();
    world.Step();
    // Drops what the setup and first step logged, so the counts below come from the swipe alone.
    Log::ClearCapture();
    Swipe(roads, c.from, c.to);
    // All four texts are checked, so a swipe that logs a second direction fails too. The null test
    // comes first because a string must not be built from a null pointer.
    for (const char* text : {"Left", "right", "up", "Down"})
        EXPECT_EQ(CountLines(Log::Level::Info, text), c.logged && std::string(c.logged) == text ? 1 : 0)
            << text;
    const size_t left = Pieces(roads, "LeftRail").size(), right = Pieces(roads, "RightRail").size();
    const std::string laid = c.laid ? c.laid : "";
    EXPECT_EQ(left, laid == "LeftRail" ? 1u : 0u);
    EXPECT_EQ(right, laid == "RightRail" ? 1u : 0u);
    // Without a piece, front() below would be undefined.
    if (laid.empty()) return;
    // One piece length ahead of the train, shifted by the x the template was authored at.
    const Vector3 expected = train.transform().position() + Vector3(laid == "LeftRail" ? -3.0f : 3.0f, 0, 20);
    const Vector3 at = Pieces(roads, laid).front()->position();
    EXPECT_NEAR((at - expected).magnitude(), 0, 1e-4f);
}

// Pixel y grows downwards, so 300 to 200 is up. A move of exactly 80 is not enough, and of the two
// diagonals down-left counts as left while up-right is no direction.
INSTANTIATE_TEST_SUITE_P(
    Roads, RoadsSwipe,
    testing::Values(SwipeCase{"Left100", 0, {600, 300}, {500, 300}, "Left", "LeftRail"},
                    SwipeCase{"Right100", 0, {600, 300}, {700, 300}, "right", "RightRail"},
                    SwipeCase{"Up100", 0, {600, 300}, {600, 200}, "up", nullptr},
                    SwipeCase{"Down100", 0, {600, 300}, {600, 400}, "Down", nullptr},
                    SwipeCase{"ExactlyEightyLeft", 0, {600, 300}, {520, 300}, nullptr, nullptr},
                    SwipeCase{"DownAndLeftCountsAsLeft", 0, {600, 300}, {500, 400}, "Left", "LeftRail"},
                    SwipeCase{"UpAndRightMatchesNothing", 0, {600, 300}, {700, 200}, nullptr, nullptr},
                    SwipeCase{"LeftAtTheLeftEdge", -9, {600, 300}, {500, 300}, "Left", nullptr},
                    SwipeCase{"RightAtTheLeftEdge", -9, {600, 300}, {700, 300}, "right", "RightRail"},
                    SwipeCase{"RightAtTheRightEdge", 9, {600, 300}, {700, 300}, "right", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RoadsTest, SecondSwipeWithinASecondLogsTimeAndLaysNothing) {
    StandInTrain({});
    Roads& roads = Track();
    world.Step();
    Swipe(roads, {600, 300}, {500, 300});
    // The swipe is recognised again, but the piece is refused and "time" logged instead, because
    // the wait after the first one is still running.
    Swipe(roads, {600, 300}, {500, 300});
    EXPECT_EQ(CountLines(Log::Level::Info, "Left"), 2);
    EXPECT_EQ(CountLines(Log::Level::Info, "time"), 1);
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 1u);
    world.Step(50);
    Swipe(roads, {600, 300}, {500, 300});
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 2u);
}

TEST_F(RoadsTest, DraggingOnInTheSameDirectionDoesNothingMore) {
    StandInTrain({});
    Roads& roads = Track();
    world.Step();
    // No pointer up, so the drags that follow belong to the same touch.
    Swipe(roads, {800, 300}, {700, 300}, false);
    Drag(roads, {600, 300}, 10);
    Drag(roads, {400, 300}, 10);
    EXPECT_EQ(CountLines(Log::Level::Info, "Left"), 1);
    EXPECT_EQ(CountLines(Log::Level::Info, "time"), 0);
    EXPECT_EQ(roads.currentVector(), Roads::SlideVector::Left);
    // Another direction in the same touch is recognised, measured from where Left was.
    Drag(roads, {700, 500}, 10);
    EXPECT_EQ(CountLines(Log::Level::Info, "Down"), 1);
    roads.OnGUI({GuiEventType::MouseUp, {700, 500}, 0});
    // Lifting the pointer clears the direction, so the next touch can report the same one again.
    EXPECT_EQ(roads.currentVector(), Roads::SlideVector::NullVector);
}

TEST_F(RoadsTest, PausedDragsDoNotOpenTheWindow) {
    StandInTrain({});
    Roads& roads = Track();
    world.Step();
    // With the time scale at 0 the steps add no game time. The drag of 200 pixels is long enough,
    // so only the closed window holds it back.
    Time::SetTimeScale(0);
    roads.OnGUI({GuiEventType::MouseDown, {600, 300}, 0});
    Drag(roads, {400, 300}, 20);
    EXPECT_EQ(CountLines(Log::Level::Info, "Left"), 0);
}

TEST_F(RoadsTest, HoldingALaysOnePieceThenLogsTimeThenWaitsForTheCurveToEnd) {
    TrainAI& train = Train({}, 0);
    Roads& roads = Track();
    Input::SetKey("A", true);
    world.Step(25);
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 1u);
    // Of the 25 steps with the key down, the first lays the piece and the other 24 are refused.
    EXPECT_EQ(CountLines(Log::Level::Info, "time"), 24);
    // The train is now inside the piece it laid.
    train.GetComponent<TrainCollider>()->Turning = Pieces(roads, "LeftRail").front();
    world.Step(75);
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 1u);
    // The refusals stop once the wait is over. From then on the curve under the train blocks a new
    // piece, and does so without logging.
    EXPECT_LE(CountLines(Log::Level::Info, "time"), 50);
    const int logged = CountLines(Log::Level::Info, "time");
    world.Step(20);
    EXPECT_EQ(CountLines(Log::Level::Info, "time"), logged);
}

TEST_F(RoadsTest, KeyDIsIgnoredWhileAIsHeld) {
    StandInTrain({});
    Roads& roads = Track();
    Input::SetKey("A", true);
    Input::SetKey("D", true);
    world.Step();
    EXPECT_EQ(Pieces(roads, "LeftRail").size(), 1u);
    EXPECT_TRUE(Pieces(roads, "RightRail").empty());
    Input::SetKey("A", false);
    // Long enough for the wait started by the left piece to run out, after which D alone is
    // obeyed.
    world.Step(60);
    EXPECT_EQ(Pieces(roads, "RightRail").size(), 1u);
}

// Through the engine's pointer: screen pixels from the bottom left reach the pass from the top left.
TEST_F(RoadsTest, PointerMovedUpTheScreenIsAnUpSwipe) {
    StandInTrain({});
    Track();
    world.Step();
    Input::SetMousePosition({600, 300});
    Input::SetMouseButton(0, true);
    // The press has to be seen at y 300 before the pointer moves, as the swipe is measured from
    // there.
    world.Step();
    for (int i = 0; i < 8; ++i) {
        // The y alternates between 400 and 401 so that the pointer moves in each frame, giving
        // drags after the window has opened too.
        Input::SetMousePosition({600, 400.0f + float(i % 2)});
        world.Step();
    }
    Input::SetMouseButton(0, false);
    world.Step();
    // Moving from 300 to 400 raises y from the bottom but lowers it from the top. Without the flip
    // this would be logged as "Down".
    EXPECT_EQ(CountLines(Log::Level::Info, "up"), 1);
    EXPECT_EQ(CountLines(Log::Level::Info, "Down"), 0);
}

}  // namespace
