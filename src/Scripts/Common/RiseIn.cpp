/*
 * Moves an object from below its home position up to it, quickly at first and slower towards the
 * end.
 */
#include "Scripts/Common/RiseIn.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(RiseIn);

// Read before OnEnable lowers the object, so repeated enabling does not sink it further.
void RiseIn::Awake() { home_ = transform().localPosition(); }

void RiseIn::OnEnable() {
    elapsed_ = 0;
    transform().SetLocalPosition(home_ - Vector3(0, Depth, 0));
}

void RiseIn::Update() {
    if (elapsed_ >= Time) return;
    elapsed_ += ::Time::deltaTime();
    const float t = Time > 0 ? std::min(1.0f, elapsed_ / Time) : 1.0f;
    // Halfway, t = 0.5 gives e = 0.75, so with Depth 0.6 the object is 0.15 below home.
    const float e = 1 - (1 - t) * (1 - t);
    transform().SetLocalPosition(home_ - Vector3(0, Depth * (1 - e), 0));
}
