#include "Scripts/Game/Common/GameCamera.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

REGISTER_COMPONENT(GameCamera);

void GameCamera::Awake() {
    Inst = this;
    _initPos = transform().position();
    if (Target) SetTarget(Target);
}

void GameCamera::SetTarget(Ref<Transform> target) {
    Target = target;
    if (!target) {
        Log::Error("Target");
        return;
    }
    const Vector3 t = target->position();
    _posTempX = _initPos.x - t.x;
    _posTempY = _initPos.y - t.y;
    _posTempZ = _initPos.z - t.z;
}

// After every behaviour has moved its object this frame, so the camera never trails a frame behind.
void GameCamera::LateUpdate() {
    if (!Target) return;
    const Vector3 desired = Target->position() + Vector3(_posTempX, _posTempY, _posTempZ);
    if (SmoothTime <= 0) {
        transform().SetPosition(desired);
        return;
    }
    // One critically damped step whose velocity starts at zero every frame.
    const float s = std::max(SmoothTime, 0.0001f);
    const float omega = 2 / s;
    const float x = omega * Time::deltaTime();
    const float k = (1 + x) / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    transform().SetPosition(desired + (transform().position() - desired) * k);
}
