#pragma once
#include "Platform/Core/Behaviour.h"
#include "Platform/Physics/Ray.h"

// A perspective camera looking along its object's +z. The renderer draws with it; here it only knows
// its projection, enough to turn screen points into rays.
class Camera : public Behaviour {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The enabled camera on the first active object tagged "MainCamera", or none.
    static Camera* main();

    float aspect() const;  // from the screen size
    // Pixel coordinates, origin bottom left; the ray starts on the near plane.
    Ray ScreenPointToRay(Vector3 pixel) const;
};
