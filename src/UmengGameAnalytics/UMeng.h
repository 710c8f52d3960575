#pragma once
#include "Platform/Core/Behaviour.h"

// Starts the analytics service once per process, the first time such a behaviour comes to life.
class UMeng : public Behaviour {
public:
    static inline bool IsInit = false;
    static constexpr const char* Channel = "Google";

    void Start() override;
};
