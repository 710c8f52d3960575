// "effects": every effect template in a row, replayed every second and a half with a sound, for eyes,
// ears and screenshots
// (outbreak --scene effects).
#include <string>
#include <vector>

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/MeshRenderer.h"

namespace {

const char* const kEffects[] = {"FX/Birth_fx",   "FX/FX_getCoin", "FX/Corpse_dead",
                                "FX/Corpse_hit", "FX/people_hit", "FX/Police_fire"};

// Plays the whole row again each round: one sound, then the six effects at once. The sound needs
// an AudioSource on the same object; without one the effects still appear.
class EffectsReplay : public Behaviour {
public:
    float every = 1.5f;
    void Update() override {
        if (Time::time() < next_) return;
        // Counted from the current time, not from the missed due time, so a long frame delays the
        // next round and no rounds pile up.
        next_ = Time::time() + every;
        if (auto* sound = GetComponent<AudioSource>()) {
            // The sounds change by round and are not matched to an effect: rounds 0 to 3 play
            // coin, bite, shot and hit, and round 4 is back at coin (4 % 4 = 0).
            sound->SetClipPath(kSounds[round_++ % std::size(kSounds)]);
            sound->Play();
        }
        // Six effects two units apart stand at -5, -3, -1, 1, 3 and 5, centred on the camera's x
        // of 0.
        float x = -5;
        for (const char* path : kEffects) {
            if (GameObject* fx = Resources::Load<GameObject>(path))
                // The muzzle flash faces the camera's right, as a police officer's shot would pass by.
                Instantiate(*fx, Vector3(x, 0, 0),
                            std::string(path) == "FX/Police_fire" ? Quaternion::Euler(0, 90, 0)
                                                                  : Quaternion::identity());
            // Moves on even when a template did not load, so the others keep their places.
            x += 2;
        }
    }

private:
    static constexpr const char* kSounds[] = {"sounds/coin", "sounds/bite", "sounds/shot", "sounds/hit"};
    // Zero makes the first round due at the first Update.
    double next_ = 0;
    size_t round_ = 0;
};

const bool kRegistered = [] {
    SceneManager::Register("effects", [] {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 2.6f, -7.5f});
        cam.transform().LookAt(Vector3(0, 0.9f, 0));
        cam.AddComponent<Camera>().fieldOfView = 50;
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, -35, 0});
        sun.AddComponent<Light>();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetLocalScale({3, 1, 2});
        auto& r = ground.AddComponent<MeshRenderer>();
        r.SetPrimitive(PrimitiveType::Plane);
        r.sharedMaterial = Material::Create(Color(0.45f, 0.5f, 0.55f, 1));
        GameObject& replay = GameObject::Create("Replay");
        replay.AddComponent<AudioSource>().playOnAwake = false;
        replay.AddComponent<EffectsReplay>();
    });
    return true;
}();

}  // namespace
