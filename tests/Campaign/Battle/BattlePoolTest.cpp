/*
 * Exercises the pools of template copies and the component that hands a copy back after a time.
 * Spawn gives out the copy handed back last, or makes a newly numbered one when none is waiting;
 * Despawn deactivates a copy and puts it back in its pool. The pools are reached through static
 * calls and outlive a single call, so the tests count on the fixture's reset to start numbering at
 * 1. Where an object is destroyed, the world is stepped before the result is checked.
 */
#include "BattleWorld.h"

namespace {

using BattlePoolTest = BattleTest;

TEST_F(BattlePoolTest, CopiesAreNumberedInTheOrderMadeAndTheLastHandedBackComesFirst) {
    GameObject& x = Template("X");
    GameObject* a = BattlePool::Spawn(&x);
    GameObject* b = BattlePool::Spawn(&x);
    GameObject* c = BattlePool::Spawn(&x);
    EXPECT_EQ(a->name, "X (1)");
    EXPECT_EQ(b->name, "X (2)");
    EXPECT_EQ(c->name, "X (3)");
    EXPECT_TRUE(a->activeSelf() && b->activeSelf() && c->activeSelf());

    BattlePool::Despawn(*b);
    EXPECT_FALSE(b->activeSelf());
    // Only b is waiting, so it is taken again under its old name; the Spawn after it finds none
    // waiting and makes X (4), not X (5).
    EXPECT_EQ(BattlePool::Spawn(&x), b) << "reuse consumes no number";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(BattlePool::Spawn(&x)->name, "X (4)");
    EXPECT_EQ(BattlePool::Find(&x)->capacity(), size_t(BattlePool::DefaultPoolSize));
}

TEST_F(BattlePoolTest, PoolsAreKeyedByTheTemplateNotItsName) {
    GameObject& one = Template("X");
    GameObject& other = Template("X");
    // Both templates are called "X". With a waiting in the first one's pool, a lookup by name
    // would hand it out for the second.
    GameObject* a = BattlePool::Spawn(&one);
    BattlePool::Despawn(*a);
    GameObject* b = BattlePool::Spawn(&other);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->name, "X (1)");
}

TEST_F(BattlePoolTest, PreloadOfNoneMakesThePoolAndNothingElse) {
    GameObject& x = Template("X");
    GameObject& parent = GameObject::Create("Holder");
    // Counted after the holder is made, so that an object created by Preload itself would show as
    // a difference.
    const size_t objects = world.objects().size();
    BattlePool::Preload(&x, 0, &parent.transform());
    ASSERT_NE(BattlePool::Find(&x), nullptr);
    EXPECT_EQ(BattlePool::Find(&x)->inactiveCount(), 0u);
    EXPECT_EQ(world.objects().size(), objects);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(BattlePoolTest, PreloadReusesHandedBackCopiesReparentsThemAndMakesOnlyTheShortfall) {
    GameObject& x = Template("X");
    GameObject* a = BattlePool::Spawn(&x);
    GameObject* b = BattlePool::Spawn(&x);
    BattlePool::Despawn(*a);
    BattlePool::Despawn(*b);
    GameObject& parent = GameObject::Create("Holder");
    // The holder stands away from the origin so that the position check can tell: a copy that kept
    // its local position would end up at x = 5.
    parent.transform().SetPosition({5, 0, 0});

    BattlePool::Preload(&x, 3, &parent.transform());

    BattlePool::Pool* pool = BattlePool::Find(&x);
    EXPECT_EQ(pool->inactiveCount(), 3u);
    // Numbers 1 and 2 went to a and b and 3 to the one copy that was lacking, which leaves 4 as
    // the next.
    EXPECT_EQ(pool->nextId(), 4) << "one new copy, X (3)";
    ASSERT_EQ(parent.transform().childCount(), 3);
    for (GameObject* g : ChildrenOf(&parent.transform())) EXPECT_FALSE(g->activeSelf()) << g->name;
    EXPECT_EQ(a->transform().parent(), &parent.transform());
    EXPECT_EQ(b->transform().parent(), &parent.transform());
    EXPECT_EQ(a->transform().position(), Vector3::zero()) << "re-parented keeping the world placement";
    // Handed back in the order taken: the last one taken (the new X (3)) is on top.
    EXPECT_EQ(BattlePool::Spawn(&x)->name, "X (3)");
}

TEST_F(BattlePoolTest, ClearForgetsThePoolsAndNumberingStartsAgain) {
    BattlePool::Clear();  // before any pool: nothing happens
    GameObject& x = Template("X");
    GameObject* first = BattlePool::Spawn(&x);
    BattlePool::Spawn(&x);
    BattlePool::Despawn(*first);
    BattlePool::Clear();
    EXPECT_EQ(BattlePool::Find(&x), nullptr);
    EXPECT_FALSE(first->activeSelf()) << "Clear neither destroys nor activates";
    GameObject* again = BattlePool::Spawn(&x);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->name, "X (1)");
    // A copy of the forgotten pool handed back later goes back to its own pool, not into the new one.
    BattlePool::Despawn(*again);
    GameObject* old = BattlePool::Spawn(&x);
    EXPECT_EQ(old, again);
}

