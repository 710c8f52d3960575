#include "Platform/Navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Log.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshSettings.h"
#include "Platform/Navigation/NavMeshStatic.h"
#include "Platform/Navigation/OffMeshLink.h"
#include "Platform/Physics/ColliderGeometry.h"

namespace {

const bool registered = [] {
    EngineModules::Register({"navigation", EngineModules::Rank::Navigation,
                             [](World& w) { w.AddSubsystem<NavigationSystem>(); }});
    return true;
}();

constexpr int kInitialCapacity = 128;
// An agent steers around the agents and walls within this many of its radii.
constexpr float kQueryRadii = 4.0f;
// A move of the transform larger than this, not made by the agent, places the agent anew.
constexpr float kMovedByOthers = 1e-3f;
// Slower than this, an agent with nowhere to go is at rest.
constexpr float kRestSpeed = 0.05f;
// A walker wakes a sleeping agent once their centres are within this share of their radii together.
constexpr float kWakeReach = 1.5f;
// ... and once it stands less than this share of their radii together to either side of the walker's way.
constexpr float kWayBreadth = 1.25f;

std::string Where(const Component& c) { return c.transform().Path(); }

template <class T>
T* FirstEnabled(const GameObject& g) {
    for (const auto& c : g.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->destroyPending()) return t;
    return nullptr;
}

// The NavMeshStatic that decides for colliders on g: g's own, else the nearest above that takes children.
const NavMeshStatic* StaticFor(const GameObject& g) {
    if (auto* s = FirstEnabled<NavMeshStatic>(g)) return s;
    for (const Transform* t = g.transform().parent(); t; t = t->parent())
        if (auto* s = FirstEnabled<NavMeshStatic>(t->gameObject())) return s->includeChildren ? s : nullptr;
    return nullptr;
}

void AddCollider(NavInputGeometry& geometry, const Collider& c, bool walkable) {
    WorldShape ws = WorldShapeOf(c);
    if (!ws.valid()) {
        Log::Error(fmt::format("Navigation mesh: the {} on {} is left out: {}", c.type().name, Where(c),
                               ws.problem));
        return;
    }
    if (ws.kind == ColliderShape::Kind::Box) {
        geometry.AddBox(ws.position, ws.rotation, ws.halfExtents, walkable);
        return;
    }
    Bounds b = ws.bounds();
    geometry.AddBox(b.center, Quaternion::identity(), b.extents, walkable);
}

bool Finite(float v) { return std::isfinite(v); }

// The agent's fields as crowd parameters; faulty values are logged once and replaced by defaults.
dtCrowdAgentParams ParamsOf(NavMeshAgent& a, bool report) {
    const NavMeshAgent defaults;
    auto pick = [&](const char* name, float value, float fallback, bool zeroAllowed) {
        if (Finite(value) && (zeroAllowed ? value >= 0 : value > 0)) return value;
        if (report)
            Log::Error(fmt::format("NavMeshAgent on {}: {} {} is not a valid value; using {}", Where(a), name,
                                   value, fallback));
        return fallback;
    };
    dtCrowdAgentParams p{};
    p.radius = pick("radius", a.radius, defaults.radius, false);
    p.height = pick("height", a.height, defaults.height, false);
    p.maxSpeed = pick("speed", a.speed, defaults.speed, true);
    p.maxAcceleration = pick("acceleration", a.acceleration, defaults.acceleration, true);
    p.collisionQueryRange = p.radius * kQueryRadii;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE |
                    DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    return p;
}

// The "largest agent radius" the crowd is set up with. Detour sizes its neighbour grid from it (cells
// of three times it) and hands each agent the first 32 others found in the cells its query range
// touches, not the nearest 32. Cells as wide as an agent's query range keep that search to the 3x3
// cells around it; cells from a larger radius gather more than 32 in a dense crowd, and the nearest
// neighbours that are then missed are walked into. (An agent added is looked for within twice this of
// its point, which is on the mesh already.)
float GridRadius(const NavBuildSettings& s) { return s.agentRadius * kQueryRadii / 3.0f; }

// Whether `other` stands where `ag` would walk into it, heading along `heading`: ahead of it and less
// than a body's breadth (with room for swerving) to either side. Sleepers beside or behind a walker are
// no nearer to being walked into for its wanting to go somewhere.
bool InTheWay(const dtCrowdAgent& ag, const dtCrowdAgent& other, const float* heading, float touch) {
    const float hx = heading[0], hz = heading[2];
    const float speed2 = hx * hx + hz * hz;
    if (speed2 <= kRestSpeed * kRestSpeed) return false;
    const float dx = other.npos[0] - ag.npos[0], dz = other.npos[2] - ag.npos[2];
    const float along = dx * hx + dz * hz, across = dx * hz - dz * hx;  // both scaled by the speed
    if (along <= 0) return dx * dx + dz * dz < touch * touch;           // already inside it
    const float breadth = touch * kWayBreadth;
    return across * across < breadth * breadth * speed2;
}

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
void Set(float* dst, Vector3 v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    dtFreeCrowd(crowd_);
}

NavigationSystem* NavigationSystem::Current() {
    World* w = World::CurrentOrNull();
    return w ? Of(*w) : nullptr;
}

void NavigationSystem::SceneUnloading() {
    Clear();
    tuning_ = {};  // the next scene sets its own
    focus_ = nullptr;
}

void NavigationSystem::SceneLoaded() { Rebuild(); }

void NavigationSystem::Clear() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->linkPhase_ = NavMeshAgent::LinkPhase::None;
        pending_.push_back(a);
    }
    agents_.clear();
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    crowdCapacity_ = 0;
    if (mesh_) kept_.mesh = std::move(mesh_);
}

