/*
 * Passes a scene name from an event binding straight to SceneManager.
 */
#include "Platform/Data/SceneLoader.h"

#include "Platform/Core/SceneManager.h"

void SceneLoader::Load(const std::string& scene) { SceneManager::LoadScene(scene); }

REGISTER_COMPONENT(SceneLoader);
