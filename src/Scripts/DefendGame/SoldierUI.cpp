#include "Scripts/DefendGame/SoldierUI.h"

#include <string>

#include "Platform/Storage/PlayerPrefs.h"

namespace {
std::string LevelKey(int index) { return "SoldierLevel" + std::to_string(index); }
}  // namespace

int SoldierUI::GetLevel(int index) { return PlayerPrefs::GetInt(LevelKey(index), 1); }
int SoldierUI::GetCoin(int index) { return GetLevel(index) * CoinsPerLevel; }
void SoldierUI::SetLevel(int level) { PlayerPrefs::SetInt(LevelKey(_index), level); }
