#pragma once
// The Train stage's controller, on its interface root: the run switch, the coin and people counters,
// the first-time tip panel, the pause panel with its language switch, and the buttons of the win and
// loss panels, which leave the stage ("Defence" after a win, "main" after a loss).
#include <optional>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class Text;

class TrainGameUI : public Behaviour {
public:
    static inline Ref<TrainGameUI> Inst;

    // The run indicator, one of the children of "Main/btnPull": shown, the train runs.
    Ref<GameObject> Run;

    void Start() override;
    void Update() override;

    void OnSwitchRun();
    void OnClickPause();
    void OnContinue();
    void Restart();
    // Resumes and hides the given pause panel.
    void ResetTimeScale(Transform* pause);

    static void Reflect(Fields<TrainGameUI>& f) { f("Run", &TrainGameUI::Run); }

private:
    static void ShowCounter(Text* label, int value, std::optional<int>& shown);

    Ref<Transform> _main;
    Ref<Text> _txtCoin;
    Ref<Text> _txtPeople;
    // What the labels show, so that a frame without a change writes nothing.
    std::optional<int> _shownCoin;
    std::optional<int> _shownPeople;
};
