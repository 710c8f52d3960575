#pragma once
// Animation parameters and a procedural pose driver for the game's block characters.
//
// Parameters: bools, integers, floats and triggers by name (any name; an unset one reads false/0).
// A trigger stays set until the motion it starts takes it, or ResetTrigger clears it; a trigger no
// motion listens to stays set.
//
// The pose driver moves the character's parts, found by name among the animator object's
// descendants (letter case ignored): "body", "head", "armL", "armR", "legL", "legR". Parts that are
// missing are simply not moved. Every pose is an offset from the part's rest pose, taken when the
// part is first found, so templates keep their own proportions.
//
// Which parameters drive which pose is data:
//   runParameter    ("run")    a bool that selects running while true, or a trigger that starts it;
//   standParameter  ("stand")  a trigger that goes back to standing idle;
//   afraidParameter ("afraid") an integer: 1, 2 or 3 select the three afraid poses (cower with arms
//                              over the head, hands up and trembling, sitting hugging the knees);
//                              0 goes back to idle/run;
//   triggers        one-shot motions started by triggers, in priority order (one starts per frame;
//                   the others wait): [{"parameter": "hit", "motion": "Hit"}, …]. Motions: Attack (a
//                   lunge with both arms), Hit (a flinch backwards), Fire (the right arm's recoil).
//   Defaults: hit → Hit, atk → Attack, attack → Attack, fire → Fire.
// speed scales every motion (1 = as designed), runCycle is strides per second while running.
// Bindable methods: SetTrigger(string), ResetTrigger(string).
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

enum class AnimatorMotion { None, Attack, Hit, Fire };
REFLECT_ENUM(AnimatorMotion, None, Attack, Hit, Fire);

enum class AnimatorPose { Idle, Run, Afraid1, Afraid2, Afraid3 };

struct AnimatorTrigger {
    std::string parameter;
    AnimatorMotion motion = AnimatorMotion::None;
    static void Reflect(Fields<AnimatorTrigger>& f) {
        f("parameter", &AnimatorTrigger::parameter)("motion", &AnimatorTrigger::motion);
    }
};

class Animator : public Behaviour {
public:
    static constexpr const char* TypeName = "Animator";

    std::string runParameter = "run";
    std::string standParameter = "stand";
    std::string afraidParameter = "afraid";
    std::vector<AnimatorTrigger> triggers = {{"hit", AnimatorMotion::Hit},
                                             {"atk", AnimatorMotion::Attack},
                                             {"attack", AnimatorMotion::Attack},
                                             {"fire", AnimatorMotion::Fire}};
    float speed = 1;
    float runCycle = 2.2f;
    float runLean = 10;  // degrees the body leans forward while running

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Set and not yet taken by a motion.
    bool IsTriggerSet(const std::string& name) const;
    // How often SetTrigger named the trigger since the animator was made (a set trigger set again
    // counts too), for debugging and tests.
    int TimesSet(const std::string& name) const;

    // What the driver shows: the pose it settles into and the one-shot motion playing over it.
    AnimatorPose pose() const { return pose_; }
    AnimatorMotion motion() const { return motion_; }
    // Seconds into the one-shot motion.
    float motionTime() const { return motionTime_; }
    static float MotionLength(AnimatorMotion m);

    // Advances by dt seconds of game time (the animation module calls it every frame). Without pose, the
    // clock, pose choice and motions advance but the bones stay where they are (nothing draws them).
    void Advance(float dt, bool pose = true);
    // Finds the parts again (after parts were added or replaced).
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<Animator>& f) {
        f("runParameter", &Animator::runParameter)("standParameter", &Animator::standParameter);
        f("afraidParameter", &Animator::afraidParameter)("triggers", &Animator::triggers);
        f("speed", &Animator::speed)("runCycle", &Animator::runCycle)("runLean", &Animator::runLean);
        f.Method("SetTrigger", &Animator::SetTrigger).Method("ResetTrigger", &Animator::ResetTrigger);
    }

private:
    friend class Animators;
    std::unordered_map<std::string, int> timesSet_;
    enum Part { Body, Head, ArmL, ArmR, LegL, LegR, PartCount };
    struct Bone {
        Ref<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        bool bound = false;
    };
    // Offsets from the rest pose: Euler degrees per part and the body's shift.
    struct Offsets {
        Vector3 euler[PartCount];
        Vector3 shift;
        void Add(const Offsets& o, float w);
    };
    void Bind();
    void ChoosePose();
    void StartMotion();
    // Clears a set trigger; false when it was not set.
    bool TakeTrigger(const std::string& name);
    // Entries for the parameters the animator itself reads, made when it is enabled rather than at the
    // first set in the middle of a game; an entry at its default reads as an unset parameter.
    void KnowParameters();
    Offsets PoseOffsets(AnimatorPose p) const;
    Offsets MotionOffsets() const;
    void Apply(const Offsets& o);

    std::unordered_map<std::string, bool> bools_;
    std::unordered_map<std::string, int> ints_;
    std::unordered_map<std::string, float> floats_;
    std::unordered_map<std::string, bool> triggers_;
    int triggersSet_ = 0;  // entries of triggers_ that are true
    bool runLatched_ = false;

    Bone bones_[PartCount];
    bool bindTried_ = false;
    AnimatorPose pose_ = AnimatorPose::Idle;
    float weights_[5] = {1, 0, 0, 0, 0};  // per pose, blended towards the chosen one
    AnimatorMotion motion_ = AnimatorMotion::None;
    float motionTime_ = 0;
    float clock_ = 0;
    float runPhase_ = 0;
    int slot_ = -1;
};
