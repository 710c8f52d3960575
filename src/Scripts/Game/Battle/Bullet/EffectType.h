#pragma once
// What a bullet does besides its damage.
#include <cstdint>

#include "Platform/Data/Reflect.h"

enum class EffectType : int32_t {
    None = 0,
    // A hit makes the struck zombie release a chain bullet at its nearest fellow zombie.
    Flash = 1,
    // The bullet homes in on the nearest zombie ahead of it.
    Trace = 2,
};
REFLECT_ENUM(EffectType, None, Flash, Trace);
