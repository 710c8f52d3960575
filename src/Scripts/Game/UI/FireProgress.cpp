/*
 * Keeps the ammunition count and redraws its bar and warning on each fixed step. DecBulletCount
 * lowers the count, a timed tick raises it, and SetInfinite suspends the lowering until a timer
 * calls ResetInfinite. Both changes are clamped, so the count stays between 0 and the total.
 */
#include "Scripts/Game/UI/FireProgress.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/UI/Image.h"
#include "Scripts/Common/Timers.h"
#include "Scripts/Game/Battle/PlayerControl.h"

REGISTER_COMPONENT(FireProgress);

namespace {
void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->SetActive(on);
}
}  // namespace

void FireProgress::Start() {
    Inst = this;
    Show(Warning, false);
    _totalBulletCount = kCapacity;
    _bulletCount = kCapacity;
    _time = Time::time();
}

void FireProgress::FixedUpdate() {
    // Converted before dividing, since whole-number division would give 0 for every count below
    // full.
    const float r = float(_bulletCount) / float(_totalBulletCount);
    if (Image* bar = Progress.get()) bar->transform().SetLocalScale({r, 1, 1});
    // Strictly below: 9 of 50 bullets shows the warning, 10 of 50 does not.
    Show(Warning, r < kWarningBelow);
    const float now = Time::time();
    if (_time > now) return;
    _time = now + kRefillTick;
    // Never refills while the player aims.
    if (PlayerControl* control = PlayerControl::Inst.get(); control && !control->Fire) AddBulletCount();
}

void FireProgress::OnDestroy() {
    // A timer still pending would otherwise call into a destroyed object.
    if (Timers* timers = Timers::Existing())
        timers->Remove(TimerCallback(this, &FireProgress::ResetInfinite));
}

void FireProgress::AddBulletCount() { _bulletCount = std::min(_bulletCount + 1, _totalBulletCount); }

void FireProgress::DecBulletCount() {
    if (!Infinite) _bulletCount = std::max(_bulletCount - 1, 0);
}

void FireProgress::SetInfinite(float time) {
    Show(InfiniteUI, true);
    Infinite = true;
    // Filled at once, so the bar is full when the unlimited time ends and shots count again.
    _bulletCount = _totalBulletCount;
    Timers::Inst().Add(time, 1, TimerCallback(this, &FireProgress::ResetInfinite), {});
}

void FireProgress::ResetInfinite(const std::any&) {
    Show(InfiniteUI, false);
    Infinite = false;
}
