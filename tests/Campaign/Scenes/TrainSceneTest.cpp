// The Train scene and its templates as the stage's behaviours meet them: the paths the controller looks
// up, the road segments the generator measures and lays end to end, the change-rail pieces the train
// steers along, and whole runs of the real program: straight into an obstacle, straight to the finish.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Campaign/Scenes/TrainSceneFixture.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/Renderer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/Battle/People/CreatePoint.h"
#include "Scripts/Game/Battle/Rail/CurveRail.h"
#include "Scripts/Game/Battle/Train/TrainCollider.h"
#include "Scripts/Game/Battle/Zombie/ZombiesBorn.h"
#include "Scripts/TrainGame/TrainProgressUI.h"

namespace {

namespace fs = std::filesystem;

// The distance in x between neighbouring tracks; a change of rail moves the train by exactly this
// much.
constexpr float kLaneStep = 9;
// The x of the left, middle and right track centres, one kLaneStep apart.
constexpr float kLanes[] = {-9, 0, 9};

class TrainScene : public testing::Test, protected TrainSceneFixture {
protected:
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
};

// ---- what the controller, the train and the spawners find ----

enum class Shown { Either, Yes, No };

// One path the stage's code relies on, with what must be there. Shown is compared with the
// object's own active flag, not with its parents': "/Canvas/GameWin" starts hidden while its
// "Coin" child counts as shown.
struct ContractPath {
    std::string path;
    std::function<bool(GameObject&)> has;  // the component the behaviours read there
    Shown shown;                           // after the stage's first frame, with a fresh save
};

// Makes a failing case print its path, since the std::function inside has nothing readable to
// show.
void PrintTo(const ContractPath& c, std::ostream* os) { *os << c.path; }

// Turns a component type into a plain function that ContractPath::has can store, so the table
// below can name the type in each row.
template <class T>
bool Has(GameObject& g) {
    return g.GetComponent<T>() != nullptr;
}
// For paths where the object's existence is enough and no component is asked for.
bool Any(GameObject&) { return true; }

// A parameterized class of its own, because TEST_P needs a TestWithParam base that TrainScene does
// not have.
class TrainScenePath : public testing::TestWithParam<ContractPath>, protected TrainSceneFixture {
protected:
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
};

TEST_P(TrainScenePath, ExistsWithItsComponentAndStartsShownOrHidden) {
    Load();
    // The shown flags are those after the first frame, once the behaviours have had their chance
    // to hide or show panels.
    world_->Step();
    const ContractPath& c = GetParam();
    GameObject* g = At(c.path);
    // Stops here on a missing object, since the checks below dereference it.
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(c.has(*g));
    // Either is for the language button's two children, whose state hangs on the chosen language,
    // so just their existence is checked.
    if (c.shown != Shown::Either) {
        EXPECT_EQ(g->activeSelf(), c.shown == Shown::Yes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contract, TrainScenePath,
    testing::Values(ContractPath{"/Canvas", Has<TrainGameUI>, Shown::Yes},
                    ContractPath{"/Canvas/Main/btnPull", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Main/btnPause", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Main/money/Text", Has<Text>, Shown::Yes},
                    ContractPath{"/Canvas/Main/people/Text", Has<Text>, Shown::Yes},
                    ContractPath{"/Canvas/Main/game_tips", Any, Shown::Yes},
                    ContractPath{"/Canvas/Main/game_tips/btnGO", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Main/tip_B", Any, Shown::No},
                    ContractPath{"/Canvas/GameWin", Any, Shown::No},
                    ContractPath{"/Canvas/GameWin/Coin", Has<Text>, Shown::Yes},
                    ContractPath{"/Canvas/GameWin/PeopleCoin", Has<Text>, Shown::Yes},
                    ContractPath{"/Canvas/GameWin/btnAgain", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Gameover", Any, Shown::No},
                    ContractPath{"/Canvas/Gameover/btnAgain", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Pause", Any, Shown::No},
                    ContractPath{"/Canvas/Pause/btnContinue", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Pause/btnRestart", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Pause/btnLanguage", Has<Button>, Shown::Yes},
                    ContractPath{"/Canvas/Pause/btnLanguage/English", Any, Shown::Either},
                    ContractPath{"/Canvas/Pause/btnLanguage/Chinese", Any, Shown::Either},
                    ContractPath{"/Train", Has<TrainAI>, Shown::Yes},
                    ContractPath{"/Train", Has<TrainCollider>, Shown::Yes},
                    ContractPath{"/Roads", Has<Roads>, Shown::Yes},
                    ContractPath{"/PrefabList", Has<PrefabList>, Shown::Yes},
                    ContractPath{"/Peoples", Has<CreatePeoples>, Shown::Yes},
                    ContractPath{"/Peoples/Born", Any, Shown::Yes},
                    ContractPath{"/Peoples/DeadFxs", Any, Shown::Yes},
                    ContractPath{"/ZombieSpawner", Has<ZombieCreate>, Shown::Yes},
                    ContractPath{"/ZombieSpawner/Zombies", Any, Shown::Yes},
                    ContractPath{"/ZombieSpawner/DeadFxs", Any, Shown::Yes},
                    ContractPath{"/ZombieSpawner/Born", Has<ZombiesBorn>, Shown::Yes},
                    ContractPath{"/Main Camera", Has<GameCamera>, Shown::Yes}),
    [](const testing::TestParamInfo<ContractPath>& info) {
        // The index keeps names unique where a path is listed twice: "/Train" appears for TrainAI
        // and for TrainCollider and becomes Train_20 and Train_21.
        std::string name = info.param.path + "_" + std::to_string(info.index);
        // GoogleTest rejects slashes and spaces in names, so they become underscores. The cast to
        // unsigned char is needed because isalnum is undefined for negative values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        // Drops the underscore left by the leading slash: "/Canvas/Main/btnPull" at index 1 ends
        // as Canvas_Main_btnPull_1.
        return name.substr(1);
    });

TEST_F(TrainScene, TheRunSwitchHoldsTheRunIndicatorAndItsOppositeOnly) {
    Load();
    world_->Step();
    Transform& pull = At("/Canvas/Main/btnPull")->transform();
    // A third child would flip along with the pair and show up in one of the two states; the
    // assertion also guards the GetChild calls below.
    ASSERT_EQ(pull.childCount(), 2) << "every child of the switch flips with each press";
    ASSERT_TRUE(TrainGameUI::Inst->Run);
    // The indicator must be a direct child of the switch, because the flip reaches the switch's
    // own children.
    EXPECT_EQ(&TrainGameUI::Inst->Run->transform().parent()->gameObject(), &pull.gameObject());
    // The two must start in opposite states: flipping both keeps them opposite, whereas an equal
    // start would show both or neither for good.
    EXPECT_NE(pull.GetChild(0)->gameObject().activeSelf(), pull.GetChild(1)->gameObject().activeSelf());
    EXPECT_FALSE(TrainGameUI::Inst->Run->activeSelf()) << "the stage starts coasting";
    Transform& language = At("/Canvas/Pause/btnLanguage")->transform();
    EXPECT_EQ(language.childCount(), 2) << "the language button's children swap on each press";
}

TEST_F(TrainScene, TheTrainIsKinematicWithATriggerAndASolidBoxAndTheCameraFollowsIt) {
    Load();
    world_->Step();
    GameObject& train = *At("/Train");
    const Rigidbody* body = train.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    bool trigger = false, solid = false;
    // Goes through the components one by one because the train carries two colliders and a single
    // GetComponent would return just one of them.
    for (const auto& c : train.components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()))
            (col->isTrigger ? trigger : solid) = true;
    EXPECT_TRUE(trigger) << "meets obstacles, change-rail pieces and civilians";
    EXPECT_TRUE(solid) << "shoves zombies";
    EXPECT_GT(Train().Speed, 0) << "the train moves without the run switch";
    EXPECT_EQ(GameCamera::Inst->Target.get(), &train.transform());
    // Forward is +z, so a negative z offset puts the camera behind the train.
    const Vector3 offset = GameCamera::Inst->offset();
    EXPECT_LT(offset.z, 0) << "behind the train";
    EXPECT_GT(offset.y, 0) << "above it";
}

// An empty slot in the registry would otherwise come to light only when the stage tried to spawn
// from it, which may be well into a run.
TEST_F(TrainScene, TheRegistryHoldsEveryTemplateTheStageSpawns) {
    Load();
    world_->Step();
    const PrefabList& p = *PrefabList::Inst;
    EXPECT_GE(p.Roads.size(), 3u);
    for (const auto& r : p.Roads) EXPECT_TRUE(r);
    // Each set must have at least one entry, and each entry must refer to a template.
    for (const auto* set : {&p.Zombies, &p.Boss1, &p.Boss2, &p.Boss3, &p.Peoples}) {
        EXPECT_FALSE(set->empty());
        for (const auto& t : *set) EXPECT_TRUE(t);
    }
    for (const auto& t : {p.LeftRail, p.RightRail, p.PeopleTakeFx, p.ZombieDeadFx, p.CoinFx, p.PeopleDeadFx})
        EXPECT_TRUE(t);
    // The tags are checked on the templates because spawned copies take them from there.
    for (const auto& z : p.Zombies) EXPECT_EQ(z->tag(), "Zombie");
    for (const auto& c : p.Peoples) EXPECT_EQ(c->tag(), "People");
}

// The win comes when the bar's width less 12 plus the train's z passes 314: authored 12 wide with the
// train starting at z 0, the stage is the whole 314 long.
TEST_F(TrainScene, TheProgressBarStartsEmptyAtTheStation) {
    Load();
    const TrainProgressUI* progress = nullptr;
    // Takes the first progress component under any root; the true argument includes hidden objects
    // in the search.
    for (GameObject* r : World::Current().RootObjects())
        if (!progress) progress = r->GetComponentInChildren<TrainProgressUI>(true);
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(progress->Progress);
    const RectTransform* bar = progress->Progress->GetComponent<RectTransform>();
    ASSERT_NE(bar, nullptr);
    // An authored width of 20 would already count 8 of the way, and the win would come at z 306
    // instead of 314.
    EXPECT_FLOAT_EQ(bar->rect().width, 12);
    // No frame is stepped in this test, because the train moves by itself and would no longer be
    // at 0.
    EXPECT_FLOAT_EQ(At("/Train")->transform().position().z, 0);
}

// Lists the root and everything beneath it, each parent before its children. It follows the
// transforms alone, so hidden objects are included.
void Collect(Transform& root, std::vector<Transform*>& out) {
    out.push_back(&root);
    for (int i = 0; i < root.childCount(); ++i) Collect(*root.GetChild(i), out);
}

TEST_F(TrainScene, ButtonsAreLeftToTheControllerAndLabelsReadTheTextTable) {
    Load();
    std::vector<Transform*> all;
    Collect(At("/Canvas")->transform(), all);
    std::set<std::string> english;
    // The labels hold the English wording, which serves as the key into the text table, so the set
    // is built from that column.
    for (const auto& e : Language::LanguageDictionary()) english.insert(e.English);
    int buttons = 0, labels = 0;
    for (Transform* t : all) {
        if (const Button* b = t->gameObject().GetComponent<Button>()) {
            ++buttons;
            // A binding in the data on top of the controller's own would make one press act twice.
            EXPECT_TRUE(b->onClickBindings.empty())
                << t->Path() << ": bound in data as well as by the controller";
        }
        if (const Language* l = t->gameObject().GetComponent<Language>()) {
            ++labels;
            const Text* text = t->gameObject().GetComponent<Text>();
            // A Language component with no Text beside it has nothing to translate, and the next
            // checks read that text.
            ASSERT_NE(text, nullptr) << t->Path();
            EXPECT_TRUE(l->AllMatch) << t->Path();
            EXPECT_TRUE(english.count(text->text))
                << t->Path() << ": \"" << text->text << "\" is not in the table";
        }
    }
    // These floors make the test fail if the collection comes back short, when the loop above
    // would have little or nothing to check.
    EXPECT_GE(buttons, 8);
    EXPECT_GE(labels, 10);
}

// ---- road segments ----

struct Box {
    float minX, maxX, minZ, maxZ;
};

// Turns centre and half-size into edges: a centre x of 9 with an extent of 2 gives 7 to 11.
Box Footprint(const Bounds& b) {
    return {b.center.x - b.extents.x, b.center.x + b.extents.x, b.center.z - b.extents.z,
            b.center.z + b.extents.z};
}

TEST_F(TrainScene, RoadSegmentsAreAllAsLongAsTheyMeasureAndCentredOnTheirOrigin) {
    Load();
    world_->Step();
    // Negative until the first segment is measured; that segment's length then becomes the one the
    // others must match.
    float length = -1;
    for (const auto& templ : PrefabList::Inst->Roads) {
        SCOPED_TRACE(templ->name);
        // A live copy is measured instead of the template, since the collider's bounds are wanted
        // as they stand in the world.
        GameObject& road = Instantiate(*templ);
        const Collider* ground = road.GetComponent<Collider>();
        ASSERT_NE(ground, nullptr) << "the generator measures the root's collider";
        const Bounds b = ground->bounds();
        if (length < 0) length = b.size().z;
        EXPECT_FLOAT_EQ(b.size().z, length) << "every segment as long as the others";
        // laid at z = L, 2L, ... a segment centred on its origin meets its neighbours edge to edge
        EXPECT_NEAR(b.center.z, road.transform().position().z, 1e-4);
        // 2 * (9 + 4) is 26, or 13 to each side of the middle: 4 more than the centre of an outer
        // track.
        EXPECT_GE(b.size().x, 2 * (kLaneStep + 4)) << "the ground reaches beside the outer tracks";
        Destroy(road);
    }
    // Also fails when the registry is empty, since length is then still -1.
    EXPECT_GT(length, 10);
}

TEST_F(TrainScene, EverySegmentBlocksLanesWithObstaclesAndLeavesTwoFreeAtEveryPoint) {
    Load();
    world_->Step();
    // Half the width of the train's widest trigger, read from the scene so the test follows a
    // change to the train's size. Solid colliders are passed over, because meeting an obstacle is
    // the trigger's business.
    float half = 0;
    for (const auto& c : At("/Train")->components())
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->isTrigger)
            half = std::max(half, col->bounds().extents.x);
    // Were no trigger found, half would stay 0 and the lanes would be tested as bare lines.
    ASSERT_GT(half, 1);
    for (const auto& templ : PrefabList::Inst->Roads) {
        SCOPED_TRACE(templ->name);
        GameObject& road = Instantiate(*templ);
        std::vector<Box> blocks;
        std::vector<Transform*> all;
        Collect(road.transform(), all);
        for (Transform* t : all) {
            // The tag marks an obstacle, so scenery without it does not count as blocking.
            if (!t->gameObject().CompareTag("Block")) continue;
            const Collider* c = t->gameObject().GetComponent<Collider>();
            // Must stop the test, since the bounds are read from this collider on the next line.
            ASSERT_NE(c, nullptr) << t->Path() << ": an obstacle the train's trigger can meet";
            blocks.push_back(Footprint(c->bounds()));
            EXPECT_GT(c->bounds().size().y, 1) << t->Path() << ": tall enough to meet the train";
        }
        // A segment with no obstacle at all would pass the lane count below without having tested
        // anything.
        ASSERT_FALSE(blocks.empty());
        // a lane is blocked where an obstacle reaches into the width of the train's trigger
        const Box ground = Footprint(road.GetComponent<Collider>()->bounds());
        // Walks the segment from end to end in quarter-unit steps and counts the blocked lanes at
        // each. With a half width of 2, the lane at 9 is blocked by an obstacle reaching between x
        // 7 and 11; one that ends exactly at 7 leaves it free.
        for (float z = ground.minZ; z <= ground.maxZ; z += 0.25f) {
            int blocked = 0;
            for (float lane : kLanes) {
                bool hit = false;
                for (const Box& b : blocks)
                    hit |= z >= b.minZ && z <= b.maxZ && b.minX < lane + half && b.maxX > lane - half;
                // Adds the bool as 0 or 1, so several obstacles in one lane still count as a
                // single blocked lane.
                blocked += hit;
            }
            // One of three lanes may be blocked at any sampled z, which leaves two open.
            EXPECT_LE(blocked, 1) << "at z " << z;
        }
        Destroy(road);
    }
}

TEST_F(TrainScene, RescuePointsStandClearOfTheRails) {
    Load();
    world_->Step();
    for (const auto& templ : PrefabList::Inst->Roads) {
        SCOPED_TRACE(templ->name);
        GameObject& road = Instantiate(*templ);
        std::vector<Transform*> all;
        Collect(road.transform(), all);
        int points = 0;
        for (Transform* t : all) {
            // Points are recognised by their component rather than by name, so renaming one does
            // not take it out of the test.
            if (!t->gameObject().GetComponent<CreatePoint>()) continue;
            ++points;
            const float x = t->position().x;
            // Between tracks at x 4.5 the nearest centre is 4.5 away and passes; at 7.5 the track
            // at 9 is 1.5 away and fails.
            for (float lane : kLanes) EXPECT_GT(std::abs(x - lane), 2) << t->Path() << " stands on a track";
            // The limit is 18 from the middle, one lane step beyond the outer track.
            EXPECT_LT(std::abs(x), 2 * kLaneStep)
                << t->Path() << ": too far out for civilians to reach the train";
        }
        // Each segment needs a rescue point; without this a segment that had none would pass
        // unnoticed.
        EXPECT_GE(points, 1);
        Destroy(road);
    }
}

// ---- change-rail pieces ----

struct LaneChange {
    const char* name;
    float from;
    bool left;
    double frame;
};

void PrintTo(const LaneChange& c, std::ostream* os) { *os << c.name; }

class TrainSceneLaneChange : public testing::TestWithParam<LaneChange>, protected TrainSceneFixture {
protected:
    void SetUp() override { SetUpScene(); }
    void TearDown() override { TearDownScene(); }
};

// Heading in degrees about the vertical axis: forward along +z gives 0, along +x gives 90, and a
// turn to the left is negative. The arguments go x first, so that z is the zero direction.
float Yaw(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 180 / 3.14159265f;
}

// The station has no obstacles: a lane change laid there runs its whole course before the first segment.
TEST_P(TrainSceneLaneChange, EndsExactlyInTheNextLaneWithoutLeavingTheTracks) {
    const LaneChange& c = GetParam();
    // From 9 going left the target is 0; from -9 going right it is 0 as well.
    const float to = c.from + (c.left ? -kLaneStep : kLaneStep);
    Load(c.frame);
    // Done before the first step, so the behaviours start with the train already in its lane.
    At("/Train")->transform().SetPosition({c.from, 0, 0});
    world_->Step();
    // The registry is filled by the loaded scene, so it is read after the step and not before.
    const Ref<GameObject> templ = c.left ? PrefabList::Inst->LeftRail : PrefabList::Inst->RightRail;
    Roads::Inst->CreateChangeRail(templ);
    Transform* piece = nullptr;
    // The new piece is not handed back here, so it is found among the children of Roads by the
    // template's name with "(Clone)" added, as instantiated copies are named.
    for (Transform* child : Roads::Inst->transform().children())
        if (child->gameObject().name == templ->name + "(Clone)") piece = child;
    ASSERT_NE(piece, nullptr);

    // the curve points: ordered by z, from the train's place to the next lane, never beyond either
    const Transform* curve = piece->Find("Curve");
    ASSERT_NE(curve, nullptr);
    // Two points are the least that have a start and an end; the lookups and the loop below rely
    // on it.
    ASSERT_GE(curve->childCount(), 2);
    const Vector3 first = curve->GetChild(0)->position(),
                  last = curve->GetChild(curve->childCount() - 1)->position();
    // Compared exactly, with no tolerance: a small error at either end would leave the train
    // beside its track and add up over several changes.
    EXPECT_EQ(first.x, c.from);
    EXPECT_EQ(last.x, to);
    // The first point may lie at most half a unit ahead of the train, so that steering begins at
    // once.
    EXPECT_LE(first.z, Train().transform().position().z + 0.5f) << "steering from where the piece was laid";
    // Sorted ends let the same range checks serve both directions: 9 to 0 and 0 to 9 both give 0
    // and 9.
    const float lo = std::min(c.from, to), hi = std::max(c.from, to);
    for (int i = 1; i < curve->childCount(); ++i) {
        const Vector3 a = curve->GetChild(i - 1)->position(), b = curve->GetChild(i)->position();
        // Equal z is allowed, but a step backwards would ask the train to turn round.
        EXPECT_LE(a.z, b.z) << "point " << i;
        EXPECT_GE(b.x, lo);
        EXPECT_LE(b.x, hi);
    }
    // A last point turned to one side would leave the train's nose askew in its new lane.
    EXPECT_NEAR(Yaw(*curve->GetChild(curve->childCount() - 1)), 0, 1e-3) << "the last heading is straight on";
    const Renderer* drawn = piece->gameObject().GetComponent<Renderer>();
    ASSERT_NE(drawn, nullptr);
    // Takes the near edge of the drawn bounds, not the centre, and wants it more than 3 units
    // ahead of the train.
    EXPECT_GT(drawn->bounds().center.z - drawn->bounds().extents.z, Train().transform().position().z + 3)
        << "drawn in front of the locomotive, where the player sees it";

    // the run through it
    float previous = c.from;
    // The cap ends the loop if the train stops short of endZ; 4000 frames are about 67 seconds at
    // 60 frames a second and 200 at 20.
    int frames = 0;
    // Ten units past the last point, so the train has had room to leave the curve before its state
    // is checked.
    const float endZ = last.z + 10;
    while (Train().transform().position().z < endZ && frames++ < 4000) {
        world_->Step();
        const float x = Train().transform().position().x;
        // Leaving the range ends the test at once, rather than repeating the failure for each
        // remaining frame.
        ASSERT_GE(x, lo);
        ASSERT_LE(x, hi);
        // An equal x passes because the train may run straight for a frame; a move against the
        // direction of the change fails.
        EXPECT_TRUE(c.left ? x <= previous : x >= previous)
            << "back and forth at z " << Train().transform().position().z;
        previous = x;
    }
    EXPECT_FALSE(Train().IsTurning());
    EXPECT_EQ(Train().transform().position().x, to);
    // A hidden panel shows that nothing on the way ended the stage while the train was changing
    // track.
    EXPECT_FALSE(At("/Canvas/Gameover")->activeSelf());
    // Another three seconds or so, about 180 frames at 60 a second, to catch a slow drift after
    // the curve is done.
    for (int i = 0; i < int(3 / c.frame); ++i) world_->Step();
    EXPECT_EQ(Train().transform().position().x, to) << "and stays there";
    // Half a degree is allowed here, though not in x: the heading may still be settling, whereas
    // the lane must be exact.
    EXPECT_NEAR(Yaw(Train().transform()), 0, 0.5) << "nose straight again";
}

// The frame length varies because it sets how far the train travels between two steering updates;
// a frame of 1/20 covers three times the ground of one of 1/60 and could carry it past curve
// points.
INSTANTIATE_TEST_SUITE_P(Lanes, TrainSceneLaneChange,
                         testing::Values(LaneChange{"MiddleToLeftAt60fps", 0, true, 1.0 / 60},
                                         LaneChange{"MiddleToRightAt60fps", 0, false, 1.0 / 60},
                                         LaneChange{"RightToMiddleAt60fps", 9, true, 1.0 / 60},
                                         LaneChange{"LeftToMiddleAt60fps", -9, false, 1.0 / 60},
                                         LaneChange{"MiddleToLeftAt30fps", 0, true, 1.0 / 30},
                                         LaneChange{"LeftToMiddleAt20fps", -9, false, 1.0 / 20}),
                         [](const testing::TestParamInfo<LaneChange>& info) {
                             return std::string(info.param.name);
                         });

// ---- whole stages in the real program ----

struct Stage {
    const char* name;
    const char* road;   // the only segment template the stage lays
    const char* shown;  // the panel at the end
    const char* hidden;
};

void PrintTo(const Stage& s, std::ostream* os) { *os << s.name; }

// Leaves the shared fixture out because the game runs here as a separate process, with its own
// statics and world. Assets, script and saved data all live under root_, so one run cannot affect
// another.
class TrainSceneRun : public testing::TestWithParam<Stage> {
protected:
    void SetUp() override { root_ = NewScratchDir("train"); }
    void TearDown() override {
        // With an error code remove_all reports trouble instead of throwing, so a leftover file
        // does not turn a finished test into a failure.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A copy of the game's assets whose Train stage lays only the given segment template.
    fs::path AssetsWithOnly(const std::string& road) {
        const fs::path assets = root_ / "assets";
        // The whole tree is copied so that the scene can be changed without touching the source
        // assets; copying into root_ means TearDown removes it.
        fs::copy(OUTBREAK_SOURCE_ASSETS, assets, fs::copy_options::recursive);
        const fs::path scene = assets / "Scenes" / "Train.json";
        std::ifstream in(scene);
        // The arguments mean no callback, throw on bad JSON and accept comments, which a plain
        // parse would reject.
        nlohmann::json s = nlohmann::json::parse(in, nullptr, true, true);
        bool found = false;
        for (auto& o : s["objects"])
            if (o["name"] == "PrefabList") {
                // Replaces the list with a single entry, so whichever segment the generator picks
                // is this one. It counts on the registry being the object's first component.
                o["components"][0]["Roads"] = nlohmann::json::array({"@Prefabs/Campaign/Roads/" + road});
                found = true;
            }
        // If no object had that name the scene would be written back unchanged, and the run would
        // mix segments without saying so.
        EXPECT_TRUE(found);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the program reads it.
        std::ofstream(scene) << s.dump();
        return assets;
    }

    // The program headless: the tip closed and the run switch on, as a player would, then S seconds.
    nlohmann::json Run(const fs::path& assets, double seconds) {
        const fs::path script = root_ / "script.json";
        // The tip is closed first and the switch pressed half a second later, each click naming
        // its button by scene path. Nothing in the script changes rails, so the train is left in
        // its starting lane.
        std::ofstream(script) << R"({"steps": [{"at": 0.5, "click": "/Canvas/Main/game_tips/btnGO"},
                                               {"at": 1.0, "click": "/Canvas/Main/btnPull"}]})";
        // The fixed seed makes the run repeatable, and the data folder in the scratch directory
        // gives it a fresh save. Error output is dropped, leaving standard output for the two
        // dumps.
        const std::string cmd = std::string(OUTBREAK_BINARY) +
                                " --headless --scene Train --seed 3 --seconds " + std::to_string(seconds) +
                                " --assets " + assets.string() + " --data-dir " + (root_ / "data").string() +
                                " --script " + script.string() + " --dump-scene --dump-prefs 2>/dev/null";
        std::string out;
        // If the program cannot be started, out stays empty and no documents are returned, which
        // the caller's count then catches.
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
            // A status of 0 means the program exited normally with code 0; a crash or an error
            // code gives something else.
            EXPECT_EQ(pclose(p), 0);
        }
        // the scene dump, then the preferences
        nlohmann::json docs = nlohmann::json::array();
        std::istringstream stream(out);
        // The dumps follow each other with no enclosing array, so they are parsed one at a time.
        // Skipping white space first lets peek see the next brace; the loop ends at the end of the
        // output or at anything that does not open an object.
        while (stream >> std::ws && stream.peek() == '{') {
            nlohmann::json doc;
            stream >> doc;
            docs.push_back(doc);
        }
        return docs;
    }

    // Reads the flag the dump holds for the object at exactly this path.
    static bool Active(const nlohmann::json& scene, const std::string& path) {
        for (const auto& o : scene["objects"])
            if (o["path"] == path) return o["active"].get<bool>();
        // Returning false alone would satisfy the EXPECT_FALSE checks, so a misspelt or vanished
        // panel is recorded as a failure of its own.
        ADD_FAILURE() << path << " is not in the scene";
        return false;
    }

    fs::path root_;
};

TEST_P(TrainSceneRun, EndsWithItsPanel) {
    const Stage& s = GetParam();
    // Sixty seconds cover the tip, the press of the switch and the whole stage, up to the panel
    // that ends it.
    const nlohmann::json docs = Run(AssetsWithOnly(s.road), 60);
    // Must hold before the documents are indexed: the scene comes first and the preferences
    // second.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(Active(docs[0], s.shown));
    // Checking the other panel too rules out a stage that is both won and lost.
    EXPECT_FALSE(Active(docs[0], s.hidden));
    EXPECT_FALSE(Active(docs[0], "/Canvas/Pause"));
    // The run ends with the panel still open and no button on it pressed, so a won stage must not
    // have written the key either.
    EXPECT_FALSE(docs[1].contains("game_tips")) << "only going on from a won stage counts the tips";
}

// The same script drives both stages; what differs is whether the repeated segment has an obstacle
// in the middle lane, and that alone decides between losing and winning.
INSTANTIATE_TEST_SUITE_P(Stages, TrainSceneRun,
                         testing::Values(Stage{"StraightIntoTheBusInTheMiddleLane", "road_downtown",
                                               "/Canvas/Gameover", "/Canvas/GameWin"},
                                         Stage{"StraightDownAClearMiddleLaneToTheEnd", "road_park",
                                               "/Canvas/GameWin", "/Canvas/Gameover"}),
                         [](const testing::TestParamInfo<Stage>& info) {
                             // The stage names are written as single words because GoogleTest
                             // accepts no spaces in them.
                             return std::string(info.param.name);
                         });

}  // namespace
