#include "Scripts/PathFollower.h"

#include "Platform/Core/Transform.h"

REGISTER_COMPONENT(PathFollower);

namespace {
// A new trail point once the leader has moved this far: short enough to follow a bend closely.
constexpr float kStep = 0.1f;
}  // namespace

void PathFollower::Start() {
    if (!Leader) return;
    // Before the leader has run anywhere the path lies straight behind it.
    const Vector3 at = Leader->position();
    _trail = {at, at - Leader->forward() * (Distance + Wheelbase + 1)};
    Place();
}

void PathFollower::LateUpdate() {
    if (!Leader) return;
    Record(Leader->position());
    Place();
}

void PathFollower::Record(Vector3 at) {
    if (_trail.empty() || Vector3::Distance(_trail.front(), at) >= kStep)
        _trail.push_front(at);
    else
        _trail.front() = at;
    // Keep what the rear point needs, and one point past it to say which way the path went on.
    const float keep = Distance + Wheelbase / 2;
    float run = 0;
    for (size_t i = 1; i < _trail.size(); ++i) {
        run += Vector3::Distance(_trail[i - 1], _trail[i]);
        if (run > keep && i + 2 < _trail.size()) {
            _trail.resize(i + 2);
            break;
        }
    }
}

Vector3 PathFollower::PointBehind(float distance) const {
    if (_trail.empty()) return transform().position();
    float run = 0;
    for (size_t i = 1; i < _trail.size(); ++i) {
        const Vector3 a = _trail[i - 1], b = _trail[i];
        const float piece = Vector3::Distance(a, b);
        if (piece <= 0) continue;
        if (run + piece >= distance || i + 1 == _trail.size())
            return Vector3::LerpUnclamped(a, b, (distance - run) / piece);
        run += piece;
    }
    return _trail.front();
}

void PathFollower::Place() {
    const Vector3 front = PointBehind(Distance - Wheelbase / 2);
    const Vector3 rear = PointBehind(Distance + Wheelbase / 2);
    const Vector3 along = front - rear;
    if (along.magnitude() < 1e-4f) {
        transform().SetPosition((front + rear) * 0.5f);
        return;
    }
    transform().SetPositionAndRotation((front + rear) * 0.5f, Quaternion::LookRotation(along));
}
