/*
 * Answers clock queries from the current world's TimeState and stores nothing, so a switch of
 * world switches every clock read through now(). With no current world those reads throw
 * std::logic_error.
 */
#include "Platform/Core/Time.h"

#include "Platform/Core/World.h"

namespace {
const TimeState& now() { return World::Current().time(); }
}  // namespace

double Time::timeAsDouble() {
    const TimeState& t = now();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::time() { return float(timeAsDouble()); }
float Time::deltaTime() {
    const TimeState& t = now();
    return t.inFixedStep ? TimeState::fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return now().unscaledDeltaTime; }
float Time::unscaledTime() { return float(now().unscaledTime); }
float Time::fixedTime() { return float(now().fixedTime); }
// Read from the type, not from a world, so it works without one.
float Time::fixedDeltaTime() { return TimeState::fixedDeltaTime; }
float Time::timeScale() { return now().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int Time::frameCount() { return int(now().frameCount); }
float Time::realtimeSinceStartup() { return float(now().realtimeSinceStartup); }
