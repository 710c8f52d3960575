/*
 * Shows the saved coins, best day and health, and sells health for coins. level indexes two
 * parallel tables, lifeAddCount for the gain and upgradePiece for the price; each purchase changes
 * the saved values and moves level on. level itself is not saved, so a new component starts at the
 * first price again. Update reads the saved values each frame, so coins credited elsewhere, as by
 * freeCoin, show up without a notification.
 */
#include "Infection/gameManage_main.h"

#include "Infection/freeCoin.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"

REGISTER_COMPONENT(gameManage_main);

// With 5 gains but 3 prices, just the purchases 0 to 2 count as priced.
bool gameManage_main::Priced() const {
    return level >= 0 && size_t(level) < lifeAddCount.size() && size_t(level) < upgradePiece.size();
}

void gameManage_main::Start() {
    Language::InitLanguage();
    // A missing "life" reads as 0 and is stored as 100, so that upgrades add to 100.
    if (PlayerPrefs::GetInt("life") == 0) PlayerPrefs::SetInt("life", 100);
    if (upgradePieceText && Priced()) upgradePieceText->text = std::to_string(upgradePiece[size_t(level)]);
    if (coinText) coinText->text = std::to_string(PlayerPrefs::GetInt("coin"));
}

void gameManage_main::Update() {
    if (coinText) coinText->text = std::to_string(PlayerPrefs::GetInt("coin"));
    if (bestDayText)
        bestDayText->text = Language::GetStr("第", false) + std::to_string(PlayerPrefs::GetInt("day")) +
                            Language::GetStr("天", false);
    if (lifeText)
        lifeText->text = Language::GetStr("生命", false) + " " + std::to_string(PlayerPrefs::GetInt("life"));
}

// The upper bound is exclusive: the scenes are game0 to game3.
void gameManage_main::btnPlay() { SceneManager::LoadScene("game" + std::to_string(Random::Range(0, 4))); }

void gameManage_main::btnUpgrade() {
    if (!Priced()) {
        Log::Error("upgrade tables");
        return;
    }
    const int coin = PlayerPrefs::GetInt("coin");
    const size_t i = size_t(level);
    // Too few coins leave balance, health and level untouched; the panel opens and the advert
    // buttons, if this object has them, are brought up to date.
    if (coin < upgradePiece[i]) {
        if (noMoneyUI) noMoneyUI->SetActive(true);
        if (auto* offer = GetComponent<freeCoin>()) offer->freeCoinCheck();
        return;
    }
    // Kept so that the label can show both figures: 120 with a gain of 20 stores 140 and reads
    // "120 → 140".
    const int lifeBefore = PlayerPrefs::GetInt("life");
    PlayerPrefs::SetInt("life", lifeBefore + lifeAddCount[i]);
    if (lifeChangeText) {
        lifeChangeText->text = Language::GetStr("生命", false) + " " + std::to_string(lifeBefore) + " → " +
                               std::to_string(lifeBefore + lifeAddCount[i]);
        // Off and on again, so that a label still visible from the last purchase is activated
        // anew.
        lifeChangeText->gameObject().SetActive(false);
        lifeChangeText->gameObject().SetActive(true);
    }
    PlayerPrefs::SetInt("coin", PlayerPrefs::GetInt("coin") - upgradePiece[i]);
    if (upgradeText) {
        upgradeText->text = Language::GetStr("生命+", false) + std::to_string(lifeAddCount[i]);
        upgradeText->gameObject().SetActive(false);
        upgradeText->gameObject().SetActive(true);
    }
    ++level;
    // The last entry repeats: with 3 gains level runs 0, 1, 2, 2, and later purchases keep that
    // gain and price.
    if (size_t(level) >= lifeAddCount.size()) level = int(lifeAddCount.size()) - 1;
    if (upgradePieceText && Priced()) upgradePieceText->text = std::to_string(upgradePiece[size_t(level)]);
}
