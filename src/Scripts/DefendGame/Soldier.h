#pragma once
// One hero head of the roster row. The head is a button that opens the hero's detail panel; its "lock"
// shows while the hero is locked and its "tip" while the head's next action (unlock with people, or
// upgrade with coins) is affordable. Unlocking a hero shows its soldiers in the squad.
#include <array>
#include <memory>

#include "Platform/Core/Object.h"

class GameObject;

class Soldier {
public:
    // People needed to unlock roster soldiers 0 to 4; soldier 0 is unlocked at every stage start.
    static constexpr std::array<int, 5> List{0, 50, 100, 200, 300};

    static int GetPeople(int index);

    // Binds the head's own button, which keeps the head from then on, and refreshes. canvas and ui may
    // be none (missing from the interface): the squad still follows the hero's lock.
    static std::shared_ptr<Soldier> Create(GameObject* canvas, GameObject* ui, int i);

    void Refresh();
    // Shows the hero's detail panel.
    void OnClickUp();

    int index() const { return _index; }

private:
    Soldier(GameObject* canvas, GameObject* ui, int i);
    void ShowSquad(bool shown) const;

    Ref<GameObject> _canvas;
    int _index = 0;
    Ref<GameObject> _tip;
    Ref<GameObject> _lock;
    Ref<GameObject> _ui;
};
