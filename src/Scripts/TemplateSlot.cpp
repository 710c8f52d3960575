/*
 * Start and Open both lead to Fill, which checks the path, loads the template's plan and copies
 * its root under this object. The copy is kept in instance_, which later opens and closes only
 * switch on and off.
 */
#include "Scripts/TemplateSlot.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/World.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Data/SceneData.h"

REGISTER_COMPONENT(TemplateSlot);

void TemplateSlot::Start() {
    if (AtStart) Fill();
}

GameObject* TemplateSlot::Fill() {
    if (instance_ || tried_) return instance_.get();
    // Set before the work starts, so a failed attempt is neither repeated nor logged again at the
    // next Open.
    tried_ = true;
    std::string why;
    if (!Data::SafeRelativePath(Template, &why)) {
        Log::Error(name() + ": template path \"" + Template + "\" refused: " + why);
        return nullptr;
    }
    const Data::TemplateResult r = Data::LoadTemplatePlan(Template);
    if (!r.plan) {
        // Errors mean a template that could not be used; no plan and no errors means there is
        // none, which is only a warning.
        if (r.errors)
            for (const auto& e : *r.errors) Log::Error(e);
        else
            Log::Warning(gameObject().transform().Path() + ": no template " + Template + " yet, left empty");
        return nullptr;
    }
    GameObject* root = Data::TemplateStore::Of(World::Current()).Root(r.plan);
    if (!root) return nullptr;
    GameObject& copy = Instantiate(*root, &transform());
    copy.name = root->name;  // keeps the paths below the slot the same as in the template
    instance_ = &copy;
    return instance_.get();
}

void TemplateSlot::Open() {
    if (GameObject* g = Fill()) g->SetActive(true);
}

void TemplateSlot::Close() {
    if (instance_) instance_->SetActive(false);
}
