#pragma once
// The scene's train: every other behaviour finds it through Inst. A reference left over from the Train
// scene reads as no train once that scene is gone, which is how the Defence stage sees none.
#include "Scripts/Game/Battle/Train/TrainEngine.h"

class TrainAI : public TrainEngine {
public:
    static inline Ref<TrainAI> Inst;

    void Awake() override;
};