bool NavigationSystem::Rebuild() {
    Clear();
    World* world = World::CurrentOrNull();
    if (!world) return false;
    auto started = std::chrono::steady_clock::now();

    NavInputGeometry geometry;
    NavBuildSettings settings;
    bool haveSettings = false;
    std::vector<NavLinkInput> links;
    std::vector<const NavMeshStatic*> marks;                 // in creation order, for the error lines
    std::unordered_map<const NavMeshStatic*, int> shapesOf;  // shapes each mark contributed
    for (const auto& obj : world->objects()) {
        GameObject& g = *obj;
        if (g.destroyPending() || !g.activeInHierarchy()) continue;
        if (!haveSettings)
            if (auto* s = FirstEnabled<NavMeshSettings>(g)) {
                settings = s->Checked();
                haveSettings = true;
            }
        for (const auto& c : g.components()) {
            if (auto* link = dynamic_cast<OffMeshLink*>(c.get()); link && link->enabled())
                links.push_back(
                    {link->startPosition(), link->endPosition(), link->bidirectional, Where(*link)});
        }
        if (auto* own = FirstEnabled<NavMeshStatic>(g)) {
            marks.push_back(own);
            shapesOf.emplace(own, 0);
        }
        const NavMeshStatic* marked = StaticFor(g);
        if (!marked) continue;
        for (const auto& c : g.components())
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled() && !col->isTrigger) {
                AddCollider(geometry, *col, marked->area == NavMeshArea::Walkable);
                ++shapesOf[marked];
            }
    }
    const std::string scene = world->activeScene().empty() ? "(unnamed)" : world->activeScene();
    for (const NavMeshStatic* mark : marks)
        if (shapesOf[mark] == 0)
            Log::Error(
                fmt::format("Navigation mesh of scene {}: NavMeshStatic on {} has no colliders to build from",
                            scene, Where(*mark)));
    if (marks.empty()) {
        // A scene that asks for no mesh (a menu: nothing marked, no settings, no links) simply has none;
        // agents placed in it report that themselves.
        if (haveSettings || !links.empty())
            Log::Error(
                fmt::format("Navigation mesh of scene {}: nothing is marked navigation-static", scene));
        return false;
    }

    const bool same = keptValid_ && kept_.mesh && kept_.settings == settings && kept_.links == links &&
                      kept_.geometry == geometry;
    if (same) {
        mesh_ = std::move(kept_.mesh);
    } else {
        kept_.mesh.reset();
        kept_.errors.clear();
        mesh_ = NavMesh::Build(geometry, settings, links, kept_.errors);
        ++buildCount_;
        kept_.geometry = std::move(geometry);
        kept_.settings = settings;
        kept_.links = std::move(links);
        keptValid_ = true;
    }
    for (const std::string& e : kept_.errors)
        Log::Error(fmt::format("Navigation mesh of scene {}: {}", scene, e));
    if (!mesh_) return false;

    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Bounds b = mesh_->bounds();
    Log::Info(
        fmt::format("Navigation mesh of scene {}: {} polygons, {} links, bounds {} to {}, {} in {:.1f} ms",
                    scene, mesh_->polygonCount(), mesh_->links().size(), ToString(b.min()), ToString(b.max()),
                    same ? "kept from the last load" : "built", ms));

    crowdCapacity_ = std::max<int>(kInitialCapacity, static_cast<int>(pending_.size()) * 2);
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(crowdCapacity_, GridRadius(settings), mesh_->detour())) {
        Log::Error("Navigation: the agent crowd could not be set up");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        mesh_.reset();
        return false;
    }
    dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    // Six velocities tried per agent and update: full and half speed straight on, four fifths of it
    // 36 degrees to either side and a third of it 72 degrees to either side. Detour's second, finer
    // ring nearly doubles the cost of the steering and kept a dense crowd no better apart. With the
    // coarser choice, holding on to the current velocity counts double Detour's default, so agents
    // swap between the choices no more often than they did among the finer ones.
    avoid.weightCurVel = 1.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 1;
    avoid.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoid);

    std::vector<NavMeshAgent*> waiting;
    waiting.swap(pending_);
    for (NavMeshAgent* a : waiting) {
        a->reported_ = false;
        if (!Attach(*a, true)) pending_.push_back(a);
    }
    return true;
}

