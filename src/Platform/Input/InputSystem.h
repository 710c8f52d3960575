#pragma once
// Step 1 of every frame: reads the window's events (keys, mouse, touches, gamepad) or plays the
// input script, into Input's state for this frame.
#include "Platform/Core/World.h"

class InputSystem : public Subsystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    void BeginFrame() override;
    void EndFrame() override;

private:
    void PollPlatformEvents();
    World& world_;
    void* gamepad_ = nullptr;
    Vector2 stick_;
};
