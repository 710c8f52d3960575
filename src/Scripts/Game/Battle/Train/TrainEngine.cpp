/*
 * Drives the train frame by frame: turn, update the speed, then move. Move asks FindCurveRail for
 * the x that belongs to the new z, and that call also stores the heading, which TurnToHeading uses
 * on the next frame. The curved piece comes from TrainCollider's Turning; without one the train
 * keeps its x.
 */
#include "Scripts/Game/Battle/Train/TrainEngine.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/Physics/Rigidbody.h"
#include "Scripts/Game/Battle/Rail/CurveRail.h"
#include "Scripts/Game/Battle/Train/TrainCollider.h"
#include "Scripts/TrainGame/TrainGameUI.h"

REGISTER_COMPONENT(TrainEngine);

// Without a TrainCollider the body is not looked up either, and Move and TurnToHeading then do
// nothing.
void TrainEngine::Start() {
    _collider = GetComponent<TrainCollider>();
    if (_collider) _rigidbody = GetComponent<Rigidbody>();
    if (!_collider || !_rigidbody) Log::Error("");
}

void TrainEngine::Update() {
    const float dt = Time::deltaTime();
    TurnToHeading(dt);
    UpdateSpeed();
    Move(dt);
}

void TrainEngine::TurnToHeading(float dt) {
    if (!_rotate || !_rigidbody) return;
    // Covers a share of the remaining turn, 4% at a frame of 0.02 s, so the turn slows as it nears
    // the heading.
    _rigidbody->MoveRotation(Quaternion::Lerp(transform().rotation(), _rotate->rotation(), 2 * dt));
}

bool TrainEngine::Running() const {
    const TrainGameUI* ui = TrainGameUI::Inst.get();
    const GameObject* run = ui ? ui->Run.get() : nullptr;
    return (run && run->activeSelf()) || Input::GetKey("W");
}

// Per frame, not per second, and on while the time scale is 0.
void TrainEngine::UpdateSpeed() {
    if (Running()) {
        // From 5 to 10 takes about 100 frames, and coasting back about 50.
        if (Speed < MaxSpeed) Speed += Accelerate;
        return;
    }
    // Coasting does not raise a speed below MinSpeed: a train starting at 0 stands until it is
    // first run.
    if (Speed > MinSpeed) Speed = std::max(Speed - Decelerate, MinSpeed);
}

void TrainEngine::Move(float dt) {
    if (!_rigidbody) return;
    const float s = Speed;
    const Vector3 pos = transform().position();
    const float step = dt * s;
    float z1 = pos.z + step;
    float x1 = FindCurveRail({pos.x, 0, z1});
    const float m = Vector3(std::fabs(x1 - _prePos.x), 0, step).magnitude();
    // A sideways shift would make the frame's step longer than S * dt: shorten the forward part.
    if (m > s * dt) {
        // With a step of 0.1 and a shift of 0.075, m is 0.125 and the forward part shrinks to 0.1
        // * 0.8 = 0.08. The x is then looked up again, as it must fit the nearer z. m exceeds a
        // length that is not negative here, so the division is never by zero.
        z1 = pos.z + step * (s * dt / m);
        x1 = FindCurveRail({pos.x, 0, z1});
    }
    _rigidbody->MovePosition({x1, 0, z1});
    _prePos = transform().position();
}

// Also sets _rotate when a section is found. On straight rail _rotate is left alone, so the train
// goes on turning to the last section's heading after leaving the piece.
float TrainEngine::FindCurveRail(Vector3 pos) {
    Transform* turning = _collider ? _collider->Turning.get() : nullptr;
    if (!turning) return pos.x;
    const CurveRail* rail = turning->gameObject().GetComponent<CurveRail>();
    const Line* line = rail ? rail->Project(pos) : nullptr;
    if (!line) return pos.x;
    _rotate = line->P1;
    return line->Project(pos).x;
}

bool TrainEngine::IsTurning() const { return _collider && _collider->Turning; }
