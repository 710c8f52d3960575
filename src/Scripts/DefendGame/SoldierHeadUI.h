#pragma once
// The roster's row of five hero heads, refreshed together. Built once by the Defence stage's controller,
// which owns it; each hero's detail panel is built beside its head and kept by its own buttons.
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"

class GameObject;
class Soldier;
class Transform;

class SoldierHeadUI : public Object {
public:
    static constexpr int Count = 5;

    // Heads "Player_BG/player<i>" and panels "Players/Player<i>" under main; the two messages are shared
    // by all five panels.
    SoldierHeadUI(Transform& main, GameObject* txtNoMoney, GameObject* txtNoPeople);
    ~SoldierHeadUI() override;

    // Every head, in index order.
    virtual void Refresh();

protected:
    // A head panel without heads, for stand-ins.
    SoldierHeadUI() = default;

private:
    std::vector<std::shared_ptr<Soldier>> _soldiers;
};
