#pragma once
// Tells the player on the menu that progress is not being saved: its child "Banner" shows while the
// save file cannot be used (the store keeps every change in memory and tries the file again at each
// one) and hides once the changes reach the file again. Decided when it wakes, before the first frame
// is drawn, and looked at every frame after.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SaveWarning : public Behaviour {
public:
    static void Reflect(Fields<SaveWarning>&) {}

    void Awake() override;
    void Update() override;

private:
    void Show(bool shown);
    Ref<GameObject> _banner;
    bool _shown = false;
};
