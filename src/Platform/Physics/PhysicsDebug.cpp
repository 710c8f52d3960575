/*
 * Turns the registered colliders of a world into things to look at: coloured line segments in
 * world space, and a JSON summary. ColliderLines and Dump each walk the physics world's collider
 * list and work out every WorldShape afresh from its component, so they show where the transforms
 * put a collider now, not where Bullet last had it. The enabled flag is only stored here; neither
 * function looks at it, so the caller decides when to ask.
 */
#include "Platform/Physics/PhysicsDebug.h"

#include <algorithm>

#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/ColliderGeometry.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"

namespace {
bool g_enabled = false;
constexpr int kCircleSegments = 16;
constexpr Color kSolid{0.2f, 0.9f, 0.3f, 1};
constexpr Color kTrigger{1.0f, 0.85f, 0.1f, 1};
constexpr Color kController{0.2f, 0.8f, 1.0f, 1};

// u and v must be perpendicular unit vectors: angle 0 lies on u and a quarter turn on v. A partial
// range gets the same 16 segments as a full turn.
void Circle(std::vector<DebugLine>& out, Vector3 c, Vector3 u, Vector3 v, float r, Color col, float from = 0,
            float to = 2 * Mathf::PI) {
    Vector3 prev = c + (u * std::cos(from) + v * std::sin(from)) * r;
    for (int i = 1; i <= kCircleSegments; ++i) {
        // For a full turn, i = 4 gives 2π * 4 / 16 = π/2, the point c + v * r.
        float a = from + (to - from) * float(i) / kCircleSegments;
        Vector3 p = c + (u * std::cos(a) + v * std::sin(a)) * r;
        out.push_back({prev, p, col});
        prev = p;
    }
}

void Outline(std::vector<DebugLine>& out, const WorldShape& s, Color col) {
    const Quaternion q = s.rotation;
    const Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            Vector3 h = s.halfExtents;
            // The low three bits of i choose the signs along x, y and z: corner 5 (binary 101) is
            // +x, -y, +z.
            auto corner = [&](int i) {
                return s.position + x * ((i & 1) ? h.x : -h.x) + y * ((i & 2) ? h.y : -h.y) +
                       z * ((i & 4) ? h.z : -h.z);
            };
            // An edge joins two corners that differ in one bit. Drawing it only from the corner
            // where the bit is clear gives 8 * 3 / 2 = 12 edges, none twice.
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) out.push_back({corner(i), corner(i | bit), col});
            break;
        }
        case ColliderShape::Kind::Sphere:
            Circle(out, s.position, x, y, s.radius, col);
            Circle(out, s.position, y, z, s.radius, col);
            Circle(out, s.position, z, x, s.radius, col);
            break;
        case ColliderShape::Kind::Capsule: {
            Vector3 a = s.axisDirection();
            // u has to stand across the capsule's axis, so a capsule along x takes y instead of x.
            // The cross product gives the second direction across.
            Vector3 u = s.axis == 0 ? y : x, v = Vector3::Cross(a, u);
            Vector3 top = s.position + a * s.halfSegment, bottom = s.position - a * s.halfSegment;
            Circle(out, top, u, v, s.radius, col);
            Circle(out, bottom, u, v, s.radius, col);
            for (Vector3 side : {u, -u, v, -v})
                out.push_back({top + side * s.radius, bottom + side * s.radius, col});
            // The second direction passed is the axis a, so angles 0 to π bulge outwards along +a
            // for the top cap, and π to 2π along -a for the bottom one.
            Circle(out, top, u, a, s.radius, col, 0, Mathf::PI);
            Circle(out, top, v, a, s.radius, col, 0, Mathf::PI);
            Circle(out, bottom, u, a, s.radius, col, Mathf::PI, 2 * Mathf::PI);
            Circle(out, bottom, v, a, s.radius, col, Mathf::PI, 2 * Mathf::PI);
            break;
        }
    }
}

nlohmann::json Json(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json Json(const Bounds& b) { return {{"min", Json(b.min())}, {"max", Json(b.max())}}; }
}  // namespace

namespace PhysicsDebug {
bool enabled() { return g_enabled; }
void SetEnabled(bool on) { g_enabled = on; }

std::vector<DebugLine> ColliderLines(const World& world) {
    std::vector<DebugLine> out;
    PhysicsWorld* pw = PhysicsWorld::Of(world);
    if (!pw) return out;
    for (Collider* c : pw->colliders()) {
        WorldShape s = WorldShapeOf(*c);
        if (!s.valid()) continue;
        // The controller test comes first: a controller that is also a trigger is drawn in the
        // controller colour.
        Color col = dynamic_cast<CharacterController*>(c) ? kController : c->isTrigger ? kTrigger : kSolid;
        Outline(out, s, col);
    }
    return out;
}

nlohmann::json Dump(const World& world) {
    nlohmann::json colliders = nlohmann::json::array();
    int triggers = 0, controllers = 0, dynamic = 0, kinematic = 0, inert = 0;
    std::vector<const Rigidbody*> bodies;
    Bounds all;
    bool any = false;
    PhysicsWorld* pw = PhysicsWorld::Of(world);
    for (Collider* c : pw ? pw->colliders() : std::vector<Collider*>{}) {
        WorldShape s = WorldShapeOf(*c);
        nlohmann::json entry = {
            {"path", c->transform().Path()}, {"type", c->type().name}, {"trigger", c->isTrigger}};
        if (s.valid()) {
            Bounds b = s.bounds();
            entry["bounds"] = Json(b);
            // The first valid box replaces the default Bounds instead of growing it, so the total
            // covers nothing but real colliders.
            if (any)
                all.Encapsulate(b);
            else
                all = b;
            any = true;
        } else {
            // An invalid collider stays in the list with its problem in place of bounds, and still
            // counts below as a trigger or controller.
            entry["problem"] = s.problem;
            ++inert;
        }
        triggers += c->isTrigger;
        if (dynamic_cast<CharacterController*>(c)) {
            ++controllers;
            entry["body"] = "controller";
        } else if (const Rigidbody* rb = c->attachedRigidbody()) {
            entry["body"] = rb->isKinematic ? "kinematic" : "dynamic";
            // A body with several colliders is counted once. Bodies without a registered collider
            // never come up here.
            if (std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) {
                bodies.push_back(rb);
                (rb->isKinematic ? kinematic : dynamic) += 1;
            }
        }
        colliders.push_back(std::move(entry));
    }
    // The array's size has to be read before the array is moved into "objects" below.
    nlohmann::json out = {{"colliders", colliders.size()},
                          {"triggers", triggers},
                          {"controllers", controllers},
                          {"inert", inert},
                          {"dynamicBodies", dynamic},
                          {"kinematicBodies", kinematic},
                          {"gravity", Json(pw ? pw->gravity() : Vector3(0, -9.81f, 0))}};
    out["bounds"] = any ? Json(all) : nlohmann::json(nullptr);
    out["objects"] = std::move(colliders);
    return out;
}
}  // namespace PhysicsDebug
