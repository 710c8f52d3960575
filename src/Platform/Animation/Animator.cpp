/*
 * Turns named parameters into part rotations once per Advance call. The clocks move first and a
 * finished motion ends, then ChoosePose and StartMotion consume triggers, the pose weights blend,
 * and the summed offsets are written over the rest pose. Both consumers go through TakeTrigger, so
 * a trigger has one effect and the pose parameters get first pick. The rest pose is read from the
 * live transforms in Bind, so the parts must be at rest whenever that runs.
 */
#include "Platform/Animation/Animator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Platform/Animation/Animators.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/World.h"

REGISTER_COMPONENT(Animator);

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr float kBlendPerSecond = 6;  // pose changes take a sixth of a second
constexpr const char* kPartNames[] = {"body", "head", "arml", "armr", "legl", "legr"};

float Smooth(float x) {
    // Clamping lets callers pass times outside their range. The curve is flat at both ends: 0.25
    // gives 0.0625 * 2.5 = 0.156, and 0.5 gives 0.5.
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}
// Up in `rise` seconds, back down by `total`.
float Pulse(float t, float rise, float total) {
    if (t < rise) return Smooth(t / rise);
    // With rise 0.15 and total 0.5, a time of 0.325 is halfway down and gives 0.5. The lower bound
    // avoids a division by zero when rise equals total.
    return 1 - Smooth((t - rise) / std::max(1e-4f, total - rise));
}
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void Animator::Offsets::Add(const Offsets& o, float w) {
    if (w == 0) return;
    for (int i = 0; i < PartCount; ++i) euler[i] += o.euler[i] * w;
    shift += o.shift * w;
}

// ---- parameters ----

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    // A bool entry wins over a trigger of the same name, even when it is false.
    if (it != bools_.end()) return it->second;
    return IsTriggerSet(name);
}
void Animator::SetInteger(const std::string& name, int value) { ints_[name] = value; }
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetTrigger(const std::string& name) {
    bool& set = triggers_[name];
    // Must come before the assignment: it counts only a change from false to true, so setting a
    // trigger twice still needs one take to bring the count back.
    triggersSet_ += !set;
    set = true;
    ++timesSet_[name];
}
int Animator::TimesSet(const std::string& name) const {
    auto it = timesSet_.find(name);
    return it == timesSet_.end() ? 0 : it->second;
}
void Animator::ResetTrigger(const std::string& name) { TakeTrigger(name); }

bool Animator::TakeTrigger(const std::string& name) {
    // Taken triggers keep their entry: setting them again allocates nothing.
    if (triggersSet_ == 0) return false;
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    --triggersSet_;
    return true;
}

