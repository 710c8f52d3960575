#pragma once
// A place in a scene for a piece that lives in its own template file (a mode's panel, the advert
// services): the template is copied under this object, at the first frame or when first opened.
// A template that does not exist (yet) is reported once and the scene goes on without it.
#include <string>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class TemplateSlot : public Behaviour {
public:
    // Assets-relative, without ".json": "Prefabs/UI/InfectionPanel".
    std::string Template;
    // Copy it on the first frame (services that must run at once); otherwise on the first Open.
    bool AtStart = false;

    static void Reflect(Fields<TemplateSlot>& f) {
        f("Template", &TemplateSlot::Template)("AtStart", &TemplateSlot::AtStart);
        f.Method("Open", &TemplateSlot::Open).Method("Close", &TemplateSlot::Close);
    }

    void Start() override;

    // Shows the copy, making it first if needed.
    void Open();
    void Close();
    // The copy, or null when it is not made or the template is missing.
    GameObject* Instance() const { return instance_.get(); }

private:
    GameObject* Fill();
    Ref<GameObject> instance_;
    bool tried_ = false;
};
