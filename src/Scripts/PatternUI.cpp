/*
 * The arrow listeners only move Index; the next Update brings it back into the list's range and
 * shows the card at that position.
 */
#include "Scripts/PatternUI.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/Button.h"

REGISTER_COMPONENT(PatternUI);

void PatternUI::Start() {
    const Ref<PatternUI> self(this);
    if (BtnLeft)
        BtnLeft->onClick.AddListener([self] {
            if (self) self->Left();
        });
    else
        Log::Error("PatternUI: BtnLeft not set");
    if (BtnRight)
        BtnRight->onClick.AddListener([self] {
            if (self) self->Right();
        });
    else
        Log::Error("PatternUI: BtnRight not set");
}

void PatternUI::Update() {
    if (Index < 0) Index = 0;
    // With no cards this leaves -1: there is nothing to show.
    if (Index >= int(List.size())) Index = int(List.size()) - 1;
    // Runs after the clamp: with three cards, a step right from 2 gives 3, which is back at 2
    // here, so the last card stays.
    for (int i = 0; i < int(List.size()); ++i)
        if (List[size_t(i)]) List[size_t(i)]->SetActive(i == Index);
}
