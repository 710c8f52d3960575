/*
 * Start looks up the labels, binds the buttons and resets the stage's shared earnings; Update then
 * copies the saved counters into the labels. Pausing and leaving are handed to CampaignStage, with
 * this class choosing the stage that follows.
 */
#include "Scripts/TrainGame/TrainGameUI.h"

#include <string>

#include "Platform/Core/Time.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/UI/CampaignStage.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/UIPath.h"

REGISTER_COMPONENT(TrainGameUI);

void TrainGameUI::Start() {
    Inst = this;
    _main = transform().Find("Main");
    Transform* main = _main.get();
    UIPath::Bind(main, "btnPull", [this] { OnSwitchRun(); });

    GameObject* tips = UIPath::Child(main, "game_tips");
    // The stored count rises by one each time OnContinue runs, so the panel shows at 0, 1 and 2
    // and stays hidden from 3 on.
    if (tips) tips->SetActive(PlayerPrefs::GetInt("game_tips", 0) < 3);
    const Ref<GameObject> tipPanel = tips;
    const Ref<Transform> mainRef = _main;
    // Without the tip panel the root is null, so Bind does nothing and the panel's absence is
    // logged only once.
    UIPath::Bind(tips ? &tips->transform() : nullptr, "btnGO", [tipPanel, mainRef] {
        if (tipPanel) tipPanel->SetActive(false);
        UIPath::Show(mainRef.get(), "tip_B", true);
    });

    UIPath::Bind(main, "btnPause", [this] { OnClickPause(); });
    _txtCoin = UIPath::Label(main, "money/Text");
    _txtPeople = UIPath::Label(main, "people/Text");

    UIPath::Bind(&transform(), "GameWin/btnAgain", [this] { OnContinue(); });
    UIPath::Bind(&transform(), "Gameover/btnAgain", [this] { Restart(); });

    // These statics outlive the stage; a Win left over from the last one would keep GameWin from
    // showing and paying in this one.
    GameUI::Win = false;
    GameUI::KillCoin = 0;
    GameUI::RescuePeople = 0;

    // Only when no language is stored; it comes before the language button is set up, so that the
    // button finds a settled choice.
    if (!PlayerPrefs::HasKey("language")) Language::StaticChangeLanguage(Language::Chinese);
    CampaignStage::ShowLanguageButton(transform());
}

// Also at time scale 0, straight from the store.
void TrainGameUI::Update() {
    ShowCounter(_txtCoin.get(), GameUI::GetCoin(), _shownCoin);
    ShowCounter(_txtPeople.get(), GameUI::GetPeople(), _shownPeople);
}

// Only a changed value makes a new text.
void TrainGameUI::ShowCounter(Text* label, int value, std::optional<int>& shown) {
    // An empty shown equals no number, so the first frame writes the label even when the counter
    // is 0.
    if (!label || shown == value) return;
    shown = value;
    label->text = std::to_string(value);
}

// Flips the children of btnPull, the run indicator among them, so one click starts the train and
// the next stops it.
void TrainGameUI::OnSwitchRun() { UIPath::FlipChildren(_main ? _main->Find("btnPull") : nullptr); }

void TrainGameUI::OnClickPause() {
    CampaignStage::Pause(transform(), [this] { Restart(); });
}

void TrainGameUI::ResetTimeScale(Transform* pause) { CampaignStage::ResetTimeScale(pause); }

void TrainGameUI::OnContinue() {
    CampaignStage::Leave("Defence");
    // Saturating, so the count stops at the largest int instead of wrapping to a negative one,
    // which would bring the tips back.
    PlayerPrefs::SetInt("game_tips", Saturating::Add(PlayerPrefs::GetInt("game_tips", 0), 1));
}

void TrainGameUI::Restart() { CampaignStage::Leave("main"); }
