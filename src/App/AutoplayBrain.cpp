/*
 * Makes the bot's decisions from plain snapshots: a target and a direction in a level, a menu
 * button, a point to aim at, a lane for the train. Results depend on the arguments alone, and
 * nothing is kept between calls. Level geometry is worked out on the ground plane, so heights do
 * not count. SteerDirection builds on ChooseTarget and InLineOfFire, and its result goes through
 * ToStick to become a stick deflection.
 */
#include "App/AutoplayBrain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace Autoplay {
namespace {

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

float FlatLength(Vector3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Lengths up to 1e-5 give zero instead of a division by almost nothing; callers rely on zero
// meaning "no direction".
Vector3 Unit(Vector3 v) {
    float l = FlatLength(v);
    return l > 1e-5f ? Vector3(v.x / l, 0, v.z / l) : Vector3();
}

float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.z * b.z; }

// Ignores case. The lambda takes unsigned char because tolower is undefined for negative values.
bool Contains(std::string haystack, std::string needle) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    return lower(std::move(haystack)).find(lower(std::move(needle))) != std::string::npos;
}

}  // namespace

std::optional<size_t> ChooseTarget(const LevelView& view) {
    std::optional<size_t> best;
    float bestDist = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < view.people.size(); ++i) {
        // The penalty outweighs ordinary distances yet stays finite: someone avoided at 5 scores
        // 10005 and loses to anyone at 300, but still wins when alone.
        float d = FlatLength(view.people[i].position - view.player) + (view.people[i].avoided ? 1e4f : 0.0f);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Splits the offset into a part along the facing and a part across it. For an officer at the
// origin facing +z, (1, 0, 10) is 1 across and inside the lane, while (2, 0, 10) is outside. A
// zero facing has no lane.
bool InLineOfFire(const Person& officer, Vector3 point) {
    Vector3 facing = Unit(officer.facing);
    Vector3 rel = Flat(point - officer.position);
    float along = Dot(rel, facing);
    if (along <= 0 || along > kFireRange) return false;
    Vector3 side = rel - facing * along;
    return FlatLength(side) < kFireLaneHalfWidth;
}

Vector3 SteerDirection(const LevelView& view) {
    std::optional<size_t> target = ChooseTarget(view);
    if (!target) return {};
    Vector3 dir = Unit(view.people[*target].position - view.player);
    for (size_t i = 0; i < view.people.size(); ++i) {
        const Person& p = view.people[i];
        // A targeted officer is exempt, or the bot would be pushed aside whenever it approached
        // from the front.
        if (!p.police || i == *target || !InLineOfFire(p, view.player)) continue;
        // step out of the lane on the side the player already stands, keeping some of the approach
        Vector3 facing = Unit(p.facing);
        Vector3 rel = Flat(view.player - p.position);
        Vector3 side = rel - facing * Dot(rel, facing);
        // In the exact middle of the lane there is no nearer side, so a fixed perpendicular is
        // taken.
        Vector3 away = FlatLength(side) > 1e-3f ? Unit(side) : Vector3(facing.z, 0, -facing.x);
        // With the approach at (0, 0, -1) and the way out at (1, 0, 0) this gives about (0.94, 0,
        // -0.33). Further officers bend the direction already bent.
        dir = Unit(dir * 0.35f + away);
    }
    return dir;
}

Vector2 ToStick(Vector3 direction, Vector3 screenUp) {
    Vector3 up = Unit(screenUp);
    // Unit returns length 1 or 0, so this catches a camera looking straight down.
    if (FlatLength(up) < 0.5f) up = {0, 0, 1};
    Vector3 right{up.z, 0, -up.x};
    Vector3 d = Unit(direction);
    return {std::clamp(Dot(d, right), -1.0f, 1.0f), std::clamp(Dot(d, up), -1.0f, 1.0f)};
}

// The play button goes first because the looser search for "infection" could match other buttons
// of the same panel. Close buttons are skipped there, as pressing one would undo the opening.
std::optional<std::string> ChooseMenuButton(const std::vector<ButtonView>& buttons, Mode mode) {
    if (mode == Mode::Rescue) {
        for (const auto& b : buttons)
            if (Contains(b.path, "rescue") && Contains(b.name, "start")) return b.path;
    } else {
        for (const auto& b : buttons)
            if (b.name == "btnPlay") return b.path;
        for (const auto& b : buttons)
            if (Contains(b.path, "infection") && !Contains(b.name, "close")) return b.path;
    }
    for (const auto& b : buttons)
        if (Contains(b.name, "right")) return b.path;
    return std::nullopt;
}

// Tries each zombie as the core of a group. It counts itself, so count is at least 1 and the
// division is sound.
std::optional<Vector3> ChooseAim(const std::vector<Vector3>& zombies, Vector3 squad) {
    std::optional<Vector3> best;
    int bestCount = 0;
    float bestDist = 0;
    for (const Vector3& z : zombies) {
        Vector3 sum;
        int count = 0;
        for (const Vector3& other : zombies) {
            if (FlatLength(other - z) > kGroupRadius) continue;
            sum = sum + Flat(other);
            ++count;
        }
        Vector3 centre = sum * (1.0f / float(count));
        float dist = FlatLength(centre - squad);
        if (count > bestCount || (count == bestCount && dist < bestDist)) {
            best = centre;
            bestCount = count;
            bestDist = dist;
        }
    }
    return best;
}

namespace {

// On a tie the lane further left stays: x = -4.5 gives lane 0.
int LaneOf(float x) {
    int best = 0;
    for (int i = 1; i < int(std::size(kLanes)); ++i)
        if (std::abs(x - kLanes[i]) < std::abs(x - kLanes[best])) best = i;
    return best;
}

// Lanes are 9 apart but only 3 wide to each side, so something at x = 4 stands in none.
bool InLane(Vector3 p, int lane) { return std::abs(p.x - kLanes[lane]) < kLaneHalfWidth; }

// Distance ahead of the train to the nearest obstacle in the lane, infinity when there is none.
float BlockAhead(const TrackView& v, int lane) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const Vector3& b : v.blocks) {
        // Obstacles level with the train or behind it no longer matter.
        float ahead = b.z - v.train.z;
        if (InLane(b, lane) && ahead > 0 && ahead < nearest) nearest = ahead;
    }
    return nearest;
}

