#include "Scripts/TrainGame/TrainGameUI.h"

#include <string>

#include "Ads/Ad.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(TrainGameUI);

namespace {

Button* ButtonAt(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}

template <class F>
void Bind(Transform* root, std::string_view path, F&& f) {
    if (Button* b = ButtonAt(root, path)) b->onClick.AddListener(std::forward<F>(f));
}

Text* LabelAt(Transform* root, std::string_view path) {
    Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

void SetShown(Transform* root, std::string_view path, bool shown) {
    if (Transform* t = root ? root->Find(path) : nullptr) t->gameObject().SetActive(shown);
}

void FlipChildren(Transform* parent) {
    if (!parent) return;
    for (Transform* child : parent->children())
        child->gameObject().SetActive(!child->gameObject().activeSelf());
}

void AskForAdvert() {
    if (Ad::Inst) Ad::Inst->ShowAd(false, nullptr);
}

}  // namespace

void TrainGameUI::Start() {
    Inst = this;
    _main = transform().Find("Main");
    Transform* main = _main.get();
    Bind(main, "btnPull", [this] { OnSwitchRun(); });

    Transform* tips = main ? main->Find("game_tips") : nullptr;
    if (tips) tips->gameObject().SetActive(PlayerPrefs::GetInt("game_tips", 0) < 3);
    Ref<Transform> tipPanel = tips;
    Ref<Transform> mainRef = _main;
    Bind(tips, "btnGO", [tipPanel, mainRef] {
        if (tipPanel) tipPanel->gameObject().SetActive(false);
        SetShown(mainRef.get(), "tip_B", true);
    });

    Bind(main, "btnPause", [this] { OnClickPause(); });
    _txtCoin = LabelAt(main, "money/Text");
    _txtPeople = LabelAt(main, "people/Text");

    Bind(&transform(), "GameWin/btnAgain", [this] { OnContinue(); });
    Bind(&transform(), "Gameover/btnAgain", [this] { Restart(); });

    GameUI::Win = false;
    GameUI::KillCoin = 0;
    GameUI::RescuePeople = 0;

    if (!PlayerPrefs::HasKey("language")) Language::StaticChangeLanguage(Language::Chinese);
    const bool chinese = Language::IsChinese();
    SetShown(&transform(), "Pause/btnLanguage/English", chinese);
    SetShown(&transform(), "Pause/btnLanguage/Chinese", !chinese);
}

// Also at time scale 0, straight from the store.
void TrainGameUI::Update() {
    ShowCounter(_txtCoin.get(), GameUI::GetCoin(), _shownCoin);
    ShowCounter(_txtPeople.get(), GameUI::GetPeople(), _shownPeople);
}

void TrainGameUI::ShowCounter(Text* label, int value, std::optional<int>& shown) {
    if (!label || shown == value) return;
    shown = value;
    label->text = std::to_string(value);
}

void TrainGameUI::OnSwitchRun() { FlipChildren(_main ? _main->Find("btnPull") : nullptr); }

void TrainGameUI::OnClickPause() {
    AskForAdvert();
    SetShown(&transform(), "Pause", true);
    Time::SetTimeScale(0);
}

void TrainGameUI::ResetTimeScale(Transform* pause) {
    Time::SetTimeScale(1);
    if (pause) pause->gameObject().SetActive(false);
}

void TrainGameUI::OnContinue() {
    AskForAdvert();
    Time::SetTimeScale(1);
    BattlePool::Clear();
    SceneManager::LoadScene("Defence");
    PlayerPrefs::SetInt("game_tips", PlayerPrefs::GetInt("game_tips", 0) + 1);
}

void TrainGameUI::Restart() {
    AskForAdvert();
    Time::SetTimeScale(1);
    BattlePool::Clear();
    SceneManager::LoadScene("main");
}
