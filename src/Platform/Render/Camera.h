#pragma once
// A perspective camera looking along its object's +z. The main camera is the active one on the
// object tagged "MainCamera".
#include <glm/glm.hpp>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"
#include "Platform/Math/Ray.h"

class Camera : public Behaviour {
public:
    static constexpr const char* TypeName = "Camera";

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color(0.53f, 0.72f, 0.86f, 1);
    int depth = 0;  // the lowest depth among cameras tagged "MainCamera" is the main one

    static Camera* main();

    float aspect() const;
    glm::mat4 projectionMatrix() const;
    // World to view space for OpenGL (view looks down −z).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Screen points are pixels with the origin at the bottom left, as Input reports them.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const {
        return ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
    }
    // x, y in pixels from the bottom left; z the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Camera>& f) {
        f("fieldOfView", &Camera::fieldOfView)("nearClipPlane", &Camera::nearClipPlane);
        f("farClipPlane", &Camera::farClipPlane)("backgroundColor", &Camera::backgroundColor)("depth",
                                                                                              &Camera::depth);
    }
};
