/*
 * Start binds the four buttons, settles the language and then applies the stored settings. A click
 * changes the stored setting first and then calls the matching Update method, which reads it back
 * and sets the buttons from it. The panel therefore keeps no state of its own, and the store alone
 * decides what shows.
 */
#include "Scripts/Infection_Scripts/InfectionUI.h"

#include <functional>
#include <string>

#include "Platform/Audio/AudioListener.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Scripts/Common/Language.h"

REGISTER_COMPONENT(InfectionUI);

namespace {
constexpr const char* kSoundOn = "Setup/btnSoundOn";
constexpr const char* kSoundOff = "Setup/btnSoundOff";
constexpr const char* kEnglish = "Setup/btnEnglish";
constexpr const char* kChinese = "Setup/btnChinese";
constexpr const char* kVolumeKey = "volume";  // 0 = sound on, 1 = sound off
}  // namespace

GameObject* InfectionUI::Child(std::string_view path) const {
    Transform* t = transform().Find(path);
    if (!t) {
        Log::Error(std::string(path));
        return nullptr;
    }
    return &t->gameObject();
}

void InfectionUI::Show(std::string_view path, bool shown) const {
    if (GameObject* g = Child(path)) g->SetActive(shown);
}

void InfectionUI::Start() {
    // The listeners hold this reference and test it before use, so a click that arrives after the
    // component is gone does nothing.
    const Ref<InfectionUI> self(this);
    auto bind = [this](const char* path, std::function<void()> action) {
        GameObject* g = Child(path);
        if (!g) return;
        if (Button* b = g->GetComponent<Button>())
            b->onClick.AddListener(std::move(action));
        else
            Log::Error(std::string(path) + " has no Button");
    };
    bind(kSoundOn, [self] {
        if (self) self->ToggleSound();
    });
    bind(kSoundOff, [self] {
        if (self) self->ToggleSound();
    });
    bind(kEnglish, [self] {
        if (self) self->SwitchLanguage(Language::English);
    });
    bind(kChinese, [self] {
        if (self) self->SwitchLanguage(Language::Chinese);
    });
    // On a first start the labels follow the device while the switch would count "nothing stored"
    // as Chinese and offer English to an English player; settle the language first.
    Language::InitLanguage();
    // Besides the buttons this sets the output volume, so a sound switched off in an earlier
    // session is silent again without a click.
    UpdateVolume();
    UpdateLanguage();
}

void InfectionUI::ToggleSound() {
    // One minus the stored value swaps the two states: 0 becomes 1 and 1 becomes 0. A key never
    // stored reads as 0, so the first click turns the sound off.
    PlayerPrefs::SetInt(kVolumeKey, Saturating::Sub(1, PlayerPrefs::GetInt(kVolumeKey, 0)));
    UpdateVolume();
}

void InfectionUI::SwitchLanguage(int language) {
    Language::StaticChangeLanguage(language);
    UpdateLanguage();
}

void InfectionUI::UpdateVolume() {
    const int volume = PlayerPrefs::GetInt(kVolumeKey, 0);
    Show(kSoundOn, volume == 0);
    Show(kSoundOff, volume == 1);
    AudioListener::SetVolume(volume == 0 ? 1.0f : 0.0f);
}

void InfectionUI::UpdateLanguage() {
    const bool chinese = Language::IsChinese();
    // The button shown is the language to change to, so English is offered while Chinese is on.
    // The sound pair works the other way round and shows the current state.
    Show(kEnglish, chinese);
    Show(kChinese, !chinese);
}
