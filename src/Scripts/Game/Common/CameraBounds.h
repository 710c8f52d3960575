#pragma once
// Keeps the camera's ground position (x, z) inside Min..Max after the follow camera has moved, so the
// view never runs past the level's edge into the void. The follow step itself is untouched: it starts
// each frame from wherever the camera was left. Put it on the camera after GameCamera.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class CameraBounds : public Behaviour {
public:
    Vector2 Min = {-1e6f, -1e6f};  // x, z
    Vector2 Max = {1e6f, 1e6f};

    static void Reflect(Fields<CameraBounds>& f) { f("Min", &CameraBounds::Min)("Max", &CameraBounds::Max); }

    void LateUpdate() override;
};
