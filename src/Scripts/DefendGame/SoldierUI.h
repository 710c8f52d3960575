#pragma once
// One roster hero's detail panel: the hero's level, the price of the next upgrade, the two skill badges
// that open at levels 20 and 40, and, while the hero is locked, the unlock cover with its people price.
// Its buttons hold it, so it lives as long as the panel's interface; the timer service and the head
// panel reach it through its weak handle only.
#include <any>
#include <memory>

#include "Platform/Core/Object.h"
#include "Scripts/Common/Delegate.h"

class GameObject;
class Text;

class SoldierUI : public Object {
public:
    static constexpr int CoinsPerLevel = 50;
    static constexpr int FirstSkillLevel = 20;
    static constexpr int SecondSkillLevel = 40;
    // How long a message about missing coins or people stays, in seconds.
    static constexpr float MessageTime = 1;

    // Called after a successful unlock (the head panel's refresh); none does nothing.
    Delegate<> OnUpdate;

    // Binds the panel's buttons, which keep the panel from then on, writes the unlock price and refreshes.
    // canvas may be none (a panel missing from the interface): then only the store accessors work.
    static std::shared_ptr<SoldierUI> Create(GameObject* canvas, int i, GameObject* txtNoMoney,
                                             GameObject* txtNoPeople);

    static int GetLevel(int index);
    // The coin price of the next upgrade of hero index.
    static int GetCoin(int index);
    // Stores the level of this panel's own hero.
    void SetLevel(int level);

    void Refresh();
    void OnClickUnlock();
    // The upgrade.
    void OnClickUp();
    void ShowNoMoney();
    void ShowNoPeople();
    void ShowNoMoneyHandler(const std::any& param);
    void ShowNoPeopleHandler(const std::any& param);

    int index() const { return _index; }

private:
    SoldierUI(GameObject* canvas, int i, GameObject* txtNoMoney, GameObject* txtNoPeople);
    void Bind(const std::shared_ptr<SoldierUI>& self);
    // Shows the message; its timer hides it once, and a repeat within the time keeps the first deadline.
    void ShowMessage(GameObject* message, void (SoldierUI::*handler)(const std::any&));

    Ref<GameObject> _canvas;
    int _index = 0;
    Ref<GameObject> _txtNoMoney;
    Ref<GameObject> _txtNoPeople;
    // What Refresh writes, found once.
    Ref<Text> _txtLevel;
    Ref<Text> _txtMoney;
    Ref<GameObject> _skill1Lock, _skill1Level, _skill2Lock, _skill2Level;
    Ref<GameObject> _allLock;
};
