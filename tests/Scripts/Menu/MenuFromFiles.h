#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/PatternUI.h"

// The "main" scene loaded from the source assets in a 1280×720 interface world; the assets path and
// the template plans made from them put back after.
class MenuFromFiles {
public:
    MenuFromFiles() : previous_(Application::assetsPath()) {
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        PatternUI::Index = 0;  // a carousel of an earlier test may have moved on
        world_ = std::make_unique<UITestWorld>(1280, 720);
        auto text = Data::ReadFile(SceneFiles::PathOf("main"), nullptr);
        std::vector<std::string> errors;
        loaded_ = text && SceneFiles::LoadText(*text, "main.json", errors);
    }
    ~MenuFromFiles() {
        world_.reset();
        Data::ForgetTemplatePlans();
        Application::SetAssetsPath(previous_);
    }
    MenuFromFiles(const MenuFromFiles&) = delete;
    MenuFromFiles& operator=(const MenuFromFiles&) = delete;

    bool loaded() const { return loaded_; }

private:
    std::filesystem::path previous_;
    std::unique_ptr<UITestWorld> world_;
    bool loaded_ = false;
};
