// Apart from the other test helpers: the renderer's headers and the physics headers cannot meet in
// one file.
#include "Platform/Core/GameObject.h"
#include "Platform/Render/MeshRenderer.h"

void AddBodyRenderer(GameObject& body) { body.AddComponent<MeshRenderer>(); }

bool BodyShown(GameObject& player) {
    Transform* body = player.transform().Find("Characters/Body");
    auto* r = body ? body->gameObject().GetComponent<Renderer>() : nullptr;
    return r && r->enabled();
}
