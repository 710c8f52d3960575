#pragma once
// The developers' live inspector (--inspector, or F1 with --dev): Dear ImGui windows over the game
// for the scene tree, the selected object's fields, the log, the clock, the preferences and frame
// statistics. Players never meet it: the program adds it only for those options. Without a window
// (headless, tests) only its model works.
#include <functional>
#include <string>

#include "Platform/Core/World.h"
#include "Platform/Debug/InspectorModel.h"

union SDL_Event;

class Inspector : public Subsystem {
public:
    explicit Inspector(World& world, bool visible = false);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    InspectorModel& model() { return model_; }
    bool visible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    // What "Dump scene" does (the program writes the object tree as JSON); none hides the button.
    void SetSceneDump(std::function<std::string()> dump) { sceneDump_ = std::move(dump); }

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;

private:
    bool HandleEvent(const SDL_Event& e);
    void DrawScene();
    void DrawObject();
    void DrawLog();
    void DrawClock();
    void DrawPrefs();
    void TakeScreenshot();
    void DumpScene();

    World& world_;
    InspectorModel model_;
    bool visible_ = false;
    bool gui_ = false;  // the ImGui context and its back ends are up
    bool screenshotPending_ = false;
    int logLevel_ = 0;
    std::string status_;
    std::string editKey_, editText_;
    std::function<std::string()> sceneDump_;
};
