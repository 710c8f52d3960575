#include "Scripts/Game/Battle/People/CreatePoint.h"

#include <algorithm>

#include "Scripts/Game/Battle/People/CreatePeoples.h"

REGISTER_COMPONENT(CreatePoint);

void CreatePoint::Start() {
    if (CreatePeoples* spawner = CreatePeoples::Inst.get()) spawner->Points.emplace_back(&gameObject());
}

void CreatePoint::OnDestroy() {
    CreatePeoples* spawner = CreatePeoples::Inst.get();
    if (!spawner) return;
    auto& points = spawner->Points;
    // One entry of its own; the scene data may list the same point once more.
    auto it = std::find_if(points.begin(), points.end(),
                           [this](const Ref<GameObject>& p) { return p == &gameObject(); });
    if (it != points.end()) points.erase(it);
}
