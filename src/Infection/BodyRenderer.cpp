// Apart from the other lookups: the renderer's headers and the physics headers cannot meet in one
// file (each brings its own Bounds).
#include "Infection/InfectionCommon.h"
#include "Platform/Render/Renderer.h"

namespace Infection {

void ShowBody(GameObject& player, bool on) {
    if (Transform* body = player.transform().Find("Characters/Body"))
        if (auto* r = body->gameObject().GetComponent<Renderer>()) r->SetEnabled(on);
}

}  // namespace Infection
