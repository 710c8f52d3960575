#pragma once
// Keeps its object on the path a leader has run, a set distance behind it along that path and turned
// along it: the rescue train's carriages take the bends after the locomotive instead of swinging
// round with it. Purely a look; nothing collides or counts here.
#include <deque>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class PathFollower : public Behaviour {
public:
    Ref<Transform> Leader;
    float Distance = 7;   // along the path, from the leader's origin to this object's
    float Wheelbase = 4;  // between the points the object rests on, one ahead and one behind

    static void Reflect(Fields<PathFollower>& f) {
        f("Leader", &PathFollower::Leader)("Distance", &PathFollower::Distance)("Wheelbase",
                                                                                &PathFollower::Wheelbase);
    }

    void Start() override;
    void LateUpdate() override;

    // The point `distance` behind the leader along its path; past the path's end, straight on from it.
    Vector3 PointBehind(float distance) const;

private:
    void Record(Vector3 at);
    void Place();

    std::deque<Vector3> _trail;  // the leader's positions, newest first
};
