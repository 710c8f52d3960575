#pragma once
// The squad's ammunition bar: 50 bullets, drawn by every third soldier's shots, refilled by one bullet
// per 0.05 s of game clock while the player is not aiming; a warning below a fifth.
#include <any>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Image.h"

class FireProgress : public Behaviour {
public:
    static inline Ref<FireProgress> Inst;

    Ref<Image> Progress;
    Ref<GameObject> Warning;
    Ref<GameObject> InfiniteUI;
    // Unlimited ammunition: shots take nothing.
    bool Infinite = false;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    int BulletCount() const { return _bulletCount; }
    int TotalBulletCount() const { return _totalBulletCount; }
    void AddBulletCount();
    void DecBulletCount();
    // Unlimited ammunition for time seconds.
    void SetInfinite(float time);
    void ResetInfinite(const std::any& param);
    void ResetInfinite() { ResetInfinite(std::any{}); }

    static void Reflect(Fields<FireProgress>& f) {
        f("Progress", &FireProgress::Progress)("Warning", &FireProgress::Warning);
        f("InfiniteUI", &FireProgress::InfiniteUI);
        f.Method("AddBulletCount", &FireProgress::AddBulletCount);
        f.Method("DecBulletCount", &FireProgress::DecBulletCount);
        f.Method("SetInfinite", &FireProgress::SetInfinite);
        f.Method("ResetInfinite", static_cast<void (FireProgress::*)()>(&FireProgress::ResetInfinite));
    }

private:
    static constexpr int kCapacity = 50;
    static constexpr float kRefillTick = 0.05f;
    static constexpr float kWarningBelow = 0.2f;

    int _totalBulletCount = kCapacity;
    int _bulletCount = kCapacity;
    float _time = 0;
};
