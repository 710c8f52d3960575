#pragma once
// The Infection panel of the main menu: the coin balance and the best day, extra health for coins
// at prices that rise within a visit, and the play button that opens one of the four levels.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Text.h"

class gameManage_main : public Behaviour {
public:
    std::vector<int> lifeAddCount;
    std::vector<int> upgradePiece;
    Ref<Text> coinText;
    Ref<Text> upgradeText;
    Ref<Text> upgradePieceText;
    Ref<GameObject> noMoneyUI;
    Ref<Text> bestDayText;
    // The maximum health as it stands ("Hp 140"); none: not shown.
    Ref<Text> lifeText;
    // Shown again after each purchase: "Hp 120 → 140"; none: not shown.
    Ref<Text> lifeChangeText;

    void Start() override;
    void Update() override;

    void btnPlay();
    void btnUpgrade();

    // Index of the next purchase.
    int nextPurchase() const { return level; }

    static void Reflect(Fields<gameManage_main>& f) {
        f("lifeAddCount", &gameManage_main::lifeAddCount)("upgradePiece", &gameManage_main::upgradePiece);
        f("coinText", &gameManage_main::coinText)("upgradeText", &gameManage_main::upgradeText);
        f("upgradePieceText", &gameManage_main::upgradePieceText)("noMoneyUI", &gameManage_main::noMoneyUI);
        f("bestDayText", &gameManage_main::bestDayText)("lifeText", &gameManage_main::lifeText);
        f("lifeChangeText", &gameManage_main::lifeChangeText);
        f.Method("btnPlay", &gameManage_main::btnPlay).Method("btnUpgrade", &gameManage_main::btnUpgrade);
    }

private:
    // Whether both tables have an entry for the next purchase (a level's data may be short).
    bool Priced() const;

    int level = 0;
};
