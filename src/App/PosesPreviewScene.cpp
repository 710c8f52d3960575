// "poses": one character per pose and motion of the animator, for eyes and screenshots
// (outbreak --scene poses). Left to right: idle, run, attack, hit, fire, afraid 1, 2, 3.
#include <functional>
#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/SkinnedMeshRenderer.h"

namespace {

// Fires its character's trigger again and again.
class Repeat : public Behaviour {
public:
    std::string trigger;
    float every = 1.0f;
    void Update() override {
        if (Time::time() < next_) return;
        next_ = Time::time() + every;
        // Looks on its own object, so Repeat has to be added to the object that holds the
        // Animator.
        if (auto* a = GetComponent<Animator>()) a->SetTrigger(trigger);
    }

private:
    // The first trigger waits until the clock reads 0.3; after that the gap is every.
    float next_ = 0.3f;
};

// Builds one person from primitives: Person, then Characters, then Body, with the five bones as
// Body's children. The Animator goes on Characters, and the returned reference leads there, which
// the setups below rely on when they call gameObject(). Each call makes its own materials, so a
// shirt colour touches one person only.
Animator& Character(float x, Color shirt) {
    GameObject& root = GameObject::Create("Person");
    root.transform().SetPosition({x, 0, 0});
    root.transform().SetEulerAngles({0, 250, 0});
    GameObject& chars = GameObject::Create("Characters", &root.transform());
    GameObject& body = GameObject::Create("Body", &chars.transform());
    body.transform().SetLocalPosition({0, 0.95f, 0});
    auto bone = [&](const char* n, Vector3 p) -> Transform& {
        GameObject& g = GameObject::Create(n, &body.transform());
        // Bone positions are relative to Body, which is itself 0.95 above the root: the head ends
        // up at 1.55, the arms at 1.45 and the legs at 0.95.
        g.transform().SetLocalPosition(p);
        return g.transform();
    };
    Transform& head = bone("Head", {0, 0.6f, 0});
    Transform& armL = bone("ArmL", {-0.37f, 0.5f, 0});
    Transform& armR = bone("ArmR", {0.37f, 0.5f, 0});
    Transform& legL = bone("LegL", {-0.15f, 0.0f, 0});
    Transform& legR = bone("LegR", {0.15f, 0.0f, 0});
    auto& skin = body.AddComponent<SkinnedMeshRenderer>();
    auto top = Material::Create(shirt), face = Material::Create(Color(0.98f, 0.8f, 0.66f, 1)),
         pants = Material::Create(Color(0.25f, 0.3f, 0.5f, 1));
    skin.sharedMaterial = top;
    skin.AddPart(body.transform(), PrimitiveType::Box, top, {0.58f, 0.62f, 0.34f}, {0, 0.26f, 0});
    skin.AddPart(head, PrimitiveType::Sphere, face, {0.52f, 0.52f, 0.5f}, {0, 0.2f, 0});
    skin.AddPart(armL, PrimitiveType::Capsule, top, {0.17f, 0.27f, 0.17f}, {0, -0.24f, 0});
    skin.AddPart(armR, PrimitiveType::Capsule, top, {0.17f, 0.27f, 0.17f}, {0, -0.24f, 0});
    skin.AddPart(legL, PrimitiveType::Capsule, pants, {0.21f, 0.46f, 0.21f}, {0, -0.46f, 0});
    skin.AddPart(legR, PrimitiveType::Capsule, pants, {0.21f, 0.46f, 0.21f}, {0, -0.46f, 0});
    return chars.AddComponent<Animator>();
}

const bool kRegistered = [] {
    SceneManager::Register("poses", [] {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 2.2f, -8.5f});
        cam.transform().LookAt(Vector3(0, 0.9f, 0));
        cam.AddComponent<Camera>().fieldOfView = 50;
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, -35, 0});
        sun.AddComponent<Light>();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetLocalScale({3, 1, 2});
        auto& r = ground.AddComponent<MeshRenderer>();
        r.SetPrimitive(PrimitiveType::Plane);
        r.sharedMaterial = Material::Create(Color(0.47f, 0.74f, 0.38f, 1));

        // One entry per person, run once when that person is built. The bool and integer setups
        // set their value a single time; the three trigger setups leave that to Repeat. A ninth
        // entry would need a new start for x and a new divisor for the shirt colour.
        const std::function<void(Animator&)> setups[] = {
            [](Animator&) {},
            [](Animator& a) { a.SetBool("run", true); },
            [](Animator& a) { a.gameObject().AddComponent<Repeat>().trigger = "atk"; },
            [](Animator& a) { a.gameObject().AddComponent<Repeat>().trigger = "hit"; },
            [](Animator& a) { a.gameObject().AddComponent<Repeat>().trigger = "fire"; },
            [](Animator& a) { a.SetInteger("afraid", 1); },
            [](Animator& a) { a.SetInteger("afraid", 2); },
            [](Animator& a) { a.SetInteger("afraid", 3); },
        };
        // Eight people 1.6 apart run from 5.6 down to 5.6 - 7 * 1.6 = -5.6, so the row is centred
        // on the camera.
        float x = 5.6f;
        int i = 0;
        for (const auto& setup : setups) {
            // Seven steps lead from the first shirt to the eighth: i = 0 gives the full orange, i
            // = 7 the full blue, and i = 2 lies 2/7 of the way.
            Color shirt = Color::Lerp(Color(0.95f, 0.45f, 0.3f, 1), Color(0.3f, 0.55f, 0.9f, 1), i++ / 7.0f);
            setup(Character(x, shirt));
            x -= 1.6f;
        }
    });
    return true;
}();

}  // namespace
