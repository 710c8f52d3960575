#pragma once
// Marks an object (and, by default, its children) as part of the level the navigation mesh is built
// from when the scene loads. The shapes come from the objects' enabled, non-trigger colliders: boxes
// as they are, spheres and capsules as the boxes around them.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

enum class NavMeshArea { Walkable, NotWalkable };
REFLECT_ENUM(NavMeshArea, Walkable, NotWalkable);

class NavMeshStatic : public Behaviour {
public:
    static constexpr const char* TypeName = "NavMeshStatic";

    // Walkable: the upward faces are ground (a roof becomes an island); NotWalkable: a solid obstacle.
    NavMeshArea area = NavMeshArea::Walkable;
    // Children's colliders count too, unless a child carries a NavMeshStatic of its own.
    bool includeChildren = true;

    static void Reflect(Fields<NavMeshStatic>& f) {
        f("area", &NavMeshStatic::area)("includeChildren", &NavMeshStatic::includeChildren);
    }
};