TEST_F(BattlePoolTest, AHandedBackCopyDestroyedWhileWaitingIsSkipped) {
    GameObject& x = Template("X");
    GameObject* a = BattlePool::Spawn(&x);
    GameObject* b = BattlePool::Spawn(&x);
    BattlePool::Despawn(*a);
    BattlePool::Despawn(*b);
    // b was handed back last and would be taken first, so destroying it makes Spawn pass over a
    // dead entry to reach a. Destroying a instead would not test this.
    Destroy(*b);
    world.Step();
    EXPECT_EQ(BattlePool::Spawn(&x), a);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(BattlePoolTest, HandingBackTwiceKeepsOneEntry) {
    GameObject& x = Template("X");
    GameObject* a = BattlePool::Spawn(&x);
    BattlePool::Despawn(*a);
    BattlePool::Despawn(*a);
    EXPECT_EQ(BattlePool::Find(&x)->inactiveCount(), 1u);
    EXPECT_EQ(BattlePool::Spawn(&x), a);
    // With a entered twice, this second Spawn would give the same object to two users.
    EXPECT_NE(BattlePool::Spawn(&x), a);
}

TEST_F(BattlePoolTest, HandingBackAnObjectNoPoolMadeLogsAndDestroysIt) {
    GameObject& loose = GameObject::Create("Loose");
    // The Ref turns empty once the object is destroyed, whereas the plain reference must not be
    // used after the step.
    Ref<GameObject> ref = &loose;
    BattlePool::Despawn(loose);
    EXPECT_TRUE(
        Logged(Log::Level::Info, "Object 'Loose' wasn't spawned from a pool. Destroying it instead."));
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(BattlePoolTest, SpawnWithoutATemplateGivesNone) { EXPECT_EQ(BattlePool::Spawn(nullptr), nullptr); }

TEST_F(BattlePoolTest, TimedHandBackAfterTenSecondsOfGameClockAndNeverWhilePaused) {
    GameObject& x = Template("X");
    // ShowTime is left at its default, which is the ten seconds measured below.
    x.AddComponent<BattlePoolDespawn>();
    GameObject* copy = BattlePool::Spawn(&x);
    const float start = Time::time();
    const float at = RunUntil([&] { return !copy->activeSelf(); }, 12);
    // A step is 0.02 s, so the tolerance allows for one step of delay. If the copy stayed active,
    // RunUntil would return -1 and the difference would be far off.
    EXPECT_NEAR(at - start, 10, 0.03f);
    EXPECT_EQ(BattlePool::Find(&x)->inactiveCount(), 1u);

    EXPECT_EQ(BattlePool::Spawn(&x), copy);
    Time::SetTimeScale(0);
    world.Step(1000);  // 20 s of real time
    EXPECT_TRUE(copy->activeSelf());
    // The scale has to be restored before RunUntil, whose limit is measured on the game clock: at
    // scale 0 it would loop without end while the copy stayed active.
    Time::SetTimeScale(1);
    EXPECT_GT(RunUntil([&] { return !copy->activeSelf(); }, 12), 0)
        << "the lifetime starts at each activation";
}

TEST_F(BattlePoolTest, TimedHandBackOfACopyMadeOutsideThePoolDestroysItWithOneLine) {
    GameObject& loose = GameObject::Create("Loose");
    // Deactivated first so that ShowTime is already 0.5 when the activation below starts the
    // lifetime.
    loose.SetActive(false);
    loose.AddComponent<BattlePoolDespawn>().ShowTime = 0.5f;
    loose.SetActive(true);
    Ref<GameObject> ref = &loose;
    Run(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(
        CountLogged(Log::Level::Info, "Object 'Loose' wasn't spawned from a pool. Destroying it instead."),
        1);
}

}  // namespace