std::vector<Vector3> NavigationSystem::DebugTriangles() const {
    return mesh_ ? mesh_->Triangles() : std::vector<Vector3>{};
}

void NavigationSystem::Enabled(NavMeshAgent& agent) {
    agent.reported_ = false;
    agent.hasWritten_ = false;
    if (mesh_ && Attach(agent, true)) return;
    if (std::find(pending_.begin(), pending_.end(), &agent) == pending_.end()) pending_.push_back(&agent);
}

void NavigationSystem::Disabled(NavMeshAgent& agent) {
    Detach(agent);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &agent), pending_.end());
    agent.hasDestination_ = agent.arrived_ = false;
    agent.hasWritten_ = false;
}

bool NavigationSystem::Attach(NavMeshAgent& agent, bool report) {
    if (!mesh_ || !crowd_) return false;
    auto fail = [&](const std::string& why) {
        if (report && !agent.reported_) Log::Error(fmt::format("NavMeshAgent on {}: {}", Where(agent), why));
        agent.reported_ = true;
        agent.beforeStep_ = agent.transform().position();
        return false;
    };
    Vector3 p = agent.surfacePosition();
    if (!p.isFinite())
        return fail(
            fmt::format("its position {} is not a finite number; the agent stays inert", ToString(p)));
    float h = std::max(kPlaceHorizontal, agent.radius);
    auto sample = mesh_->SamplePosition(p, {h, kPlaceVertical, h});
    if (!sample)
        return fail(fmt::format("no navigation mesh within {} units of {}; the agent stays inert",
                                kPlaceVertical, ToString(p)));

    dtCrowdAgentParams params = ParamsOf(agent, report && !agent.reported_);
    int idx = crowd_->addAgent(&sample->point.x, &params);
    if (idx < 0 && GrowCrowd()) idx = crowd_->addAgent(&sample->point.x, &params);
    if (idx < 0) return fail("the crowd is full");
    agent.crowdIndex_ = idx;
    agent.linkPhase_ = NavMeshAgent::LinkPhase::None;
    // Awake through its first update, which finds its neighbours.
    agent.asleep_ = agent.pressed_ = false;
    agent.touched_ = true;
    agent.appliedParams_[0] = agent.radius;
    agent.appliedParams_[1] = agent.height;
    agent.appliedParams_[2] = agent.speed;
    agent.appliedParams_[3] = agent.acceleration;
    agents_.push_back(&agent);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), &agent), pending_.end());
    agent.reported_ = false;
    if (agent.updatePosition) agent.WriteTransform(sample->point, 0, {});
    if (agent.hasDestination_ && !agent.arrived_) RequestDestination(agent);
    return true;
}

