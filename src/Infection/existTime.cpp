/*
 * Schedules the object's removal once, with eTime as the delay.
 */
#include "Infection/existTime.h"

REGISTER_COMPONENT(existTime);

void existTime::Start() { Destroy(gameObject(), eTime); }
