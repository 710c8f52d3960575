#pragma once
// One segment of a debug overlay (collider outlines, the navigation mesh), in world space.
#include "Platform/Math/Math.h"

struct DebugLine {
    Vector3 from, to;
    Color color;
};
