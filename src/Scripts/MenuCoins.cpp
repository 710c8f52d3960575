#include "Scripts/MenuCoins.h"

#include <string>

#include "Platform/UI/Text.h"
#include "Scripts/Game/UI/GameUI.h"

REGISTER_COMPONENT(MenuCoins);

void MenuCoins::Update() {
    Text* label = Label ? Label.get() : gameObject().GetComponent<Text>();
    if (!label) return;
    label->text = std::to_string(GameUI::GetCoin());
}
