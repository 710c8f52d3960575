/*
 * Checks when and where civilians are created, whom they walk to and when they are removed, both
 * with a squad and on the train stage. Tests place rescue points and a soldier or train, make the
 * spawner, and step the world; civilians appear as children of the spawner's Born transform, which
 * is where the tests count them. Where a start position matters, CreatePeople is called directly
 * instead of waiting for the spawner's own timing.
 */
#include "BattleWorld.h"

namespace {

class Civilians : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        prefabs = &Prefabs();
    }

    // Creation times of the civilians under the spawner's "Born", over seconds of game clock.
    std::vector<float> CreationTimes(CreatePeoples& spawner, float seconds) {
        std::vector<float> out;
        const double end = Time::timeAsDouble() + seconds;
        int seen = 0;
        while (Time::timeAsDouble() < end) {
            world.Step();
            // Births are found by growth of the child count, so a civilian leaving during the run
            // would hide a later birth. Callers must keep them all alive for the whole span.
            const int n = spawner.GetBorn()->childCount();
            for (; seen < n; ++seen) out.push_back(Time::time());
        }
        return out;
    }

    PrefabList* prefabs = nullptr;
};

TEST_F(Civilians, ComeOneToTwoSecondsApartAtTheOnlyPointFromTheFirstStep) {
    Squad squad = MakeSquad();
    // At 3 units a second a civilian covers 90 units in 30 s, so none reaches a soldier this far
    // off and the child count can only grow.
    PlaceSoldier(squad, {-200, 0, 0});
    CreatePeoples& spawner = PeopleSpawner(2);
    Point({10, 0, 30});
    auto times = CreationTimes(spawner, 30);
    // In the slowest case births come 2.02 s apart: the first at 0.02 s and the fifteenth at about
    // 28.3 s, still inside the 30 s.
    ASSERT_GE(times.size(), 15u);
    EXPECT_NEAR(times[0], 0.02f, 1e-4f) << "the first physics step";
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 1 - 1e-4f) << i;
        EXPECT_LE(times[i] - times[i - 1], 2 + 0.021f) << i;
    }
    for (Transform* c : spawner.GetBorn()->children()) {
        EXPECT_NE(c->gameObject().GetComponent<PeopleAI>(), nullptr);
        EXPECT_EQ(c->gameObject().name, "people(Clone)");
    }
}

TEST_F(Civilians, EveryRescuePointIsPickedAndAPointGoneTakesItsEntryWithIt) {
    // The check below needs more than three births at each point within 3 s, so the gap is cut far
    // below the usual seconds.
    CreatePeoples& spawner = PeopleSpawner(0.1f);
    GameObject& a = Point({10, 0, 30});
    GameObject& b = Point({-10, 0, 30});
    world.Step();
    ASSERT_EQ(spawner.Points.size(), 2u);
    Run(3);
    int atA = 0, atB = 0;
    // The points lie at x 10 and x -10, so the sign of x tells where a civilian was created.
    for (Transform* c : spawner.GetBorn()->children()) (c->position().x > 0 ? atA : atB)++;
    EXPECT_GT(atA, 3);
    EXPECT_GT(atB, 3);
    Destroy(a);
    world.Step();
    ASSERT_EQ(spawner.Points.size(), 1u);
    EXPECT_EQ(spawner.Points[0].get(), &b);
}

TEST_F(Civilians, NoRescuePointsNoCivilians) {
    CreatePeoples& spawner = PeopleSpawner();
    Run(3);
    EXPECT_EQ(spawner.GetBorn()->childCount(), 0);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(Civilians, NoCivilianTemplatesLogAnEmptyLineAtEachAttempt) {
    prefabs->Peoples.clear();
    CreatePeoples& spawner = PeopleSpawner(1);
    Point({0, 0, 10});
    // The first attempt comes on the first step and the next about a second later at most, which
    // leaves room for at least two.
    Run(2.5f);
    EXPECT_EQ(spawner.GetBorn()->childCount(), 0);
    EXPECT_GE(CountLogged(Log::Level::Error, ""), 2);
}

TEST_F(Civilians, ACivilianWalksStraightAtTheNearestSoldierEvenAHiddenOne) {
    Squad squad = MakeSquad();
    PlaceSoldier(squad, {0, 0, 30});
    // From {6, 1, 12} this soldier is about 12.6 away and the visible one about 19, so skipping
    // hidden soldiers would give a different target.
    SoldierAI& hidden = PlaceSoldier(squad, {6, 5, 0});
    hidden.gameObject().SetActive(false);  // a locked hero's soldier
    CreatePeoples& spawner = PeopleSpawner();
    world.Step();
    GameObject* civilian = spawner.CreatePeople({6, 1, 12});
    ASSERT_NE(civilian, nullptr);
    EXPECT_EQ(civilian->transform().parent(), spawner.GetBorn());
    world.Step();
    auto& walker = *civilian->GetComponent<PeopleAI>();
    EXPECT_EQ(walker.target(), Vector3(6, 1, 0)) << "the soldier's place at the civilian's own height";
    const float z = civilian->transform().position().z;
    Run(1);
    EXPECT_NEAR(z - civilian->transform().position().z, 3, 0.05f) << "3 units a second";
    EXPECT_NEAR(civilian->transform().position().x, 6, 1e-4f);
    EXPECT_NEAR(civilian->transform().position().y, 1, 1e-4f);

    Time::SetTimeScale(0);
    const Vector3 paused = civilian->transform().position();
    // With the time scale at zero even thirty steps must not move the civilian at all, hence the
    // exact comparison.
    world.Step(30);
    EXPECT_EQ(civilian->transform().position(), paused);
}

TEST_F(Civilians, OnTheTrainStageTheyWaitForAPointMoreThanThreeAheadThenComeAtOnce) {
    Train({0, 0, 10});
    CreatePeoples& spawner = PeopleSpawner();
    Point({0, 0, 12});
    Point({0, 0, 13});  // exactly 3 ahead: not yet
    Run(2);
    EXPECT_EQ(spawner.GetBorn()->childCount(), 0);
    // This is 3.5 ahead of the train at z 10, past the limit that the points 2 and 3 ahead did not
    // exceed. One step is all it gets, so no delay may follow the wait.
    Point({4, 0, 13.5f});
    world.Step();  // its first frame registers it, the same frame's step uses it
    ASSERT_EQ(spawner.GetBorn()->childCount(), 1);
    EXPECT_EQ(spawner.GetBorn()->GetChild(0)->position(), Vector3(4, 0, 13.5f));
}

TEST_F(Civilians, OnTheTrainStageTheyWalkAtTheTrainAndAreLeftBehindPastAHundred) {
    TrainAI& train = Train({0, 0, 10});
    CreatePeoples& spawner = PeopleSpawner();
    world.Step();
    GameObject* walker = spawner.CreatePeople({0, 0, 40});
    // The reference turns false once the civilian is destroyed; the plain pointer must not be used
    // after that.
    Ref<GameObject> ref = walker;
    Run(1);
    EXPECT_NEAR(walker->transform().position().z, 37, 0.05f);
    // The civilian walks just 0.06 in a step, so 99.5 stays below the limit of 100 and 100.5 below
    // stays above it.
    train.transform().SetPosition({0, 0, walker->transform().position().z + 99.5f});
    world.Step();
    EXPECT_TRUE(ref) << "99.5 behind";
    train.transform().SetPosition({0, 0, walker->transform().position().z + 100.5f});
    world.Step();
    EXPECT_FALSE(ref);
}

}  // namespace
