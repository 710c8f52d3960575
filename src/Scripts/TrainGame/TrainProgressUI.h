#pragma once
// The Train stage's progress bar: it grows one interface unit per world unit the train runs and
// declares the win when it passes 314 units.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"
#include "Platform/UI/Image.h"

class TrainProgressUI : public Behaviour {
public:
    Ref<Image> Progress;

    void Start() override;
    void Update() override;

    float begin() const { return _begin; }

    static void Reflect(Fields<TrainProgressUI>& f) { f("Progress", &TrainProgressUI::Progress); }

private:
    float _begin = 0;
};
