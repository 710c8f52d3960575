/*
 * Checks when two Delegates count as the same and what a call does before and after its target is
 * destroyed. Small components supply inherited, overridden and own methods, and their counters
 * show which body ran. Both tests need a live TestWorld, since the targets are components of game
 * objects.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "Platform/Core/TestWorld.h"
#include "Scripts/Common/Delegate.h"

namespace {

class Base : public Behaviour {
public:
    int calls = 0;
    void Ping() { ++calls; }
    // Base adds 10 and the override 100, so the sum tells which one was called.
    virtual void Virtual() { calls += 10; }
};
class Derived : public Base {
public:
    void Virtual() override { calls += 100; }
    void Pong() { ++calls; }
};

int g_free = 0;
void FreePing() { ++g_free; }
void FreePong() { --g_free; }

TEST(Delegate, IdentityIsTargetAndMethod) {
    TestWorld world;
    Derived& a = GameObject::Create("a").AddComponent<Derived>();
    Derived& b = GameObject::Create("b").AddComponent<Derived>();
    using D = Delegate<>;
    struct Case {
        const char* label;
        D x, y;
        bool equal;
    };
    const Case cases[] = {
        {"same method, same object, made twice", D(&a, &Derived::Ping), D(&a, &Derived::Ping), true},
        {"by pointer and by handle", D(&a, &Derived::Ping), D(Ref<Derived>(&a), &Derived::Ping), true},
        {"same method, other object", D(&a, &Derived::Ping), D(&b, &Derived::Ping), false},
        {"other method, same object", D(&a, &Derived::Ping), D(&a, &Derived::Pong), false},
        {"an override named either way", D(&a, &Base::Virtual), D(&a, &Derived::Virtual), true},
        {"plain functions", D(&FreePing), D(&FreePing), true},
        {"different plain functions", D(&FreePing), D(&FreePong), false},
        {"none and none", D(), D(nullptr), true},
        {"none and a method", D(), D(&a, &Derived::Ping), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.x == c.y, c.equal) << c.label;
        if (c.equal) {
            // Equal delegates must hash alike or a hash set could keep both. Unequal ones may
            // collide, so their hashes are not compared.
            EXPECT_EQ(c.x.hash(), c.y.hash()) << c.label;
        }
    }
    std::unordered_set<D> set{D(&a, &Derived::Ping), D(&a, &Derived::Ping), D(&b, &Derived::Ping)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Delegate, CallsItsTargetWhileItLives) {
    TestWorld world;
    Derived& a = GameObject::Create("a").AddComponent<Derived>();
    Delegate<> ping(&a, &Derived::Ping), virt(&a, &Base::Virtual);
    ping();
    virt();  // dispatches to the override
    // 1 from Ping and 100 from the override; the base body would have given 11.
    EXPECT_EQ(a.calls, 101);
    const Delegate<> plain(&FreePing);
    plain();
    EXPECT_EQ(g_free, 1);

    // Copied before the destruction, after which the reference a must not be used.
    const Handle old = a.handle();
    Destroy(a.gameObject());
    world.Step();
    EXPECT_FALSE(ping);
    // A dead target is not the same as none: ping tests false but is not empty, and calling it
    // throws MissingReference, while an empty delegate throws bad_function_call.
    EXPECT_FALSE(ping.empty());
    EXPECT_THROW(ping(), MissingReference);
    EXPECT_THROW(Delegate<>()(), std::bad_function_call);

    // A new object in the reused slot is someone else.
    Derived& c = GameObject::Create("c").AddComponent<Derived>();
    // Reuse of the slot is not certain, so the comparison is made only when the index matches;
    // then the index alone cannot tell the two apart.
    if (c.handle().index == old.index) {
        EXPECT_NE(Delegate<>(&c, &Derived::Ping), ping);
    }
}

}  // namespace
