/*
 * Keeps one roster head and its squad figures in step with the game state. Refresh reads the lock,
 * coins and people afresh each time and stores none of them, so it has to be called again after
 * they change.
 */
#include "Scripts/DefendGame/Soldier.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Button.h"
#include "Scripts/DefendGame/SoldierUI.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/UIPath.h"

// Throws std::out_of_range outside 0 to 4; a negative index turns into a huge size_t and is caught
// too.
int Soldier::GetPeople(int index) { return List.at(size_t(index)); }

std::shared_ptr<Soldier> Soldier::Create(GameObject* canvas, GameObject* ui, int i) {
    std::shared_ptr<Soldier> head(new Soldier(canvas, ui, i));
    if (canvas) {
        if (Button* b = canvas->GetComponent<Button>())
            b->onClick.AddListener([head] { head->OnClickUp(); });
        else
            Log::Error(canvas->transform().Path() + " has no Button");
    }
    head->Refresh();
    return head;
}

Soldier::Soldier(GameObject* canvas, GameObject* ui, int i) : _canvas(canvas), _index(i), _ui(ui) {
    if (!canvas) return;
    _tip = UIPath::Child(&canvas->transform(), "tip");
    _lock = UIPath::Child(&canvas->transform(), "lock");
}

void Soldier::Refresh() {
    const bool unlocked = GameUI::GetSoldier(_index);
    if (_lock) _lock->SetActive(!unlocked);
    // A locked hero 1 needs 50 people; once unlocked at level 3 it needs 150 coins.
    const bool affordable =
        unlocked ? GameUI::GetCoin() >= SoldierUI::GetCoin(_index) : GameUI::GetPeople() >= GetPeople(_index);
    if (_tip) _tip->SetActive(affordable);
    ShowSquad(unlocked);
}

void Soldier::OnClickUp() {
    if (_ui) _ui->SetActive(true);
}

void Soldier::ShowSquad(bool shown) const {
    GameUI* stage = GameUI::Inst.get();
    GameObject* squad = stage ? stage->Soldiers.get() : nullptr;
    if (!squad) return;
    // Matches anywhere in the name, so several figures of one hero switch together; this tells
    // heroes apart while indices have one digit.
    const std::string name = "soldier" + std::to_string(_index);
    for (Transform* child : squad->transform().children())
        if (child->gameObject().name.find(name) != std::string::npos) child->gameObject().SetActive(shown);
}
