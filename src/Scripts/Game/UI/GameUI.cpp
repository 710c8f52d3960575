/*
 * Runs the campaign screen and keeps the player's progress. Awake finds the labels, binds the
 * buttons and sets the kills still needed; Update redraws the numbers and declares the win once
 * none are left. Coins, people, kills, level and owned soldiers live in PlayerPrefs and not in
 * this object, so each change is a read followed by a write, and the labels follow on the next
 * Update. Pausing and leaving go through CampaignStage.
 */
#include "Scripts/Game/UI/GameUI.h"

#include <algorithm>
#include <string>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/DefendGame/SoldierHeadUI.h"
#include "Scripts/Game/UI/CampaignStage.h"
#include "Scripts/Game/UI/UIPath.h"

REGISTER_COMPONENT(GameUI);

// Constructor and destructor are defined here, where SoldierHeadUI is a complete type, because the
// owning pointer needs that to delete it.
GameUI::GameUI() = default;
GameUI::~GameUI() = default;

void GameUI::Awake() {
    Inst = this;
    // The button actions capture this Ref and test it, so a click does nothing once the screen is
    // gone.
    const Ref<GameUI> self(this);
    GameObject* main = UIPath::Child(&transform(), "Main");
    _main = main ? &main->transform() : nullptr;
    UIPath::Bind(_main.get(), "btnPause", [self] {
        if (self) self->OnClickPause();
    });
    _txtCoin = UIPath::Label(_main.get(), "money/Text");
    _txtPeople = UIPath::Label(_main.get(), "people/Text");
    _txtKill = UIPath::Label(_main.get(), "Mission/Amounttxt");

    // Soldier 0 is owned from the start; the key is written before the roster is built below.
    SetSoldier(0);

    if (main) {
        GameObject* noMoney = UIPath::Child(_main.get(), "NoMoney");
        GameObject* noPeople = UIPath::Child(_main.get(), "NoPeople");
        _roster = std::make_unique<SoldierHeadUI>(main->transform(), noMoney, noPeople);
        SoldierUI = _roster.get();
    }

    UIPath::Bind(&transform(), "GameWin/btnAgain", [self] {
        if (self) self->OnContinue();
    });
    UIPath::Bind(&transform(), "Gameover/btnAgain", [self] {
        if (self) self->Restart();
    });

    // Level 1 needs 20 kills and level 4 needs 50, up to MaxMission. This must be stored before
    // the first Update, which would take a leftover count of zero for a win.
    SetKill(std::min(Saturating::Add(Saturating::Mul(GetLevel(), 10), 10), MaxMission));
    Win = false;
    KillCoin = 0;
    RescuePeople = 0;
    CampaignStage::ShowLanguageButton(transform());
}

void GameUI::Update() {
    UIPath::SetNumber(_txtCoin.get(), GetCoin());
    UIPath::SetNumber(_txtPeople.get(), GetPeople());
    UIPath::SetNumber(_txtKill.get(), GetKill());
    if (GetKill() <= 0) GameWin(&transform());
}

void GameUI::OnDestroy() {
    // Cleared only while it still points to this screen's own roster, and before that roster is
    // deleted, so no dangling reference is left and another screen's roster is not dropped.
    if (SoldierUI == _roster.get()) SoldierUI = nullptr;
    _roster.reset();
}

void GameUI::OnClickPause() {
    CampaignStage::Pause(transform(), [self = Ref<GameUI>(this)] {
        if (self) self->Restart();
    });
}

void GameUI::OnContinue() {
    // Saved before leaving, so the scene loaded next reads the new level.
    SetLevel(Saturating::Add(GetLevel(), 1));
    CampaignStage::Leave("Train");
}

void GameUI::Restart() { CampaignStage::Leave("main"); }

void GameUI::ResetTimeScale(Transform* pause) { CampaignStage::ResetTimeScale(pause); }

void GameUI::GameWin(Transform* root) {
    // Update calls this every frame while no kills are left; without the flag the earnings would
    // be paid again each time.
    if (Win) return;
    Win = true;
    Time::SetTimeScale(0);
    UIPath::Show(root, "GameWin", true);
    UIPath::SetNumber(root, "GameWin/Coin", KillCoin);
    UIPath::SetNumber(root, "GameWin/PeopleCoin", RescuePeople);
    // The earnings were credited one by one during play; the win pays them once more.
    AddCoin(KillCoin);
    AddPeople(RescuePeople);
}

// Changes no balance and no progress, so a second soldier touched after the first has no further
// effect.
void GameUI::GameOver(Transform* root) {
    Time::SetTimeScale(0);
    UIPath::Show(root, "Gameover", true);
}

// Callers check the balance before they spend; the sums stop at the ends of the 32-bit range.

int GameUI::GetCoin() { return PlayerPrefs::GetInt("coin", 0); }
void GameUI::AddCoin(int coin) { PlayerPrefs::SetInt("coin", Saturating::Add(GetCoin(), coin)); }
void GameUI::DecCoin(int coin) {
    PlayerPrefs::SetInt("coin", Saturating::Sub(GetCoin(), coin));
    RefreshRoster();
}

int GameUI::GetPeople() { return PlayerPrefs::GetInt("people", 0); }
void GameUI::AddPeople(int people) {
    PlayerPrefs::SetInt("people", Saturating::Add(GetPeople(), people));
    RefreshRoster();
}
void GameUI::DecPeople(int people) { PlayerPrefs::SetInt("people", Saturating::Sub(GetPeople(), people)); }

int GameUI::GetKill() { return PlayerPrefs::GetInt("kill", 0); }
void GameUI::SetKill(int kill) { PlayerPrefs::SetInt("kill", kill); }
// The count may drop below zero when a call takes more than is left; the test in Update is <= 0,
// so the win is still seen.
void GameUI::DecKill(int kill) { PlayerPrefs::SetInt("kill", Saturating::Sub(GetKill(), kill)); }

int GameUI::GetLevel() { return PlayerPrefs::GetInt("level", 1); }
void GameUI::SetLevel(int level) { PlayerPrefs::SetInt("level", level); }

// Ownership is the presence of the key, not its value, so soldier 0 counts as owned although the
// stored number is 0.
bool GameUI::GetSoldier(int soldier) { return PlayerPrefs::HasKey("soldier" + std::to_string(soldier)); }
void GameUI::SetSoldier(int soldier) { PlayerPrefs::SetInt("soldier" + std::to_string(soldier), soldier); }

void GameUI::RefreshRoster() {
    // There is no roster when the screen has no "Main" child; balances can still change then.
    if (SoldierHeadUI* roster = SoldierUI.get()) roster->Refresh();
}