// try_emplace keeps existing values, so enabling the animator again loses no pending trigger. No
// bool entry is made for runParameter, because in ChoosePose its mere presence would override the
// trigger-driven latch.
void Animator::KnowParameters() {
    auto know = [this](const std::string& trigger) {
        triggers_.try_emplace(trigger, false);
        timesSet_.try_emplace(trigger, 0);
    };
    if (!runParameter.empty()) know(runParameter);
    if (!standParameter.empty()) know(standParameter);
    for (const AnimatorTrigger& t : triggers) know(t.parameter);
    if (!afraidParameter.empty()) ints_.try_emplace(afraidParameter, 0);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// Advance ends a motion at this length, and MotionOffsets uses the same value to bring its curves
// back to zero by then, so the parts do not jump when the motion ends.
float Animator::MotionLength(AnimatorMotion m) {
    switch (m) {
        case AnimatorMotion::Attack:
            return 0.5f;
        case AnimatorMotion::Hit:
            return 0.4f;
        case AnimatorMotion::Fire:
            return 0.3f;
        case AnimatorMotion::None:
            break;
    }
    return 0;
}

// ---- module ----

void Animator::OnEnable() {
    KnowParameters();
    if (Animators* m = Animators::Of(World::Current())) m->Add(*this);
}

void Animator::OnDisable() {
    if (Animators* m = Animators::Of(World::Current())) m->Remove(*this);
}

void Animator::Rebind() {
    for (Bone& b : bones_) {
        // Put bound parts back at rest before they are looked up afresh.
        if (Transform* t = b.transform.get()) {
            // Bind takes the current transform as the rest pose. Without this step the offsets now
            // applied would become part of it and build up with every rebind.
            t->SetLocalPosition(b.restPosition);
            t->SetLocalRotation(b.restRotation);
        }
        b = Bone{};
    }
    bindTried_ = false;
}

void Animator::Bind() {
    bindTried_ = true;
    // Children are pushed in reverse so that the stack pops them in their own order, parents
    // before descendants. When several objects share a part name, the first one met is bound. The
    // animator's own object is not considered.
    std::vector<Transform*> stack(transform().children().rbegin(), transform().children().rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        std::string name = Lower(t->gameObject().name);
        for (int i = 0; i < PartCount; ++i) {
            if (bones_[i].bound || name != kPartNames[i]) continue;
            bones_[i] = {t, t->localPosition(), t->localRotation(), true};
        }
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
}

// ---- the driver ----

void Animator::ChoosePose() {
    if (!runParameter.empty() && TakeTrigger(runParameter)) runLatched_ = true;
    // Stand is taken after run, so when both are set in one frame the character stands.
    if (!standParameter.empty() && TakeTrigger(standParameter)) runLatched_ = false;
    bool running = runLatched_;
    // Once a bool of this name exists it decides alone, and the latch is ignored.
    if (auto it = bools_.find(runParameter); it != bools_.end()) running = it->second;
    int afraid = afraidParameter.empty() ? 0 : GetInteger(afraidParameter);
    // A value of 2 gives Afraid1 + 2 - 1 = Afraid2, and 7 is capped to Afraid3. Zero and negative
    // values fall through to run or idle.
    if (afraid >= 1)
        pose_ = static_cast<AnimatorPose>(static_cast<int>(AnimatorPose::Afraid1) + std::min(afraid, 3) - 1);
    else
        pose_ = running ? AnimatorPose::Run : AnimatorPose::Idle;
}

void Animator::StartMotion() {
    // One motion starts per frame, the first in priority order; the others wait their turn.
    if (triggersSet_ == 0) return;
    for (const AnimatorTrigger& t : triggers) {
        if (!TakeTrigger(t.parameter)) continue;
        // A trigger mapped to None is still consumed and uses up this frame's start. Any other
        // replaces the motion that is playing, from time zero.
        if (t.motion != AnimatorMotion::None) {
            motion_ = t.motion;
            motionTime_ = 0;
        }
        return;
    }
}

void Animator::Advance(float dt, bool pose) {
    if (!bindTried_) Bind();
    for (const Bone& b : bones_)
        if (b.bound && !b.transform) {
            // A bound part has been destroyed. Both calls reset the array being looped over, hence
            // the break. A part that is not found again ends up unbound, so the search does not
            // repeat every frame.
            Rebind();
            Bind();
            break;
        }
    // A negative or non-finite speed freezes the animation instead of running it backwards or
    // spoiling the clocks. Triggers are still consumed while it is frozen.
    float t = std::isfinite(speed) ? std::max(0.0f, dt * speed) : 0.0f;
    clock_ += t;
    // The phase is accumulated, so changing runCycle alters the pace without a jump in the legs.
    // At 2.2 strides per second, 0.1 s adds 0.22 of a turn.
    runPhase_ = std::fmod(runPhase_ + kTwoPi * runCycle * t, kTwoPi);
    if (motion_ != AnimatorMotion::None) {
        motionTime_ += t;
        // Expiry is checked before StartMotion, so a waiting trigger can start its motion in the
        // same frame the old one ends.
        if (motionTime_ >= MotionLength(motion_)) {
            motion_ = AnimatorMotion::None;
            motionTime_ = 0;
        }
    }
    ChoosePose();
    StartMotion();

    float sum = 0;
    for (int i = 0; i < 5; ++i) {
        float target = i == static_cast<int>(pose_) ? 1.0f : 0.0f;
        // Weights need not add up to 1 when a blend is interrupted. From idle 0.7 and run 0.3,
        // 0.05 s towards Afraid1 gives 0.4, 0 and 0.3. Dividing by the sum 0.7 below makes these
        // 0.57 and 0.43, so the pose keeps its full strength.
        weights_[i] = Mathf::MoveTowards(weights_[i], target, t * kBlendPerSecond);
        sum += weights_[i];
    }
    if (!pose) return;
    Offsets o;
    for (int i = 0; i < 5; ++i)
        if (weights_[i] > 0 && sum > 0) o.Add(PoseOffsets(static_cast<AnimatorPose>(i)), weights_[i] / sum);
    // The motion is added at full weight on top of the blended pose, so a hit shows while running
    // too.
    o.Add(MotionOffsets(), 1);
    Apply(o);
}

Animator::Offsets Animator::PoseOffsets(AnimatorPose p) const {
    Offsets o;
    auto& e = o.euler;
    const float breathe = std::sin(kTwoPi * 0.5f * clock_);
    const float tremble = std::sin(kTwoPi * 9.0f * clock_);
    switch (p) {
        case AnimatorPose::Idle:
            e[Body] = {1.5f * breathe, 0, 0};
            e[Head] = {2.0f * std::sin(kTwoPi * 0.5f * clock_ + 1), 0, 0};
            e[ArmL] = {0, 0, -4 - 2 * breathe};
            e[ArmR] = {0, 0, 4 + 2 * breathe};
            o.shift = {0, 0.012f * breathe, 0};
            break;
        case AnimatorPose::Run: {
            const float s = std::sin(runPhase_);
            e[LegL] = {38 * s, 0, 0};
            e[LegR] = {-38 * s, 0, 0};
            e[ArmL] = {-32 * s, 0, -6};
            e[ArmR] = {32 * s, 0, 6};
            e[Body] = {runLean, 6 * s, 0};
            e[Head] = {-6, -4 * s, 0};
            // The absolute value gives two bounces per stride, one for each leg, between -0.03 and
            // 0.03.
            o.shift = {0, 0.06f * std::abs(std::sin(runPhase_)) - 0.03f, 0};
            break;
        }
        case AnimatorPose::Afraid1:  // cower, arms over the head
            e[Body] = {20, 0, 2.5f * tremble};
            e[Head] = {25, 0, 2.5f * tremble};
            e[ArmL] = {-150, 0, 20};
            e[ArmR] = {-150, 0, -20};
            e[LegL] = {0, 0, -6};
            e[LegR] = {0, 0, 6};
            o.shift = {0, -0.12f, 0};
            break;
        case AnimatorPose::Afraid2:  // hands up, trembling
            e[Body] = {-6, 0, 0};
            e[Head] = {-10, 0, 1.5f * tremble};
            e[ArmL] = {0, 0, -165 + 4 * tremble};
            e[ArmR] = {0, 0, 165 - 4 * tremble};
            o.shift = {0, 0.01f * tremble, 0};
            break;
        case AnimatorPose::Afraid3:  // sitting on the ground, hugging the knees, rocking
            e[Body] = {22 + 5 * std::sin(kTwoPi * 1.5f * clock_), 0, 0};
            e[Head] = {25, 0, 0};
            e[ArmL] = {-65, 0, 12};
            e[ArmR] = {-65, 0, -12};
            e[LegL] = {-80, 0, 4};
            e[LegR] = {-80, 0, -4};
            o.shift = {0, -0.72f, 0};
            break;
    }
    return o;
}

Animator::Offsets Animator::MotionOffsets() const {
    Offsets o;
    auto& e = o.euler;
    const float t = motionTime_;
    switch (motion_) {
        case AnimatorMotion::None:
            break;
        case AnimatorMotion::Attack: {  // lunge forward, both arms grabbing
            float k = Pulse(t, 0.15f, MotionLength(motion_));
            e[Body] = {25 * k, 0, 0};
            e[Head] = {-10 * k, 0, 0};
            e[ArmL] = {-95 * k, 0, 8 * k};
            e[ArmR] = {-95 * k, 0, -8 * k};
            o.shift = {0, 0, 0.3f * k};
            break;
        }
        case AnimatorMotion::Hit: {  // flinch backwards with a shake
            float k = Pulse(t, 0.06f, MotionLength(motion_));
            // The shake runs at 14 cycles per second and is scaled by k, so it dies out with the
            // flinch.
            e[Body] = {-22 * k, 0, 6 * k * std::sin(kTwoPi * 14 * t)};
            e[Head] = {-20 * k, 0, 0};
            e[ArmL] = {0, 0, -35 * k};
            e[ArmR] = {0, 0, 35 * k};
            o.shift = {0, 0, -0.12f * k};
            break;
        }
        case AnimatorMotion::Fire: {  // aim with the right arm, kick up on the shot
            // The aim is complete at 0.05 s and starts to drop at 0.3 - 0.08 = 0.22 s. The kick
            // peaks at 0.03 s and is over by 0.18 s, while the arm is still held up.
            float hold = std::min(Smooth(t / 0.05f), Smooth((MotionLength(motion_) - t) / 0.08f));
            float kick = t < 0.18f ? Pulse(t, 0.03f, 0.18f) : 0.0f;
            e[ArmR] = {-90 * hold + 18 * kick, 0, 0};
            e[ArmL] = {-60 * hold, 0, -15 * hold};
            e[Body] = {-3 * kick, 0, 0};
            o.shift = {0, 0, -0.06f * kick};
            break;
        }
    }
    return o;
}

void Animator::Apply(const Offsets& o) {
    for (int i = 0; i < PartCount; ++i) {
        Bone& b = bones_[i];
        Transform* t = b.transform.get();
        if (!t) continue;
        // Starting from the stored rest rotation each time keeps offsets from accumulating over
        // frames. It also overwrites any rotation other code gave a bound part.
        t->SetLocalRotation(b.restRotation * Quaternion::Euler(o.euler[i]));
        if (i == Body) t->SetLocalPosition(b.restPosition + o.shift);
    }
}
