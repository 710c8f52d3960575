#pragma once
// The ears of the scene. Its master volume (0..1) scales every sound the game plays; it is
// process-wide and stays as set across scene loads. The component itself carries no data: scenes
// may put one on the camera as a marker.
#include "Platform/Core/Behaviour.h"

class AudioListener : public Behaviour {
public:
    static constexpr const char* TypeName = "AudioListener";

    static float volume();
    // Clamped to 0..1 (anything not a number counts as 0); applies at once, also to sounds playing.
    static void SetVolume(float v);
};
