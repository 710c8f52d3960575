/*
 * Open closes the other panels of its group, found by scanning the current world's objects, before
 * it shows its own; a panel with an empty Group closes no other.
 */
#include "Scripts/MenuPanel.h"

#include "Platform/Core/World.h"

REGISTER_COMPONENT(MenuPanel);

void MenuPanel::Open() {
    if (!Group.empty())
        for (const auto& o : World::Current().objects())
            if (MenuPanel* other = o->GetComponent<MenuPanel>();
                other && other != this && other->Group == Group)
                other->Close();
    gameObject().SetActive(true);
}

void MenuPanel::Close() { gameObject().SetActive(false); }

void MenuPanel::Toggle() {
    if (gameObject().activeSelf())
        Close();
    else
        Open();
}
