#include "Scripts/Game/UI/GameUI.h"

#include <string>

#include "Platform/Storage/PlayerPrefs.h"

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
