/*
 * Checks which physics callbacks arrive, at which step and in which order, for triggers first and
 * for solid contacts after. The trigger cases are a table: each row builds a scene, runs some
 * frames and compares the complete trace that Recorder wrote into g_trace. Movers and Director
 * scripts change the scene from FixedUpdate or Update; a frame's physics step comes before its
 * Update, so a change made in Update is met by the step of the next frame. The contact tests use
 * StayRecorder and CollisionKeeper to note when contacts were heard and what they contained.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Collision.h"

namespace {

// Shared by the recorders of a scene, so that the order between objects is visible too. It
// outlives the world, so it has to be cleared before each case.
std::vector<std::string> g_trace;

// Writes "<object> enter|exit|stay <other>@<frame>" for every callback it hears.
class Recorder : public Behaviour {
public:
    // Optional reactions of a case. They run after the callback has been noted, so the trace shows
    // the callback even if the reaction destroys or disables something.
    std::function<void(Collider&)> onEnter, onExit;
    void Note(const char* what, const std::string& other) {
        g_trace.push_back(name() + " " + what + " " + other + "@" + std::to_string(Time::frameCount()));
    }
    // The other's name is read before the reaction runs, as the reaction may destroy it.
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other.name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        Note("exit", other.name());
        if (onExit) onExit(other);
    }
    // No row expects a stay, so an unwanted solid contact would show up as an extra line and fail
    // the comparison.
    void OnCollisionStay(Collision& c) override { Note("stay", c.gameObject().name); }
};

// Returns the recorder so that a case can set reactions on it or disable it.
Recorder& Listen(GameObject& g) { return g.AddComponent<Recorder>(); }

// A kinematic box that moves by requested moves, one per physics step.
GameObject& Mover(const std::string& name, Vector3 from, Vector3 step, int steps) {
    GameObject& g = At(name, from);
    AddBox(g, {1, 1, 1});
    Rigidbody& rb = AddBody(g, true);
    // The counter has to outlive this function, and copies of the std::function must share it,
    // hence the shared pointer captured by value.
    auto count = std::make_shared<int>(0);
    AddScript(g).fixed = [&rb, step, steps, count] {
        // The target is built from the position reached so far, so the moves add up. With 0 steps
        // nothing is requested and the box simply stands, which many rows use.
        if ((*count)++ < steps) rb.MovePosition(rb.position() + step);
    };
    return g;
}

// A kinematic box that stands until frame `from`, then moves by `step` every physics step.
GameObject& LateMover(const std::string& name, Vector3 at, Vector3 step, int from) {
    GameObject& g = At(name, at);
    AddBox(g, {1, 1, 1});
    Rigidbody& rb = AddBody(g, true);
    AddScript(g).fixed = [&rb, step, from] {
        // From the given frame on there is no end to the moves; a start frame beyond the length of
        // the run makes a box that stands still.
        if (Time::frameCount() >= from) rb.MovePosition(rb.position() + step);
    };
    return g;
}

struct TraceCase {
    const char* label;
    // A function rather than ready objects, because the objects can only be made once the test's
    // world exists.
    std::function<void()> build;
    int frames;
    // The complete trace in order: a missing, extra or swapped line fails the case.
    std::vector<std::string> expected;
};

void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.label; }

class TriggerTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(TriggerTrace, CallbacksArriveOnceEachInStepOrder) {
    // Removes what an earlier case left, including anything heard while its world was torn down.
    g_trace.clear();
    PhysicsTestWorld world;
    GetParam().build();
    world.Step(GetParam().frames);
    // Compared while the world is still alive, so callbacks from its teardown cannot mix in.
    EXPECT_EQ(g_trace, GetParam().expected) << GetParam().label;
}

// Unless a row says otherwise, the trigger spans -1 to 1 and the visitor 0.5 to each side of its
// centre. Within one step the pairs come in the order their colliders were enabled, and in each
// pair the trigger, made first, hears before the visitor.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerTrace,
    testing::Values(
        // Half-unit steps from x -3.2: the unit box first overlaps the 2-wide trigger at x -1.2 (step 4) and
        // leaves it at x 1.8 (step 10).
        TraceCase{"a kinematic box moved through a trigger",
                  [] {
                      // One step earlier the answers still differ: after step 3 the box is at -1.7
                      // with its front at -1.2, short of the face at -1, and after step 9 it is at
                      // 1.3 with its back at 0.8, still inside.
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      Listen(Mover("K", {-3.2f, 0, 0}, {0.5f, 0, 0}, 20));
                  },
                  14,
                  {"T enter K@4", "K enter T@4", "T exit K@10", "K exit T@10"}},
        TraceCase{"one step into two overlapping triggers and out of both",
                  [] {
                      Listen(StaticBox("T1", {0, 0, 0}, {2, 2, 2}, true));
                      // The two triggers overlap each other the whole time, yet no line pairs
                      // them, as neither moves.
                      Listen(StaticBox("T2", {0.5f, 0, 0}, {2, 2, 2}, true));
                      // The first step lands at 0.25, inside both triggers, and the second at 5.5,
                      // outside both.
                      Listen(Mover("K", {-5, 0, 0}, {5.25f, 0, 0}, 2));
                  },
                  4,
                  {"T1 enter K@1", "K enter T1@1", "T2 enter K@1", "K enter T2@1", "T1 exit K@2",
                   "K exit T1@2", "T2 exit K@2", "K exit T2@2"}},
        TraceCase{"a trigger destroyed while overlapped: the survivor hears the exit",
                  [] {
                      GameObject& t = StaticBox("T", {0, 0, 0}, {2, 2, 2}, true);
                      Listen(t);
                      Listen(Mover("K", {0, 0, 0}, {0, 0, 0}, 0));
                      AddScript(GameObject::Create("Director")).update = [&t] {
                          // The destruction comes from Update in frame 2, after that frame's step,
                          // and the exit still carries frame 2: it does not wait for another step.
                          // The destroyed trigger itself hears nothing.
                          if (Time::frameCount() == 2) Destroy(t);
                      };
                  },
                  4,
                  {"T enter K@1", "K enter T@1", "K exit T@2"}},
        TraceCase{"a collider disabled and re-enabled inside a trigger",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& k = Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                      Listen(k);
                      AddScript(GameObject::Create("Director")).update = [&k] {
                          // As with destruction, the exit is heard in the same frame, and only by
                          // the side that stays; the recorder on K is silent although K itself
                          // lives on.
                          if (Time::frameCount() == 2) k.GetComponent<BoxCollider>()->SetEnabled(false);
                          // Comes after step 4, so step 5 is the first to find the pair again and
                          // reports it as a new enter to both.
                          if (Time::frameCount() == 4) k.GetComponent<BoxCollider>()->SetEnabled(true);
                      };
                  },
                  6,
                  {"T enter K@1", "K enter T@1", "T exit K@2", "T enter K@5", "K enter T@5"}},
        TraceCase{"a deactivated object leaves without a word; the trigger hears the exit",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& k = Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                      Listen(k);
                      AddScript(GameObject::Create("Director")).update = [&k] {
                          // Deactivating the whole object gives the same trace as destroying the
                          // other side: one exit, to the one that remains.
                          if (Time::frameCount() == 2) k.SetActive(false);
                      };
                  },
                  4,
                  {"T enter K@1", "K enter T@1", "T exit K@2"}},
        TraceCase{"a callback that destroys the visitor cuts every later callback of it",
                  [] {
                      Recorder& t1 = Listen(StaticBox("T1", {0, 0, 0}, {2, 2, 2}, true));
                      Listen(StaticBox("T2", {0.5f, 0, 0}, {2, 2, 2}, true));
                      // At 0.25 the box is inside both triggers from the first step, so four
                      // enters are due in that step.
                      Listen(Mover("K", {0.25f, 0, 0}, {0, 0, 0}, 0));
                      // T1 is told first and destroys K. The three enters still waiting, K about
                      // T1 and both of the T2 pair, are dropped; T1 has heard an enter and so gets
                      // its exit in the same frame. T2 was never told of K and hears neither.
                      t1.onEnter = [](Collider& other) { Destroy(other.gameObject()); };
                  },
                  3,
                  {"T1 enter K@1", "T1 exit K@1"}},
        TraceCase{"a callback that disables the visitor's collider cuts every later callback of it",
                  [] {
                      Recorder& t1 = Listen(StaticBox("T1", {0, 0, 0}, {2, 2, 2}, true));
                      Listen(StaticBox("T2", {0.5f, 0, 0}, {2, 2, 2}, true));
                      Listen(Mover("K", {0.25f, 0, 0}, {0, 0, 0}, 0));
                      // The visitor stays alive here with only its collider off, and the trace
                      // must be the same as for its destruction.
                      t1.onEnter = [](Collider& other) { other.SetEnabled(false); };
                  },
                  3,
                  {"T1 enter K@1", "T1 exit K@1"}},
        TraceCase{"a trigger that switches itself off on entry: the visitor, not yet told, hears no exit",
                  [] {
                      Recorder& t1 = Listen(StaticBox("T1", {0, 0, 0}, {2, 2, 2}, true));
                      Listen(StaticBox("T2", {0.5f, 0, 0}, {2, 2, 2}, true));
                      Listen(Mover("K", {0.25f, 0, 0}, {0, 0, 0}, 0));
                      // T1 is gone before K was told about it, so K hears neither enter nor exit
                      // for it. The T2 pair does not involve T1 and is delivered in full.
                      t1.onEnter = [&t1](Collider&) { t1.gameObject().SetActive(false); };
                  },
                  3,
                  {"T1 enter K@1", "T2 enter K@1", "K enter T2@1"}},
        TraceCase{"a disabled behaviour still hears, as it may want to enable itself",
                  [] {
                      // Listen returns the recorder, so this disables the behaviour and leaves the
                      // trigger's collider on.
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true)).SetEnabled(false);
                      // Carries no recorder, so the trace can only hold the trigger's side.
                      Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                  },
                  2,
                  {"T enter K@1"}},
        TraceCase{"a listener added during an overlap hears the enter at the next step",
                  [] {
                      StaticBox("T", {0, 0, 0}, {2, 2, 2}, true);
                      GameObject& k = Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                      AddScript(GameObject::Create("Director")).update = [&k] {
                          // Added after step 2 has run, so step 3 is the first that can tell it.
                          // The overlap itself began in step 1; the enter is owed to each
                          // listener, not just once to the pair.
                          if (Time::frameCount() == 2) Listen(k);
                      };
                  },
                  4,
                  {"K enter T@3"}},
        // 10 m/s, 0.2 a step, from x 0.05: the ball's front passes the wall's face at x 1.5 in step 7.
        TraceCase{"a dynamic body carrying only a trigger flies into a wall",
                  [] {
                      // A solid wall without a body or trigger flag. It hears the enter as well,
                      // because one trigger in the pair is enough for both sides.
                      Listen(StaticBox("Wall", {2, 0, 0}, {1, 4, 4}));
                      GameObject& ball = At("Ball", {0.05f, 0, 0});
                      ball.AddComponent<SphereCollider>().radius = 0.1f;
                      // Being a trigger, the ball does not bounce off, so its speed stays constant
                      // and the step can be worked out: the front is at 1.35 after step 6 and at
                      // 1.55 after step 7.
                      ball.GetComponent<SphereCollider>()->isTrigger = true;
                      AddBody(ball, false, false).SetVelocity({10, 0, 0});
                      Listen(ball);
                  },
                  7,
                  {"Wall enter Ball@7", "Ball enter Wall@7"}},
        // The exit comes while the visitor's cart is being destroyed: the visitor cannot be taken out of it
        // then (it would be freed with the cart under its new parent); the attempt is refused.
        TraceCase{"an exit heard during the visitor's destruction cannot adopt it",
                  [] {
                      Recorder& t = Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& cart = At("Cart", {0, 0, 0});
                      AddBody(cart, true);
                      // K has a collider but no body; it belongs to the cart's body and is
                      // destroyed together with the cart.
                      GameObject& k = GameObject::Create("K", &cart.transform());
                      AddBox(k, {1, 1, 1});
                      // Tries to take the visitor over as a child of the trigger while the visitor
                      // is being destroyed.
                      t.onExit = [&t](Collider& other) { other.transform().SetParent(&t.transform(), true); };
                      AddScript(GameObject::Create("Director")).update = [&cart, &t] {
                          if (Time::frameCount() == 2) Destroy(cart);
                          // One frame later the trigger is moved, which reaches for its children.
                          // Had the adoption gone through, K would be among them although already
                          // freed.
                          if (Time::frameCount() == 3)
                              t.transform().SetPosition({0, 0.1f, 0});  // walks its children
                      };
                  },
                  4,
                  {"T enter K@1", "T exit K@2"}},
        TraceCase{"a controller walking into a trigger",
                  [] {
                      Listen(StaticBox("T", {2, 1, 0}, {1, 2, 1}, true));
                      GameObject& p = At("P", {0, 1, 0});
                      auto& cc = p.AddComponent<CharacterController>();
                      cc.stepOffset = 0;
                      Listen(p);
                      // Moves happen in Update, after the frame's step. Step 5 is therefore the
                      // first to see four moves, with the controller at x 1.0 in front of the
                      // trigger's face at 1.5.
                      AddScript(p).update = [&cc] { cc.Move({0.25f, 0, 0}); };
                  },
                  6,
                  {"T enter P@5", "P enter T@5"}},
        // Standing, the pair is known from step to step without a new test; from frame 6 the box walks
        // off 0.6 a step and is clear of the trigger's face at x 1 at x 1.8 (frame 8).
        TraceCase{"a mover that stands in a trigger for a while, then walks off",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      // The box is at 0.6 in frame 6 and at 1.2 in frame 7, where its back at 0.7
                      // is still inside.
                      Listen(LateMover("K", {0, 0, 0}, {0.6f, 0, 0}, 6));
                  },
                  10,
                  {"T enter K@1", "K enter T@1", "T exit K@8", "K exit T@8"}},
        TraceCase{"a mover that stands in a trigger, then is sent far away in one step",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& k = Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                      Listen(k);
                      // A second script on the same object. The mover's own script makes no
                      // requests with 0 steps, so the two do not compete.
                      AddScript(k).fixed = [&k] {
                          // Requested in FixedUpdate, so the move is carried out by the step of
                          // that same frame, and the exit has to be noticed in it however far the
                          // box goes.
                          if (Time::frameCount() == 4) k.GetComponent<Rigidbody>()->MovePosition({100, 0, 0});
                      };
                  },
                  6,
                  {"T enter K@1", "K enter T@1", "T exit K@4", "K exit T@4"}},
        TraceCase{"a collider rebuilt inside a trigger (rescaled) stays in it",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& k = Mover("K", {0, 0, 0}, {0, 0, 0}, 0);
                      Listen(k);
                      AddScript(GameObject::Create("Director")).update = [&k] {
                          // Rescaling changes the collider's shape during the overlap. The
                          // expected trace has no exit and enter around it: the pair has to
                          // survive the change.
                          if (Time::frameCount() == 3) k.transform().SetLocalScale({1.2f, 1.2f, 1.2f});
                          // Set from Update after step 6, so the exit belongs to step 7. It also
                          // proves that the pair was still known after the rescaling.
                          if (Time::frameCount() == 6) k.transform().SetPosition({100, 0, 0});
                      };
                  },
                  9,
                  {"T enter K@1", "K enter T@1", "T exit K@7", "K exit T@7"}},
        // A is sent away, B and C walk out across the face at x 1; the exits of one step go in the
        // order the colliders were enabled, however each was found apart.
        TraceCase{"visitors leaving in one step in different ways hear their exits in enabling order",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      // The start frame 99 is never reached, so this box moves only by the extra
                      // script below.
                      GameObject& a = Listen(LateMover("A", {0, 0, 0}, {0, 0, 0}, 99)).gameObject();
                      // From 0.95 the first move leads to 1.55, which puts its back at 1.05, just
                      // past the face at 1.
                      Listen(LateMover("B", {0.95f, 0, 0}, {0.6f, 0, 0}, 4));
                      // Set 1.2 aside in z it spans 0.7 to 1.7 there: inside the trigger, but
                      // clear of B.
                      Listen(LateMover("C", {0.95f, 0, 1.2f}, {0.6f, 0, 0}, 4));
                      AddScript(a).fixed = [&a] {
                          if (Time::frameCount() == 4)
                              a.GetComponent<Rigidbody>()->MovePosition({0, 0, -100});
                      };
                  },
                  6,
                  {"T enter A@1", "A enter T@1", "T enter B@1", "B enter T@1", "T enter C@1", "C enter T@1",
                   "T exit A@4", "A exit T@4", "T exit B@4", "B exit T@4", "T exit C@4", "C exit T@4"}},
        // A solid part of a dynamic body shares the body's Bullet object: 0.2 a step from x -2.05, its
        // front reaches the trigger's face at x -1 in step 5 and its back leaves x 1 in step 16.
        TraceCase{"a dynamic body's solid ball passes through a trigger",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      GameObject& ball = At("Ball", {-2.05f, 0, 0});
                      ball.AddComponent<SphereCollider>().radius = 0.1f;
                      // Gravity is off and the ball passes a trigger, which does not slow it, so
                      // it keeps its 0.2 a step.
                      AddBody(ball, false, false).SetVelocity({10, 0, 0});
                      Listen(ball);
                  },
                  18,
                  {"T enter Ball@5", "Ball enter T@5", "T exit Ball@16", "Ball exit T@16"}},
        TraceCase{"nothing that moves, nothing reported",
                  [] {
                      Listen(StaticBox("T", {0, 0, 0}, {2, 2, 2}, true));
                      // Overlaps the trigger from the start, but neither object has a body, and
                      // such a pair is not reported.
                      Listen(StaticBox("S", {0, 0, 0}, {1, 1, 1}));
                  },
                  3,
                  {}}),
    ByLabel());

// Steps at which each side heard OnCollisionStay.
struct StayFrames {
    std::vector<int> dynamicSide, kinematicSide;
};

class StayRecorder : public Behaviour {
public:
    // Borrowed from the test: it has to be set before the first contact and stay alive for as long
    // as contacts can be reported.
    std::vector<int>* frames = nullptr;
    std::function<void()> onStay;
    void OnCollisionStay(Collision&) override {
        // The frame is noted before the reaction runs, so the step in which a reaction cuts the
        // contact still counts for this side.
        frames->push_back(Time::frameCount());
        if (onStay) onStay();
    }
};

TEST(PhysicsContacts, PressingReportsEveryStepAndNothingAfterParting) {
    PhysicsTestWorld world;
    StayFrames seen;
    // A kinematic box pushes a free-floating dynamic box for 20 steps, then backs off.
    GameObject& d = At("D", {0.1f, 0, 0});
    AddBox(d, {1, 1, 1});
    AddBody(d, false, false);
    d.AddComponent<StayRecorder>().frames = &seen.dynamicSide;
    // The faces start 0.1 apart, at -0.5 and -0.4. Closing 0.05 a step they meet at about step 2,
    // which is why the first contact is expected by step 3.
    GameObject& k = At("K", {-1, 0, 0});
    AddBox(k, {1, 1, 1});
    Rigidbody& rb = AddBody(k, true);
    k.AddComponent<StayRecorder>().frames = &seen.kinematicSide;
    AddScript(k).fixed = [&rb] {
        // The retreat is ten times faster than the push, so the boxes part in the first step after
        // frame 20.
        float dx = Time::frameCount() <= 20 ? 0.05f : -0.5f;
        rb.MovePosition(rb.position() + Vector3(dx, 0, 0));
    };
    world.Step(30);

    ASSERT_FALSE(seen.dynamicSide.empty());
    EXPECT_EQ(seen.dynamicSide, seen.kinematicSide);
    const int first = seen.dynamicSide.front();
    EXPECT_LE(first, 3);
    // The list without gaps from the first contact to frame 20. Comparing with it catches a missed
    // step, a double report and a late one alike.
    std::vector<int> everyStep;
    for (int f = first; f <= 20; ++f) everyStep.push_back(f);
    EXPECT_EQ(seen.dynamicSide, everyStep);
    EXPECT_GT(d.transform().position().x, 0.5f) << "the dynamic box was pushed along";
}

TEST(PhysicsContacts, ACallbackThatDisablesTheOtherColliderCutsItsCallbacks) {
    // A dynamic box resting on a kinematic slab; at step 5 the box's callback (which runs first: the box
    // was made first) switches the slab's collider off. The slab hears nothing from that step on, the box
    // nothing after it, and the box falls.
    PhysicsTestWorld world;
    StayFrames seen;
    GameObject& box = At("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    AddBody(box, false);
    // The reference is kept so that the reaction can be set further down, once the slab exists.
    auto& onBox = box.AddComponent<StayRecorder>();
    onBox.frames = &seen.dynamicSide;
    GameObject& slab = At("Slab", {0, -0.5f, 0});
    AddBox(slab, {10, 1, 10});
    AddBody(slab, true);
    slab.AddComponent<StayRecorder>().frames = &seen.kinematicSide;
    onBox.onStay = [&slab] {
        if (Time::frameCount() == 5) slab.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    world.Step(10);
    // Both lists must have entries, as calling back() on an empty vector is undefined.
    ASSERT_FALSE(seen.dynamicSide.empty());
    ASSERT_FALSE(seen.kinematicSide.empty());
    EXPECT_EQ(seen.dynamicSide.back(), 5);
    // In step 5 the box heard first and switched the slab off, so the slab's half of that same
    // contact was dropped.
    EXPECT_EQ(seen.kinematicSide.back(), 4);
    // Steps 6 to 10 are free fall: 9.81 · 0.02² · (1 + 2 + 3 + 4 + 5) is about 0.059, which leaves
    // the box near 0.441. One step fewer would not get below the limit.
    EXPECT_LT(box.transform().position().y, 0.45f) << "with the slab gone, the box falls";
}

TEST(PhysicsContacts, ACollidersPairsLaterInTheStepAreDroppedWhenItIsSwitchedOff) {
    // Two boxes on one kinematic slab: the first box's callback switches the slab off, so the second
    // box's contact with it, still waiting in the same step, must be dropped, not delivered.
    PhysicsTestWorld world;
    // Only the dynamic side of each is filled, one for each box; the slab itself has no recorder.
    StayFrames first, second;
    GameObject& a = At("A", {-2, 0.5f, 0});
    AddBox(a, {1, 1, 1});
    AddBody(a, false);
    auto& onA = a.AddComponent<StayRecorder>();
    onA.frames = &first.dynamicSide;
    GameObject& b = At("B", {2, 0.5f, 0});
    AddBox(b, {1, 1, 1});
    AddBody(b, false);
    b.AddComponent<StayRecorder>().frames = &second.dynamicSide;
    GameObject& slab = At("Slab", {0, -0.5f, 0});
    AddBox(slab, {10, 1, 10});
    AddBody(slab, true);
    // Box A was made before B, so its contact is delivered first and B's is still waiting when the
    // slab goes off.
    onA.onStay = [&slab] {
        if (Time::frameCount() == 5) slab.GetComponent<BoxCollider>()->SetEnabled(false);
    };
    world.Step(8);
    ASSERT_FALSE(first.dynamicSide.empty());
    ASSERT_FALSE(second.dynamicSide.empty());
    EXPECT_EQ(first.dynamicSide.back(), 5);
    // B lost its report of step 5 although it had no part in switching the slab off.
    EXPECT_EQ(second.dynamicSide.back(), 4);
}

class CollisionKeeper : public Behaviour {
public:
    // A copy, because the test reads it after the stepping is over, long after the callback has
    // returned.
    Collision last;
    int heard = 0;
    void OnCollisionStay(Collision& c) override {
        last = c;
        ++heard;
    }
};

TEST(PhysicsContacts, EachSideLearnsTheOtherColliderAndTheContactSeenFromItself) {
    PhysicsTestWorld world;
    GameObject& ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // The listener sits on an object without a Rigidbody; the box's dynamic body is what makes the
    // pair report.
    auto& groundHears = ground.AddComponent<CollisionKeeper>();
    GameObject& box = At("Box", {0, 0.5f, 0});
    AddBox(box, {1, 1, 1});
    Rigidbody& rb = AddBody(box, false);
    auto& boxHears = box.AddComponent<CollisionKeeper>();
    world.Step(30);

    // The box starts exactly on the ground, so nearly all of the 30 steps should report; the
    // margin leaves room for settling.
    ASSERT_GT(boxHears.heard, 20);
    EXPECT_EQ(groundHears.heard, boxHears.heard) << "the ground has no body, yet it hears the box";
    EXPECT_EQ(boxHears.last.collider, ground.GetComponent<BoxCollider>());
    // The ground has a collider but no body, so the body is null here and listeners have to expect
    // that.
    EXPECT_EQ(boxHears.last.rigidbody, nullptr);
    EXPECT_EQ(groundHears.last.collider, box.GetComponent<BoxCollider>());
    EXPECT_EQ(groundHears.last.rigidbody, &rb);
    EXPECT_EQ(&groundHears.last.gameObject(), &box);
    ASSERT_FALSE(boxHears.last.contacts.empty());
    for (const ContactPoint& p : boxHears.last.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.03f);
        EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "points from the ground towards the box";
        // A resting contact may keep a small gap, so a slightly positive separation is accepted.
        EXPECT_LE(p.separation, 0.02f);
    }
    for (const ContactPoint& p : groundHears.last.contacts) EXPECT_NEAR(p.normal.y, -1, 1e-3f);
    // Resting: the ground carries the box's weight, m g dt per step, upwards on the box.
    EXPECT_NEAR(boxHears.last.impulse.y, 9.81f * 0.02f, 0.02f);
    // The same contact seen from the ground: the normal and the impulse change sign, the size
    // stays at 9.81 · 0.02 = 0.196 for the box's mass of 1.
    EXPECT_NEAR(groundHears.last.impulse.y, -9.81f * 0.02f, 0.02f);
}

TEST(PhysicsContacts, OnlyPairsWithADynamicBodyReport) {
    struct Case {
        const char* label;
        bool dynamic;
        // 0 stands for exactly none and is checked as such; any other value is a lower limit.
        int expectedAtLeast;
    };
    for (const Case& c : {Case{"dynamic box resting on the ground", true, 9},
                          Case{"kinematic box on the ground", false, 0}}) {
        // Each case gets its own world, so the box of the previous one cannot add contacts.
        PhysicsTestWorld world;
        std::vector<int> frames;
        StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
        GameObject& b = At("B", {0, 0.5f, 0});
        AddBox(b, {1, 1, 1});
        AddBody(b, !c.dynamic);
        b.AddComponent<StayRecorder>().frames = &frames;
        world.Step(10);
        // The dynamic box needs 9 reports in 10 steps, which allows one step for the contact to
        // form. The kinematic box touches the same ground in the same place, but without a dynamic
        // body in the pair nothing may be heard.
        if (c.expectedAtLeast == 0)
            EXPECT_TRUE(frames.empty()) << c.label;
        else
            EXPECT_GE(int(frames.size()), c.expectedAtLeast) << c.label;
    }
}

}  // namespace
