/*
 * Holds no state of its own: it works on the interface root it is given and on the global time
 * scale. Pause stops the clock and wires buttons that start it again through ResetTimeScale. Leave
 * restores the clock itself, so a stage can also be left straight from a stopped screen.
 */
#include "Scripts/Game/UI/CampaignStage.h"

#include "Ads/Ad.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Button.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/UI/UIPath.h"

namespace {

// Replaced on every pause, so a press acts once and not once for every pause so far.
void Rewire(Transform* pause, std::string_view path, std::function<void()> action) {
    Button* b = UIPath::Btn(pause, path);
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(action));
}

}  // namespace

void CampaignStage::ShowLanguageButton(Transform& root) {
    const bool chinese = Language::IsChinese();
    UIPath::Show(&root, "Pause/btnLanguage/English", chinese);
    UIPath::Show(&root, "Pause/btnLanguage/Chinese", !chinese);
}

void CampaignStage::Pause(Transform& root, std::function<void()> restart) {
    ShowAd();
    GameObject* panel = UIPath::Child(&root, "Pause");
    if (panel) panel->SetActive(true);
    Time::SetTimeScale(0);
    if (!panel) return;

    // The button actions run after this call has returned, so they hold a Ref and not the local
    // panel pointer.
    const Ref<Transform> pause = &panel->transform();
    Rewire(pause.get(), "btnContinue", [pause] { ResetTimeScale(pause.get()); });
    Rewire(pause.get(), "btnRestart", [pause, restart = std::move(restart)] {
        // The clock runs and the panel is hidden before restart is called, so restart need not
        // undo the pause.
        ResetTimeScale(pause.get());
        if (restart) restart();
    });
    Rewire(pause.get(), "btnLanguage", [pause] {
        // The children are flipped and not set from the language, so this relies on
        // ShowLanguageButton having brought them in step at set-up.
        if (pause) UIPath::FlipChildren(pause->Find("btnLanguage"));
        Language::StaticChangeLanguage(Language::IsChinese() ? Language::English : Language::Chinese);
    });
}

void CampaignStage::ResetTimeScale(Transform* pause) {
    Time::SetTimeScale(1);
    if (pause) pause->gameObject().SetActive(false);
}

void CampaignStage::Leave(const std::string& scene) {
    ShowAd();
    Time::SetTimeScale(1);
    BattlePool::Clear();
    SceneManager::LoadScene(scene);
}

void CampaignStage::ShowAd() {
    if (Ad::Inst) Ad::Inst->ShowAd(false, nullptr);
}
