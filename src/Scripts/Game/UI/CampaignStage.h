#pragma once
// What the controllers of both campaign stages ("Train" and "Defence") do alike: the pause panel with
// its language switch, and leaving the stage. `root` is the stage's interface root, the object that
// holds "Pause". A missing child is skipped with an error line naming it; nothing here throws.
#include <functional>
#include <string>

class Transform;

class CampaignStage {
public:
    // At set-up: the language button shows the language it switches to, "Pause/btnLanguage/English"
    // while the language is Chinese and "Pause/btnLanguage/Chinese" otherwise (the other one hidden).
    static void ShowLanguageButton(Transform& root);

    // The pause button's press: an interstitial is asked for, "Pause" shown, time scale 0. The panel's
    // buttons are wired afresh (their code listeners replaced; data bindings stay), so each press runs
    // its action once however often the game was paused: "btnContinue" resumes; "btnRestart" resumes,
    // then runs restart (may be none); "btnLanguage" swaps the shown state of its children and switches
    // between Chinese and English (the game stays paused).
    static void Pause(Transform& root, std::function<void()> restart);

    // Time scale 1 and the pause panel (may be none) hidden.
    static void ResetTimeScale(Transform* pause);

    // Leaves the stage: an interstitial is asked for, time scale 1, every object pool emptied, and the
    // scene loads at the end of the frame.
    static void Leave(const std::string& scene);

    // Asks the ad facade for a throttled interstitial; a stage started without one skips it quietly.
    static void ShowAd();
};
