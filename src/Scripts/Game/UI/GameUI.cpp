#include "Scripts/Game/UI/GameUI.h"

#include <string>

#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"

REGISTER_COMPONENT(GameUI);

namespace {

void ShowChild(Transform* root, std::string_view path) {
    if (Transform* t = root ? root->Find(path) : nullptr) t->gameObject().SetActive(true);
}

void SetLabel(Transform* root, std::string_view path, int value) {
    Transform* t = root ? root->Find(path) : nullptr;
    if (Text* label = t ? t->gameObject().GetComponent<Text>() : nullptr) label->text = std::to_string(value);
}

}  // namespace

void GameUI::GameWin(Transform* root) {
    if (Win) return;
    Win = true;
    Time::SetTimeScale(0);
    ShowChild(root, "GameWin");
    SetLabel(root, "GameWin/Coin", KillCoin);
    SetLabel(root, "GameWin/PeopleCoin", RescuePeople);
    // The earnings were credited one by one during play; the win pays them once more.
    AddCoin(KillCoin);
    AddPeople(RescuePeople);
}

void GameUI::GameOver(Transform* root) {
    Time::SetTimeScale(0);
    ShowChild(root, "Gameover");
}

// No clamping anywhere: callers check the balance before they spend.

int GameUI::GetCoin() { return PlayerPrefs::GetInt("coin", 0); }
void GameUI::AddCoin(int coin) { PlayerPrefs::SetInt("coin", GetCoin() + coin); }
void GameUI::DecCoin(int coin) {
    PlayerPrefs::SetInt("coin", GetCoin() - coin);
    RefreshRoster();
}

int GameUI::GetPeople() { return PlayerPrefs::GetInt("people", 0); }
void GameUI::AddPeople(int people) {
    PlayerPrefs::SetInt("people", GetPeople() + people);
    RefreshRoster();
}
void GameUI::DecPeople(int people) { PlayerPrefs::SetInt("people", GetPeople() - people); }

int GameUI::GetKill() { return PlayerPrefs::GetInt("kill", 0); }
void GameUI::SetKill(int kill) { PlayerPrefs::SetInt("kill", kill); }
void GameUI::DecKill(int kill) { PlayerPrefs::SetInt("kill", GetKill() - kill); }

int GameUI::GetLevel() { return PlayerPrefs::GetInt("level", 1); }
void GameUI::SetLevel(int level) { PlayerPrefs::SetInt("level", level); }

bool GameUI::GetSoldier(int soldier) { return PlayerPrefs::HasKey("soldier" + std::to_string(soldier)); }
void GameUI::SetSoldier(int soldier) { PlayerPrefs::SetInt("soldier" + std::to_string(soldier), soldier); }

void GameUI::RefreshRoster() {
    if (SoldierUI) SoldierUI();
}
