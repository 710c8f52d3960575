/*
 * Shows one hero's level and prices and carries out its unlock and upgrade. The level lives in
 * PlayerPrefs and the lock in GameUI; the click handlers check the price, pay, store the new state
 * and then call Refresh, which reads the stores again. When the price cannot be met, a shared
 * message is shown and a one-shot timer hides it.
 */
#include "Scripts/DefendGame/SoldierUI.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Timers.h"
#include "Scripts/DefendGame/Soldier.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/UIPath.h"

namespace {

// Hero 3's level is stored under "SoldierLevel3".
std::string LevelKey(int index) { return "SoldierLevel" + std::to_string(index); }

// An empty reference is skipped, so Refresh can run on a panel that lacks some of these children.
void SetShown(const Ref<GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}

}  // namespace

// A hero with no stored level counts as level 1, so its first upgrade costs 50 coins.
int SoldierUI::GetLevel(int index) { return PlayerPrefs::GetInt(LevelKey(index), 1); }
int SoldierUI::GetCoin(int index) { return Saturating::Mul(GetLevel(index), CoinsPerLevel); }
void SoldierUI::SetLevel(int level) { PlayerPrefs::SetInt(LevelKey(_index), level); }

std::shared_ptr<SoldierUI> SoldierUI::Create(GameObject* canvas, int i, GameObject* txtNoMoney,
                                             GameObject* txtNoPeople) {
    std::shared_ptr<SoldierUI> panel(new SoldierUI(canvas, i, txtNoMoney, txtNoPeople));
    // Binding is a separate step because the listeners capture a shared_ptr to the panel, which
    // does not exist yet inside the constructor.
    panel->Bind(panel);
    if (canvas) UIPath::SetNumber(&canvas->transform(), "Alllock/PeopleNum", Soldier::GetPeople(i));
    panel->Refresh();
    return panel;
}

SoldierUI::SoldierUI(GameObject* canvas, int i, GameObject* txtNoMoney, GameObject* txtNoPeople)
    : _canvas(canvas), _index(i), _txtNoMoney(txtNoMoney), _txtNoPeople(txtNoPeople) {
    if (!canvas) return;
    Transform* root = &canvas->transform();
    _txtLevel = UIPath::Label(root, "Leveltxt");
    _txtMoney = UIPath::Label(root, "Moneytxt");
    _skill1Lock = UIPath::Child(root, "jineng/jineng1/lock");
    _skill1Level = UIPath::Child(root, "jineng/jineng1/Leveltxt (1)");
    _skill2Lock = UIPath::Child(root, "jineng/jineng2/lock");
    _skill2Level = UIPath::Child(root, "jineng/jineng2/Leveltxt (2)");
    _allLock = UIPath::Child(root, "Alllock");
}

void SoldierUI::Bind(const std::shared_ptr<SoldierUI>& self) {
    GameObject* canvas = _canvas.get();
    if (!canvas) return;
    Transform* root = &canvas->transform();
    UIPath::Bind(root, "btnClose", [self] { SetShown(self->_canvas, false); });
    UIPath::Bind(root, "btnUpgrand", [self] { self->OnClickUp(); });
    UIPath::Bind(root, "Alllock/btnUnlock", [self] { self->OnClickUnlock(); });
}

void SoldierUI::Refresh() {
    const int level = GetLevel(_index);
    UIPath::SetNumber(_txtLevel.get(), level);
    UIPath::SetNumber(_txtMoney.get(), Saturating::Mul(level, CoinsPerLevel));
    // The lock and its level label go together: at level 19 both are shown, at level 20 both are
    // hidden. The second skill does the same at 40.
    SetShown(_skill1Lock, level < FirstSkillLevel);
    SetShown(_skill1Level, level < FirstSkillLevel);
    SetShown(_skill2Lock, level < SecondSkillLevel);
    SetShown(_skill2Level, level < SecondSkillLevel);
    SetShown(_allLock, !GameUI::GetSoldier(_index));
}

void SoldierUI::OnClickUnlock() {
    const int price = Soldier::GetPeople(_index);
    // Having exactly the price is enough.
    if (GameUI::GetPeople() < price) {
        ShowNoPeople();
        return;
    }
    GameUI::DecPeople(price);
    // The unlock must be stored before Refresh and OnUpdate, as both the cover and the heads read
    // it back through GetSoldier.
    GameUI::SetSoldier(_index);
    Refresh();
    if (OnUpdate) OnUpdate();
}

void SoldierUI::OnClickUp() {
    const int level = GetLevel(_index);
    const int price = Saturating::Mul(level, CoinsPerLevel);
    if (GameUI::GetCoin() < price) {
        ShowNoMoney();
        return;
    }
    // The heads refresh inside DecCoin, while the old level is still stored.
    GameUI::DecCoin(price);
    // Stored before Refresh, which reads the level back. At level 3 the upgrade costs 150 coins,
    // and the panel then shows level 4 and a price of 200.
    SetLevel(Saturating::Add(level, 1));
    Refresh();
}

void SoldierUI::ShowNoMoney() { ShowMessage(_txtNoMoney.get(), &SoldierUI::ShowNoMoneyHandler); }
void SoldierUI::ShowNoPeople() { ShowMessage(_txtNoPeople.get(), &SoldierUI::ShowNoPeopleHandler); }

void SoldierUI::ShowMessage(GameObject* message, void (SoldierUI::*handler)(const std::any&)) {
    if (message) message->SetActive(true);
    // The timer's key is this panel plus the handler, so the coin message and the people message
    // run on separate timers.
    const TimerCallback callback(this, handler);
    // Add would re-arm a running timer and push the deadline back. With clicks at 0 s and 0.6 s,
    // the message goes at about 1 s, not 1.6 s.
    if (Timers::Inst().Exists(callback)) return;
    Timers::Inst().Add(MessageTime, 1, callback, {});
}

// The stage may have been left within the second: the message is then gone.
void SoldierUI::ShowNoMoneyHandler(const std::any&) { SetShown(_txtNoMoney, false); }
void SoldierUI::ShowNoPeopleHandler(const std::any&) { SetShown(_txtNoPeople, false); }
