/*
 * Clamps the camera's x and z once the frame's updates are done, and writes the position back only
 * when it changed.
 */
#include "Scripts/Game/Common/CameraBounds.h"

#include <algorithm>

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(CameraBounds);

void CameraBounds::LateUpdate() {
    Vector3 p = transform().position();
    // std::clamp needs ordered limits, so a Max below Min counts as Min.
    const Vector3 clamped(std::clamp(p.x, Min.x, std::max(Min.x, Max.x)), p.y,
                          std::clamp(p.z, Min.y, std::max(Min.y, Max.y)));
    if (clamped.x != p.x || clamped.z != p.z) transform().SetPosition(clamped);
}
