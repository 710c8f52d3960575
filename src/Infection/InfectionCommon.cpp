#include "Infection/InfectionCommon.h"

#include <fmt/format.h>

#include <cmath>

#include "Infection/gameManage.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/Resources.h"
#include "Platform/Navigation/NavigationSystem.h"
#include "Platform/Physics/Collider.h"

namespace Infection {

GameObject* Spawn(const std::string& path, Vector3 position, Quaternion rotation) {
    GameObject* original = Resources::Load<GameObject>(path);
    if (!original) {
        Log::Error(path + ": prefab null");
        return nullptr;
    }
    return &Instantiate(*original, position, rotation);
}

gameManage* DayManager() {
    GameObject* g = GameObject::FindWithTag("GameManage");
    return g ? g->GetComponent<gameManage>() : nullptr;
}

Animator* CharactersAnimator(const GameObject& obj) {
    Transform* t = obj.transform().Find("Characters");
    return t ? t->gameObject().GetComponent<Animator>() : nullptr;
}

void EnableFirstCollider(GameObject& obj, bool on) {
    if (Collider* c = obj.GetComponent<Collider>()) c->SetEnabled(on);
}

Ref<GameObject> FindClosest(std::string_view tag, Vector3 here, float reach, Ref<GameObject>& closest) {
    if (GameObject* found = GameObject::FindNearestWithTag(tag, here, reach)) closest = found;
    return closest;
}

void TuneCrowd() {
    NavigationSystem* nav = NavigationSystem::Current();
    if (!nav) return;
    NavigationSystem::CrowdTuning tuning;
    tuning.restingAgentsSleep = true;
    // More than 10 from the player's zombie (the edges of the view and beyond) people choose their way
    // 15 times a second instead of 60, and those hemmed in by a crowd half as often again; all of them
    // still move every frame.
    tuning.farFromFocus = 10;
    tuning.farSteerInterval = 4;
    tuning.pressedSteerInterval = 2;
    nav->SetTuning(tuning);
    if (GameObject* player = GameObject::FindWithTag("Player")) nav->SetFocus(player->transform());
}

std::string Number(float v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f)
        return std::to_string(static_cast<long long>(v));
    return fmt::format("{}", v);
}

}  // namespace Infection
