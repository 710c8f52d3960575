#pragma once
#include <limits>
#include <optional>

#include "Platform/Math/Ray.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

// Queries and settings of the current world's physics.
namespace Physics {
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

Vector3 gravity();
void SetGravity(Vector3 g);

// The nearest hit of a non-trigger collider along the ray, up to maxDistance.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity);
}  // namespace Physics
