#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Physics.h"

namespace {

// Whether a collider may still be heard about: enabled, on an active object, not waiting for destruction.
bool Alive(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        if (t->gameObject().destroyPending()) return false;
    return c.enabled() && c.gameObject().activeInHierarchy() && !c.destroyPending();
}

int g_calls = 0;
int g_violations = 0;

// Each callback does one of the things game code does to the objects it meets, in a fixed rotation.
class Meddler : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override {
        if (!Alive(other)) ++g_violations;
        Act(other);
    }
    // A collider that leaves by being switched off is handed to its partners' exits as it goes.
    void OnTriggerExit(Collider& other) override { Act(other); }
    void OnCollisionStay(Collision& c) override {
        if (!Alive(*c.collider)) ++g_violations;
        Act(*c.collider);
    }

private:
    void Act(Collider& other) {
        // The receiver hears for its own colliders and, holding a rigid body, for those of its children.
        bool anyAlive = false;
        for (Collider* c : gameObject().GetComponentsInChildren<Collider>()) anyAlive = anyAlive || Alive(*c);
        if (!anyAlive) ++g_violations;
        Collider* mine = gameObject().GetComponent<Collider>();
        const int action = g_calls++ % 24;
        switch (action) {
            case 0:
                other.SetEnabled(false);
                break;
            case 1:
                Destroy(other.gameObject());
                break;
            case 2:
                other.gameObject().SetActive(false);
                break;
            case 3:
                other.gameObject().SetTag("Hit");
                break;
            case 4:
                if (mine) mine->isTrigger = !mine->isTrigger;
                break;
            case 5:
                if (auto* box = dynamic_cast<BoxCollider*>(&other)) box->size = box->size * 1.1f;
                break;
            case 6:
                if (auto* rb = other.attachedRigidbody()) rb->SetEnabled(false);
                break;
            case 7:
                Physics::Raycast(Ray(transform().position() + Vector3(0, 3, 0), {0, -1, 0}));
                break;
            case 8: {
                GameObject& spawn = At("Spawn", transform().position());
                AddBox(spawn, {0.5f, 0.5f, 0.5f});
                AddBody(spawn, false).SetVelocity({0, 2, 0});
                spawn.AddComponent<Meddler>();
                break;
            }
            case 9:
                other.transform().SetParent(&transform(), true);
                break;
            case 10:
                Destroy(*this);
                break;
            default:
                other.gameObject().SetTag(action % 2 ? "Untagged" : "Seen");
                break;
        }
    }
};

// Switches back on what the callbacks switched off, so that the scene stays busy.
void Revive(const std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& ref : objects) {
        GameObject* g = ref.get();
        if (!g || g->destroyPending()) continue;
        if (!g->activeSelf()) g->SetActive(true);
        for (Collider* c : g->GetComponents<Collider>())
            if (!c->enabled()) c->SetEnabled(true);
        for (Rigidbody* rb : g->GetComponents<Rigidbody>())
            if (!rb->enabled()) rb->SetEnabled(true);
    }
}

// Movers sweep back and forth through triggers and over boxes on the ground while every callback meddles;
// the rules hold throughout: no callback about a collider that was switched off, deactivated or
// destroyed, and nothing breaks.
TEST(PhysicsCallbacks, MeddlingCallbacksNeverHearOfWhatTheyRemoved) {
    g_calls = g_violations = 0;
    PhysicsTestWorld world;
    StaticBox("Ground", {0, -0.5f, 0}, {60, 1, 60});
    std::vector<Ref<GameObject>> cast;  // weak: callbacks destroy some of them
    for (int i = 0; i < 12; ++i) {
        GameObject& t = StaticBox("Zone" + std::to_string(i), {float(i % 4) * 4 - 6, 1, float(i / 4) * 4 - 4},
                                  {3, 2, 3}, true);
        t.AddComponent<Meddler>();
        cast.emplace_back(&t);
    }
    for (int i = 0; i < 12; ++i) {
        GameObject& b = At("Crate" + std::to_string(i), {float(i % 4) * 4 - 5, 0.5f, float(i / 4) * 4 - 3});
        AddBox(b, {1, 1, 1});
        AddBody(b, false);
        b.AddComponent<Meddler>();
        cast.emplace_back(&b);
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& m = At("Mover" + std::to_string(i), {-12, 0.6f, float(i % 10) - 5});
        AddBox(m, {1, 1, 1}, i % 2 == 0);
        Rigidbody& rb = AddBody(m, true);
        m.AddComponent<Meddler>();
        const float speed = 0.1f + 0.02f * float(i);
        AddScript(m).fixed = [&rb, speed] {
            float x = std::sin(Time::time() * speed * 5) * 12;
            rb.MovePosition({x, rb.position().y, rb.position().z});
        };
        cast.emplace_back(&m);
    }
    AddScript(GameObject::Create("Director")).update = [&cast] {
        if (Time::frameCount() % 10 == 0) Revive(cast);
    };
    world.Step(300);
    EXPECT_GT(g_calls, 100) << "the scene kept its callbacks busy";
    EXPECT_EQ(g_violations, 0);
}

}  // namespace
