#pragma once
// Implemented by UI components that follow a press that began on them (joystick, slider). Positions
// are screen pixels, origin bottom left.
#include "Platform/Math/Math.h"

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(Vector2 position) = 0;
    virtual void OnDrag(Vector2 position) = 0;
    virtual void OnPointerUp(Vector2 position) = 0;
};
