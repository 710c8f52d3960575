/*
 * The bar's width is its starting width less 12 plus the train's z position, and the same number
 * decides the win.
 */
#include "Scripts/TrainGame/TrainProgressUI.h"

#include "Platform/UI/RectTransform.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

REGISTER_COMPONENT(TrainProgressUI);

namespace {
constexpr float kFull = 314;
}

void TrainProgressUI::Start() {
    const RectTransform* rect = Progress ? Progress->GetComponent<RectTransform>() : nullptr;
    if (rect) _begin = rect->rect().width - 12;
}

// Also at time scale 0: after the win every frame asks GameWin again, which pays only once.
void TrainProgressUI::Update() {
    const TrainAI* train = TrainAI::Inst.get();
    if (!train) return;
    // With a starting width of 112, _begin is 100: at z 50 the bar is 150 wide, and the win comes
    // once z passes 214.
    const float v = _begin + train->transform().position().z;
    if (v > kFull) {
        TrainGameUI* ui = TrainGameUI::Inst.get();
        GameUI::GameWin(ui ? &ui->transform() : nullptr);
        return;
    }
    RectTransform* rect = Progress ? Progress->GetComponent<RectTransform>() : nullptr;
    // Only the width follows the train; the height is written back as it was.
    if (rect) rect->sizeDelta = {v, rect->rect().height};
}
