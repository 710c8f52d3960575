/*
 * Update compares the store's state with _shown each frame and touches the banner only when they
 * differ.
 */
#include "Scripts/SaveWarning.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Game/UI/UIPath.h"

REGISTER_COMPONENT(SaveWarning);

void SaveWarning::Awake() {
    _banner = UIPath::Child(&transform(), "Banner");
    Show(PlayerPrefs::Unsaved());
}

void SaveWarning::Update() {
    if (PlayerPrefs::Unsaved() != _shown) Show(!_shown);
}

void SaveWarning::Show(bool shown) {
    // Recorded even without a banner, so Update does not call again every frame.
    _shown = shown;
    if (GameObject* banner = _banner.get()) banner->SetActive(shown);
}
