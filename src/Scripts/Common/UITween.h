#pragma once
// A short piece of UI motion that replays every time its object is shown: after Delay seconds it
// blends, over Duration, the alpha of every graphic below it (From → To, times each graphic's own
// alpha, kept within 0..1, so a From above 1 holds full strength for a while), its scale
// (FromScale → 1) and its place (the authored place + Offset → + EndOffset).
// HideAtEnd switches the object off when the motion is over. Fades, banners and "+200" popups are
// data on top of it. Unscaled: it runs on real time, through a paused game.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/Math/Math.h"

class Graphic;

class UITween : public Behaviour {
public:
    float Delay = 0;
    float Duration = 0.4f;
    float From = 1, To = 1;
    float FromScale = 1;
    Vector2 Offset, EndOffset;
    bool HideAtEnd = false;
    bool Unscaled = false;

    static void Reflect(Fields<UITween>& f) {
        f("Delay", &UITween::Delay)("Duration", &UITween::Duration)("From", &UITween::From)("To",
                                                                                            &UITween::To);
        f("FromScale", &UITween::FromScale)("Offset", &UITween::Offset)("EndOffset", &UITween::EndOffset);
        f("HideAtEnd", &UITween::HideAtEnd)("Unscaled", &UITween::Unscaled);
        f.Method("Play", &UITween::Play);
    }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Starts the motion again from its beginning.
    void Play();
    // 0 before the motion, 1 once it is over.
    float progress() const;

private:
    void Apply(float t);

    struct Tinted {
        Ref<Graphic> graphic;
        float alpha;
    };
    std::vector<Tinted> graphics_;
    Vector2 home_;
    Vector3 scale_ = Vector3::one();
    float elapsed_ = 0;
    bool done_ = false;
};
