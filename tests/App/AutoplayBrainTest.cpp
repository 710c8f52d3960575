/*
 * Feeds hand-built views of a level, a menu or a track to the bot's decision functions and
 * compares the person, direction, button, aim point or lane change they return. No scene is loaded
 * and no state passes from one test to the next, so a failure points at the rule under test.
 * Positions lie on the ground plane of x and z, with y as height. People and buttons are
 * identified by their place in the view's list or by their path, so the order in which a test
 * lists them matters to what it expects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "App/AutoplayBrain.h"

using namespace Autoplay;

namespace {

// The three values are the position, whether the person is police, and the facing. A civilian's
// facing is just a filler here.
Person Civilian(float x, float z) { return {{x, 0, z}, false, {0, 0, 1}}; }
Person Officer(float x, float z, Vector3 facing) { return {{x, 0, z}, true, facing}; }

TEST(AutoplayBrain, GoesForTheNearestPersonPoliceIncluded) {
    LevelView v;
    v.player = {0, 0, 0};
    // The distances are 10, 4 and 6, so the officer at index 1 wins although civilians are listed
    // before and after it.
    v.people = {Civilian(10, 0), Officer(0, 4, {1, 0, 0}), Civilian(-6, 0)};
    EXPECT_EQ(ChooseTarget(v), 1u);
    v.people.clear();
    // An empty result, and not an index, stands for having no target, since 0 is a valid index.
    EXPECT_FALSE(ChooseTarget(v));
    EXPECT_EQ(SteerDirection(v), Vector3()) << "nobody left: the stick rests";
}

struct LaneCase {
    const char* name;
    Vector3 point;
    bool inLine;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class LineOfFire : public testing::TestWithParam<LaneCase> {};

// The officer stands at the origin facing along z, so a point's x is its distance from the line of
// fire and its z is how far ahead it lies.
TEST_P(LineOfFire, OnlyAheadOfTheMuzzleAndCloseToItsLine) {
    Person officer = Officer(0, 0, {0, 0, 1});
    EXPECT_EQ(InLineOfFire(officer, GetParam().point), GetParam().inLine);
}

// At 8 ahead, 1.3 to the side is in the lane and 1.5 is out, which puts the edge between them. The
// out-of-range case is built from kFireRange, so it stays valid when that constant changes.
INSTANTIATE_TEST_SUITE_P(Autoplay, LineOfFire,
                         testing::Values(LaneCase{"straight_ahead", {0, 0, 8}, true},
                                         LaneCase{"just_inside_the_lane", {1.3f, 0, 8}, true},
                                         LaneCase{"just_outside_the_lane", {1.5f, 0, 8}, false},
                                         LaneCase{"behind", {0, 0, -5}, false},
                                         LaneCase{"beyond_range", {0, 0, kFireRange + 1}, false},
                                         LaneCase{"height_does_not_matter", {0.5f, 3, 8}, true}),
                         [](const testing::TestParamInfo<LaneCase>& i) { return std::string(i.param.name); });

TEST(AutoplayBrain, StepsOutOfAnOfficersLineOnTheSideItStands) {
    LevelView v;
    v.player = {0.5f, 0, 6};
    // the target lies straight along the lane, an officer behind aims up the lane at the player
    v.people = {Civilian(0.5f, 16), Officer(0, -8, {0, 0, 1})};
    // The player is 14 ahead of the officer and 0.5 to the right of its line, well inside the
    // lane. The way out is therefore towards positive x, although the target lies straight ahead.
    Vector3 d = SteerDirection(v);
    EXPECT_GT(d.x, 0.5f) << "sideways, away from the line";
    EXPECT_GT(d.z, 0.0f) << "still making some way to the target";
    // The mix of sidestep and advance must come back as a unit vector, or the bot's stick would be
    // pushed by an uneven amount.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.0f, 1e-4f);
}

TEST(AutoplayBrain, WalksStraightAtAnOfficerItIsGoingToBite) {
    LevelView v;
    v.player = {0, 0, 5};
    // The officer is 5 away and the civilian about 18, so the officer is the target. The player
    // stands in its line of fire, yet must walk straight down it, because sidestepping the target
    // would delay the bite.
    v.people = {Officer(0, 0, {0, 0, 1}), Civilian(15, 15)};
    Vector3 d = SteerDirection(v);
    EXPECT_NEAR(d.z, -1.0f, 1e-4f);
    EXPECT_NEAR(d.x, 0.0f, 1e-4f);
}

struct StickCase {
    const char* name;
    // The world direction that points up on the screen; only its part along the ground counts.
    Vector3 direction, screenUp;
    Vector2 stick;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class Stick : public testing::TestWithParam<StickCase> {};

// Up on the stick is the camera's screen-up laid flat on the ground: {0, -0.77, 0.64} becomes
// north at full length. With screen-up to the east, walking east is therefore {0, 1}. A camera
// looking straight down leaves no ground part, so north is used and walking south gives {0, -1}.
TEST_P(Stick, FollowsTheCameraOnTheGround) {
    Vector2 s = ToStick(GetParam().direction, GetParam().screenUp);
    EXPECT_NEAR(s.x, GetParam().stick.x, 1e-4f);
    EXPECT_NEAR(s.y, GetParam().stick.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Autoplay, Stick,
    testing::Values(StickCase{"north_is_up", {0, 0, 1}, {0, -0.77f, 0.64f}, {0, 1}},
                    StickCase{"east_is_right", {1, 0, 0}, {0, -0.77f, 0.64f}, {1, 0}},
                    StickCase{"camera_turned_to_the_east", {1, 0, 0}, {1, 0, 0}, {0, 1}},
                    StickCase{"camera_straight_down_falls_back_to_north", {0, 0, -1}, {0, -1, 0}, {0, -1}},
                    StickCase{"no_direction", {0, 0, 0}, {0, 0, 1}, {0, 0}}),
    [](const testing::TestParamInfo<StickCase>& i) { return std::string(i.param.name); });

struct MenuCase {
    const char* name;
    std::vector<ButtonView> buttons;
    // The path of the button to press, or nothing when none of them should be pressed.
    std::optional<std::string> press;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class MenuButtons : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuButtons, PlayFirstThenTheInfectionCardThenTheCarousel) {
    EXPECT_EQ(ChooseMenuButton(GetParam().buttons), GetParam().press);
}

// In the first two cases the wanted button is listed last, so the choice must come from the kind
// of button and not from its place in the list. A close button is left alone even when it is the
// only one.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, MenuButtons,
    testing::Values(
        MenuCase{
            "play_when_the_panel_is_open",
            {{"/Canvas/Modes/Infection/btnOpen", "btnOpen"}, {"/Canvas/InfectionPanel/btnPlay", "btnPlay"}},
            "/Canvas/InfectionPanel/btnPlay"},
        MenuCase{"open_the_infection_card",
                 {{"/Canvas/Modes/btnRight", "btnRight"}, {"/Canvas/Modes/Infection/btnOpen", "btnOpen"}},
                 "/Canvas/Modes/Infection/btnOpen"},
        MenuCase{
            "never_a_close_button", {{"/Canvas/InfectionPanel/noMoney/btnClose", "btnClose"}}, std::nullopt},
        MenuCase{"turn_the_carousel",
                 {{"/Canvas/Modes/btnLeft", "btnLeft"}, {"/Canvas/Modes/btnRight", "btnRight"}},
                 "/Canvas/Modes/btnRight"},
        MenuCase{"nothing_to_press", {}, std::nullopt}),
    [](const testing::TestParamInfo<MenuCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

TEST(AutoplayBrain, LeavesAnAvoidedPersonForTheNextNearest) {
    LevelView v;
    v.player = {0, 0, 0};
    v.people = {Civilian(2, 0), Civilian(9, 0)};
    // Avoiding only lowers a person's rank: the one 9 away is taken over the avoided one 2 away,
    // but once both are avoided distance decides again.
    v.people[0].avoided = true;
    EXPECT_EQ(ChooseTarget(v), 1u);
    v.people[1].avoided = true;
    EXPECT_EQ(ChooseTarget(v), 0u) << "when everyone is avoided, the nearest again";
}

}  // namespace

namespace {

TEST(AutoplayBrain, RescueModeTakesTheRescueCardAndLooksRightForIt) {
    std::vector<ButtonView> buttons = {{"/Menu/Pattern/Cards/Infection/btnStart", "btnStart"},
                                       {"/Menu/Pattern/btnRight", "btnRight"}};
    // The Infection card can be started here, but in rescue mode the bot passes it by and turns
    // the carousel until the Rescue card is among the buttons.
    EXPECT_EQ(ChooseMenuButton(buttons, Mode::Rescue), "/Menu/Pattern/btnRight");
    buttons.push_back({"/Menu/Pattern/Cards/Rescue/btnStart", "btnStart"});
    EXPECT_EQ(ChooseMenuButton(buttons, Mode::Rescue), "/Menu/Pattern/Cards/Rescue/btnStart");
    EXPECT_EQ(ChooseMenuButton(buttons), "/Menu/Pattern/Cards/Infection/btnStart")
        << "the default stays Infection";
}

TEST(AutoplayBrain, AimsAtTheDensestGroupAndAtTheNearerOfEqualGroups) {
    Vector3 squad{10, 0, 0};
    // With no zombies there is nothing to aim at, so the result is empty.
    EXPECT_FALSE(ChooseAim({}, squad));
    // a pair far off beats a lone zombie close by
    std::optional<Vector3> aim = ChooseAim({{22, 0, 0}, {50, 0, 4}, {51, 0, 6}}, squad);
    ASSERT_TRUE(aim);
    // The aim is the middle of the pair: (50 + 51) / 2 = 50.5 and (4 + 6) / 2 = 5. The lone
    // zombie, only 12 from the squad, does not pull it.
    EXPECT_NEAR(aim->x, 50.5f, 1e-4f);
    EXPECT_NEAR(aim->z, 5.0f, 1e-4f);
    // two lone zombies: the nearer one, at ground height
    aim = ChooseAim({{40, 1, 0}, {30, 1, 20}}, squad);
    ASSERT_TRUE(aim);
    // Measured from the squad at x = 10, the first zombie is 30 away and the second about 28.3.
    // The height of 1 is dropped from the result.
    EXPECT_EQ(*aim, Vector3(30, 0, 20));
}

struct LaneChangeCase {
    const char* name;
    float trainX;
    std::vector<Vector3> blocks;
    std::vector<Vector3> people;
    bool turning;
    // -1 is one lane to the left, 1 one lane to the right and 0 no change.
    int expected;
};

void PrintTo(const LaneChangeCase& c, std::ostream* os) { *os << c.name; }

class LaneChange : public testing::TestWithParam<LaneChangeCase> {};

TEST_P(LaneChange, LeavesObstaclesAndGoesForCivilians) {
    const LaneChangeCase& c = GetParam();
    TrackView v;
    // The train is at z = 100, so an obstacle's distance ahead is its z less 100. The lanes in the
    // cases lie at x = -9, 0 and 9.
    v.train = {c.trainX, 0, 100};
    v.blocks = c.blocks;
    v.people = c.people;
    v.turning = c.turning;
    EXPECT_EQ(ChooseLaneChange(v), c.expected);
}

// When all lanes are blocked, with obstacles 20, 25 and 60 ahead, the train goes right for the
// longest run. An obstacle 2 ahead is too close to dodge and one 150 ahead is too far to matter
// yet, so both give 0. Civilians draw the train only out of a lane that has none: with one in its
// own lane and one to the right, it stays.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, LaneChange,
    testing::Values(
        LaneChangeCase{"OpenTrackStays", 0, {}, {}, false, 0},
        LaneChangeCase{"ObstacleAheadInTheMiddleLeavesForTheSideWithCivilians",
                       0,
                       {{0, 0, 140}},
                       {{9, 0, 150}},
                       false,
                       1},
        LaneChangeCase{"ObstacleAheadOnTheLeftLaneMovesToTheMiddle", -9, {{-9, 0, 130}}, {}, false, 1},
        LaneChangeCase{"ObstacleAheadOnTheRightLaneMovesToTheMiddle", 9, {{9, 0, 130}}, {}, false, -1},
        LaneChangeCase{"ObstacleBehindIsIgnored", 0, {{0, 0, 90}}, {}, false, 0},
        LaneChangeCase{"ObstacleBeyondTheLookAheadWaits", 0, {{0, 0, 250}}, {}, false, 0},
        LaneChangeCase{"NoChangeIntoABlockedLane", -9, {{-9, 0, 130}, {0, 0, 135}}, {}, false, 0},
        LaneChangeCase{"BlockedEverywhereTakesTheFurthestObstacle",
                       0,
                       {{0, 0, 120}, {-9, 0, 125}, {9, 0, 160}},
                       {},
                       false,
                       1},
        LaneChangeCase{
            "CiviliansInAFreeNeighbourDrawTheTrain", 0, {}, {{-9, 0, 140}, {-8, 0, 160}}, false, -1},
        LaneChangeCase{"CiviliansInTheOwnLaneKeepIt", 0, {}, {{0, 0, 140}, {9, 0, 150}}, false, 0},
        LaneChangeCase{"NothingIsDecidedWhileTurning", 0, {{0, 0, 140}}, {}, true, 0},
        LaneChangeCase{"TooLateToDodgeStays", 0, {{0, 0, 102}}, {}, false, 0}),
    [](const testing::TestParamInfo<LaneChangeCase>& i) { return std::string(i.param.name); });

}  // namespace
