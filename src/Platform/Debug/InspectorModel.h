#pragma once
// What the developers' inspector shows and changes, apart from how it is drawn: the scene tree, the
// selected object's components and their registered fields (read and written through the field
// registry, as scene files are), the log's tail, the game clock (pause, single-frame step), the
// saved preferences and a short history of frame times. It knows no game class.
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"

class Component;
class GameObject;
class World;

class InspectorModel {
public:
    struct Node {
        std::string name, path;
        int depth = 0;
        bool active = true;  // the object's own flag
    };
    struct Field {
        int component = 0;  // index in the object's component list
        std::string name;
        std::string value;  // as a scene file writes it (JSON), or the object's path for a reference
        std::string kind;   // what the field holds, in words
        bool editable = false;
    };
    struct FrameStats {
        float last = 0, mean = 0, worst = 0;  // seconds
        int objects = 0;
    };
    static constexpr size_t kHistory = 120;

    explicit InspectorModel(World& world);

    // Every object but the hidden hosts, depth first from the scene roots.
    std::vector<Node> Tree() const;
    bool Select(std::string_view path);
    GameObject* selected() const { return selected_.get(); }
    bool SetActive(bool active);
    std::vector<std::string> Components() const;
    std::vector<Field> Fields() const;
    // Writes a field of the selected object's component from the text a scene file would hold
    // (plain text for a text field); false with the reason when the text does not fit the field.
    bool SetField(int component, std::string_view field, std::string_view text, std::string* error = nullptr);

    // The game clock. Paused, the clock stands whatever the game sets; a step runs one frame at the
    // game's own time scale.
    void Pause();
    void Resume();
    void Step();
    bool paused() const { return paused_; }
    // The frame's start and end, from the inspector's subsystem.
    void BeginFrame();
    void EndFrame(float unscaledDeltaTime);

    // The last lines of the log at the level or above, oldest first.
    std::vector<Log::Line> LogTail(Log::Level least, size_t count) const;

    std::vector<std::pair<std::string, int>> Prefs() const;
    void SetPref(const std::string& key, int value);

    const std::deque<float>& frameTimes() const { return frameTimes_; }
    FrameStats Stats() const;

private:
    Component* ComponentAt(int index) const;
    World& world_;
    Ref<GameObject> selected_;
    bool paused_ = false;
    bool stepping_ = false;  // the next frame is a step
    bool heldThisFrame_ = false;
    float gameScale_ = 1;
    std::deque<float> frameTimes_;
};
