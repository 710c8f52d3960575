#include "Platform/Render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(Camera);

namespace {
// Enabled cameras, in the order they were enabled: asking for the main camera, which the renderer
// and the game do several times a frame, looks through these rather than every object of the scene.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras()) {
        const GameObject& g = c->gameObject();
        if (g.destroyPending() || c->destroyPending() || !g.CompareTag("MainCamera")) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() { std::erase(Cameras(), this); }

float Camera::aspect() const { return float(Screen::width()) / float(std::max(1, Screen::height())); }

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    glm::mat4 m = glm::mat4_cast(t.rotation().glm());
    m[3] = glm::vec4(t.position().glm(), 1.0f);
    // The game's frame is left-handed (+z forward); GL's view looks down −z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(m);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    float nx = 2.0f * screenPoint.x / float(Screen::width()) - 1.0f;
    float ny = 2.0f * screenPoint.y / float(Screen::height()) - 1.0f;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
    Vector3 dir = transform().TransformDirection(local).normalized();
    Vector3 origin =
        transform().position() + dir * (nearClipPlane / Vector3::Dot(dir, transform().forward()));
    return {origin, dir};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world.glm(), 1.0f);
    float depthAlong = Vector3::Dot(world - transform().position(), transform().forward());
    if (std::fabs(clip.w) < 1e-6f) return {0, 0, depthAlong};
    return {(clip.x / clip.w * 0.5f + 0.5f) * float(Screen::width()),
            (clip.y / clip.w * 0.5f + 0.5f) * float(Screen::height()), depthAlong};
}