void NavigationSystem::Detach(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    if (crowd_) crowd_->removeAgent(agent.crowdIndex_);
    agent.crowdIndex_ = -1;
    agent.linkPhase_ = NavMeshAgent::LinkPhase::None;
    agent.asleep_ = agent.pressed_ = false;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

bool NavigationSystem::GrowCrowd() {
    dtCrowd* bigger = dtAllocCrowd();
    int capacity = crowdCapacity_ * 2;
    if (!bigger || !bigger->init(capacity, GridRadius(mesh_->settings()), mesh_->detour())) {
        dtFreeCrowd(bigger);
        return false;
    }
    bigger->setObstacleAvoidanceParams(0, crowd_->getObstacleAvoidanceParams(0));
    // Agents move over with their place and settings; their paths are asked for anew.
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* old = crowd_->getAgent(a->crowdIndex_);
        a->crowdIndex_ = bigger->addAgent(old->npos, &old->params);
        a->asleep_ = a->pressed_ = false;
        a->touched_ = true;
        if (a->linkPhase_ == NavMeshAgent::LinkPhase::Auto ||
            a->linkPhase_ == NavMeshAgent::LinkPhase::Landing)
            a->linkPhase_ = NavMeshAgent::LinkPhase::None;
    }
    dtFreeCrowd(crowd_);
    crowd_ = bigger;
    crowdCapacity_ = capacity;
    for (NavMeshAgent* a : agents_) {
        if (a->linkPhase_ == NavMeshAgent::LinkPhase::Held) {
            const float zero[3] = {0, 0, 0};
            crowd_->requestMoveVelocity(a->crowdIndex_, zero);
            a->linkFrozen_ = true;
        } else if (a->hasDestination_ && !a->arrived_) {
            RequestDestination(*a);
        }
    }
    return true;
}

bool NavigationSystem::Place(NavMeshAgent& agent, Vector3 surfacePoint, bool keepDestination) {
    if (!mesh_ || agent.crowdIndex_ < 0) return false;
    float h = std::max(kPlaceHorizontal, agent.radius);
    auto sample = mesh_->SamplePosition(surfacePoint, {h, kPlaceVertical, h});
    if (!sample) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
    ag->corridor.reset(sample->ref, &sample->point.x);
    ag->boundary.reset();
    Set(ag->npos, sample->point);
    Set(ag->vel, {});
    Set(ag->dvel, {});
    Set(ag->nvel, {});
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    agent.asleep_ = agent.pressed_ = false;
    agent.touched_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    agent.linkPhase_ = NavMeshAgent::LinkPhase::None;
    if (agent.updatePosition) agent.WriteTransform(sample->point, 0, {});
    if (keepDestination && agent.hasDestination_ && !agent.arrived_)
        RequestDestination(agent);
    else
        agent.hasDestination_ = agent.arrived_ = false;
    return true;
}

bool NavigationSystem::RequestDestination(NavMeshAgent& agent) {
    if (!mesh_ || agent.crowdIndex_ < 0) return false;
    float h = std::max(kPlaceHorizontal, agent.radius);
    auto sample = mesh_->SamplePosition(agent.destination_, {h, kPlaceVertical, h});
    if (!sample) return false;
    agent.destination_ = sample->point;
    // Held at a link, the crowd's agent must not walk off without its body; the link's end asks again.
    if (agent.stopped_ || agent.linkPhase_ == NavMeshAgent::LinkPhase::Held) return true;
    Wake(agent);
    // The way there is already planned, or being planned: asking again would only start it over.
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
        ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY && ag->targetRef == sample->ref &&
        V(ag->targetPos) == sample->point)
        return true;
    return crowd_->requestMoveTarget(agent.crowdIndex_, sample->ref, &sample->point.x);
}

