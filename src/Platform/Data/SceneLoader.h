#pragma once
// Loads a scene by name from an event binding (the main menu's Rescue card loads "Train").
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SceneLoader : public Behaviour {
public:
    static constexpr const char* TypeName = "SceneLoader";
    void Load(const std::string& scene);

    static void Reflect(Fields<SceneLoader>& f) { f.Method("Load", &SceneLoader::Load); }
};