int PeopleAhead(const TrackView& v, int lane) {
    int n = 0;
    for (const Vector3& p : v.people)
        if (InLane(p, lane) && p.z > v.train.z && p.z - v.train.z < v.lookAhead) ++n;
    return n;
}

}  // namespace

int ChooseLaneChange(const TrackView& view) {
    if (view.turning) return 0;
    const int lane = LaneOf(view.train.x);
    const int lanes = int(std::size(kLanes));
    auto free = [&](int l) { return l >= 0 && l < lanes && BlockAhead(view, l) > view.lookAhead; };
    float block = BlockAhead(view, lane);
    bool threatened = block <= view.lookAhead && block > view.tooLate;
    int best = 0;
    // When threatened, staying scores -1, so even a free lane without people beats it. Otherwise a
    // neighbour needs strictly more people than the present lane.
    int bestPeople = threatened ? -1 : PeopleAhead(view, lane);
    for (int step : {-1, 1}) {
        if (!free(lane + step)) continue;
        int people = PeopleAhead(view, lane + step);
        // among equal neighbours, the one towards the middle leaves two ways out
        bool better = people > bestPeople || (threatened && people == bestPeople &&
                                              std::abs(lane + step - 1) < std::abs(lane + best - 1));
        if (better) {
            best = step;
            bestPeople = people;
        }
    }
    if (!threatened || best != 0) return best;
    // no free neighbour: the one whose obstacle stands furthest off, if it buys room
    float room = block + 10;
    // With the own obstacle at 20, a neighbour blocked at 25 is not worth the change, but one at
    // 40 is. If neither gains more than 10, the train stays.
    for (int step : {-1, 1}) {
        int l = lane + step;
        if (l < 0 || l >= lanes) continue;
        if (float b = BlockAhead(view, l); b > room) {
            best = step;
            room = b;
        }
    }
    return best;
}

}  // namespace Autoplay