void NavigationSystem::ResolvePending() {
    if (pending_.empty()) return;
    std::vector<NavMeshAgent*> waiting = pending_;
    for (NavMeshAgent* a : waiting) {
        if (!mesh_) {
            if (!a->reported_)
                Log::Error(
                    fmt::format("NavMeshAgent on {}: there is no navigation mesh in this scene; the agent "
                                "stays inert",
                                Where(*a)));
            a->reported_ = true;
            continue;
        }
        // Off the mesh: try again once something has moved it.
        if (!a->reported_ || a->transform().position() != a->beforeStep_) Attach(*a, true);
    }
}

void NavigationSystem::BeforeCrowd(NavMeshAgent& a, float dt) {
    using LP = NavMeshAgent::LinkPhase;
    if (a.updatePosition && a.linkPhase_ != LP::Held && a.linkPhase_ != LP::Landing && a.hasWritten_) {
        Vector3 now = a.transform().position();
        if (!now.isFinite() || (now - a.written_).sqrMagnitude() > kMovedByOthers * kMovedByOthers) {
            if (!now.isFinite() || !Place(a, a.surfacePosition(), true)) {
                Log::Error(
                    fmt::format("NavMeshAgent on {}: moved to {}, away from the navigation mesh; the agent "
                                "stays inert until it is placed on the mesh again",
                                Where(a), ToString(now)));
                Detach(a);
                a.reported_ = true;
                a.beforeStep_ = now;
                pending_.push_back(&a);
                return;
            }
        }
    }
    const float now[4] = {a.radius, a.height, a.speed, a.acceleration};
    if (std::memcmp(now, a.appliedParams_, sizeof(now)) != 0) {  // bitwise, so a NaN is seen once
        dtCrowdAgentParams p = ParamsOf(a, true);
        crowd_->updateAgentParameters(a.crowdIndex_, &p);
        std::copy(now, now + 4, a.appliedParams_);
    }
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    // How far the last update took it, pushes by others included.
    const float moved = (V(ag->npos) - a.beforeStep_).magnitude();
    a.beforeStep_ = V(ag->npos);
    a.linkRef_ = 0;
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
        a.linkRef_ = ag->cornerPolys[ag->ncorners - 1];
        a.linkCorner_ = V(&ag->cornerVerts[(ag->ncorners - 1) * 3]);
    }
    const bool fresh = a.touched_;
    Settle(a, moved < kRestSpeed * dt);
    a.coasting_ = dt > 0 && Coasts(a, *ag, fresh);
    // Left out of the update like a sleeper; Coast moves it and hands it back.
    if (a.coasting_) crowd_->getEditableAgent(a.crowdIndex_)->state = DT_CROWDAGENT_STATE_INVALID;
}

