/*
 * Pairs each roster head with its detail panel by index and refreshes all heads when a panel
 * reports an unlock.
 */
#include "Scripts/DefendGame/SoldierHeadUI.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Scripts/DefendGame/Soldier.h"
#include "Scripts/DefendGame/SoldierUI.h"
#include "Scripts/Game/UI/UIPath.h"

SoldierHeadUI::SoldierHeadUI(Transform& main, GameObject* txtNoMoney, GameObject* txtNoPeople) {
    for (int i = 0; i < Count; ++i) {
        GameObject* head = UIPath::Child(&main, "Player_BG/player" + std::to_string(i));
        GameObject* panel = UIPath::Child(&main, "Players/Player" + std::to_string(i));
        _soldiers.push_back(Soldier::Create(head, panel, i));
        // Only the panel's button listeners keep it after this statement. An unlock spends people,
        // which can change what other heads can afford, so the whole row refreshes.
        SoldierUI::Create(panel, i, txtNoMoney, txtNoPeople)->OnUpdate =
            Delegate<>(this, &SoldierHeadUI::Refresh);
    }
}

SoldierHeadUI::~SoldierHeadUI() = default;

void SoldierHeadUI::Refresh() {
    for (const auto& soldier : _soldiers) soldier->Refresh();
}
