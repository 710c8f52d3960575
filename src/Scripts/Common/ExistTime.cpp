#include "Scripts/Common/ExistTime.h"

#include "Scripts/Common/Timers.h"

REGISTER_COMPONENT(ExistTime);

void ExistTime::Start() { BeginLifetime(); }

void ExistTime::OnEnable() { BeginLifetime(); }

void ExistTime::OnDestroy() {
    // During a world's teardown the service may be gone already; then there is nothing to cancel.
    if (Timers* timers = Timers::Existing()) timers->Remove(TimerCallback(this, &ExistTime::OnHide));
}

void ExistTime::OnHide(const std::any&) { gameObject().SetActive(false); }

void ExistTime::BeginLifetime() {
    // Start and the first OnEnable both land here: two destroy requests, or one merged timer.
    if (IsDestroy)
        Destroy(gameObject(), Time);
    else
        Timers::Inst().Add(Time, 1, TimerCallback(this, &ExistTime::OnHide), {});
}
