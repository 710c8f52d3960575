#include "Platform/Render/Camera.h"

#include <cmath>

#include "Platform/Core/Screen.h"

Camera* Camera::main() {
    GameObject* g = GameObject::FindWithTag("MainCamera");
    if (!g) return nullptr;
    for (Camera* c : g->GetComponents<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Ray Camera::ScreenPointToRay(Vector3 pixel) const {
    float ndcX = 2.0f * pixel.x / float(Screen::width()) - 1.0f;
    float ndcY = 2.0f * pixel.y / float(Screen::height()) - 1.0f;
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    const Transform& t = transform();
    Vector3 dir = t.rotation() * local;
    return Ray(t.position() + dir * nearClipPlane, dir);
}