bool NavigationSystem::Coasts(const NavMeshAgent& a, const dtCrowdAgent& ag, bool fresh) const {
    if (fresh || a.asleep_ || a.linkPhase_ != NavMeshAgent::LinkPhase::None) return false;
    // Only along a planned path: a path on its way, a velocity asked for or a stop is answered at once.
    if (ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    // Hemmed in and far away, the two intervals multiply.
    unsigned every = 1;
    if (a.pressed_) every = unsigned(std::max(1, tuning_.pressedSteerInterval));
    if (farApart_) {
        const float dx = ag.npos[0] - focusAt_.x, dz = ag.npos[2] - focusAt_.z;
        if (dx * dx + dz * dz > tuning_.farFromFocus * tuning_.farFromFocus)
            every *= unsigned(std::max(1, tuning_.farSteerInterval));
    }
    return every > 1 && (updates_ + unsigned(a.crowdIndex_)) % every != 0;
}

void NavigationSystem::Coast(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    // Towards the velocity its last steering chose, within its acceleration, as the crowd does it: it
    // turns and brakes as quickly as the others.
    float dv[3];
    dtVsub(dv, ag->nvel, ag->vel);
    const float change = dtVlen(dv), most = ag->params.maxAcceleration * dt;
    if (change > most) dtVscale(dv, dv, most / change);
    dtVadd(ag->vel, ag->vel, dv);
    if (dtVlen(ag->vel) <= 1e-4f) {
        dtVset(ag->vel, 0, 0, 0);
        return;
    }
    float to[3];
    dtVmad(to, ag->npos, ag->vel, dt);
    ag->corridor.movePosition(to, mesh_->query(), crowd_->getFilter(ag->params.queryFilterType));
    dtVcopy(ag->npos, ag->corridor.getPos());
}

bool NavigationSystem::Resting(const NavMeshAgent& a, const dtCrowdAgent& ag, bool unmoved) const {
    if (!tuning_.restingAgentsSleep || a.touched_ || a.linkPhase_ != NavMeshAgent::LinkPhase::None)
        return false;
    if (!a.asleep_ && ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
    const bool stays = ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
                       (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY && dtVlenSqr(ag.targetPos) == 0);
    // Asleep, it stays so until a walker nears it; awake, it sleeps once nobody pushes it any more.
    return stays && dtVlenSqr(ag.vel) <= kRestSpeed * kRestSpeed && (a.asleep_ || unmoved);
}

void NavigationSystem::Settle(NavMeshAgent& a, bool unmoved) {
    dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowdIndex_);
    const bool rest = Resting(a, *ag, unmoved);
    a.touched_ = false;
    if (a.asleep_ && !rest) Wake(a);
    if (!a.asleep_ && rest) {
        // Out of every step of the update but the neighbour grid, where the others still find it.
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        a.asleep_ = true;
        a.pressed_ = false;
    }
}

void NavigationSystem::Wake(NavMeshAgent& a) {
    if (!a.asleep_ || a.crowdIndex_ < 0) return;
    crowd_->getEditableAgent(a.crowdIndex_)->state = DT_CROWDAGENT_STATE_WALKING;
    a.asleep_ = false;
}

void NavigationSystem::WakeTouched(NavMeshAgent& a, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    if (a.asleep_ || ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    // One that wants to go somewhere, even while held up against the sleeper.
    const bool walks = dtVlenSqr(ag->dvel) > kRestSpeed * kRestSpeed;
    // Or one pushed along by others in this update.
    const bool moves =
        walks || (V(ag->npos) - a.beforeStep_).sqrMagnitude() > kRestSpeed * kRestSpeed * dt * dt;
    if (!moves) return;
    for (int j = 0; j < ag->nneis; ++j) {
        const dtCrowdAgent* other = crowd_->getAgent(ag->neis[j].idx);
        auto* sleeper = static_cast<NavMeshAgent*>(other->params.userData);
        if (!sleeper || !sleeper->asleep_) continue;
        const float touch = ag->params.radius + other->params.radius;
        const float dist2 = ag->neis[j].dist, reach = touch * kWakeReach;
        // Pushed into, it gives way, so a walker's push goes on through a packed group.
        if (dist2 < touch * touch ||
            (walks && dist2 < reach * reach &&
             (InTheWay(*ag, *other, ag->dvel, touch) || InTheWay(*ag, *other, ag->nvel, touch))))
            sleeper->touched_ = true;
    }
}

void NavigationSystem::AfterCrowd(NavMeshAgent& a, float dt) {
    // Asleep it has not moved, has nowhere to go and is on no link: its transform stands where it was
    // written.
    if (a.asleep_ && a.hasWritten_) return;
    using LP = NavMeshAgent::LinkPhase;
    const dtCrowdAgent* ag = crowd_->getAgent(a.crowdIndex_);
    const bool offMesh = ag->state == DT_CROWDAGENT_STATE_OFFMESH;

    if (offMesh && a.linkPhase_ == LP::None) {
        // Which link, and which way: the one the path turned onto, entered at the end nearest the agent.
        Vector3 near = a.linkRef_ ? a.linkCorner_ : a.beforeStep_;
        Vector3 s = a.beforeStep_, e = V(ag->npos);
        const dtOffMeshConnection* con =
            a.linkRef_ ? mesh_->detour()->getOffMeshConnectionByRef(a.linkRef_) : nullptr;
        if (con) {
            s = V(&con->pos[0]);
            e = V(&con->pos[3]);
        } else {
            float best = 1e30f;
            for (const NavLink& l : mesh_->links())
                for (bool fwd : {true, false}) {
                    float d = (near - (fwd ? l.start : l.end)).sqrMagnitude();
                    if (d < best) {
                        best = d;
                        s = fwd ? l.start : l.end;
                        e = fwd ? l.end : l.start;
                    }
                }
        }
        if ((near - e).sqrMagnitude() < (near - s).sqrMagnitude()) std::swap(s, e);
        a.link_ = {true, s, e};
        a.linkPhase_ = a.autoTraverseOffMeshLink ? LP::Auto : LP::Held;
        a.linkFrozen_ = false;
    } else if (a.linkPhase_ == LP::Auto && !offMesh) {
        a.linkPhase_ = LP::None;
        a.link_.valid = false;
    } else if (a.linkPhase_ == LP::Held && !offMesh && !a.linkFrozen_) {
        // The crowd has finished the link on its own; keep the agent there until it is carried across.
        const float zero[3] = {0, 0, 0};
        crowd_->requestMoveVelocity(a.crowdIndex_, zero);
        a.linkFrozen_ = true;
    } else if (a.linkPhase_ == LP::Landing && !offMesh) {
        a.linkPhase_ = LP::None;
        a.link_.valid = false;
    }

    if (a.linkPhase_ == LP::None && a.hasDestination_ && !a.arrived_ && a.stoppingDistance > 0 &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float left = 0;
        Vector3 prev = V(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            Vector3 c = V(&ag->cornerVerts[i * 3]);
            left += Vector3::Distance(prev, c);
            prev = c;
        }
        if (left <= a.stoppingDistance) {
            const float zero[3] = {0, 0, 0};
            crowd_->requestMoveVelocity(a.crowdIndex_, zero);
            a.arrived_ = true;
        }
    }

    if (a.updatePosition && (a.linkPhase_ == LP::None || a.linkPhase_ == LP::Auto))
        a.WriteTransform(V(ag->npos), dt, V(ag->vel));
}

void NavigationSystem::AfterRoutines(float dt) {
    ResolvePending();
    if (!crowd_ || agents_.empty()) return;
    const Transform* focus = focus_.get();
    farApart_ = focus && tuning_.farFromFocus > 0 && tuning_.farSteerInterval > 1;
    if (farApart_) focusAt_ = focus->position();
    // Index loops: an agent moved off the mesh leaves the list.
    for (size_t i = 0; i < agents_.size();) {
        NavMeshAgent* a = agents_[i];
        BeforeCrowd(*a, dt);
        if (i < agents_.size() && agents_[i] == a) ++i;
    }
    coasting_ = 0;
    if (dt > 0) {
        crowd_->update(dt, nullptr);
        ++updates_;
        for (NavMeshAgent* a : agents_)
            if (a->coasting_) {
                Coast(*a, dt);
                ++coasting_;
            }
    }
    sleeping_ = 0;
    for (NavMeshAgent* a : agents_) {
        sleeping_ += a->asleep_;
        // A coasting agent's neighbours are those of its last steering.
        if (a->coasting_ || a->asleep_) continue;
        if (tuning_.restingAgentsSleep) WakeTouched(*a, dt);
        // Hemmed in: as many neighbours within its query range as the crowd looks at.
        a->pressed_ = crowd_->getAgent(a->crowdIndex_)->nneis == DT_CROWDAGENT_MAX_NEIGHBOURS;
    }
    for (NavMeshAgent* a : agents_) AfterCrowd(*a, dt);
}
