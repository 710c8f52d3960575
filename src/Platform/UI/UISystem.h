#pragma once
// The UI's frame: at the start (step 1) it turns this frame's pointer actions into presses, clicks
// and drags of buttons, sliders and the joystick; in step 9 it draws every canvas over the 3D
// scene; in step 10 it replays the pointer actions to the OnGUI behaviours. F3 shows frame stats.
#include <memory>
#include <vector>

#include "Platform/Core/World.h"
#include "Platform/Render/RenderSystem.h"
#include "Platform/UI/RectTransform.h"

class Canvas;
class Graphic;
class Button;
class Batch2D;
class Component;

class UISystem : public Subsystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;

    void AddCanvas(Canvas& c);
    void RemoveCanvas(Canvas& c);

    void BeginFrame() override;
    void Render() override;
    void GUI() override;
    void ReleaseGpu();

    // The topmost raycast target under a screen point (pixels, origin bottom left), or none.
    Graphic* Raycast(Vector2 screen) const;
    bool IsPointerOver() const;

    bool statsVisible = false;

    // Gamepads: the D-pad or a flick of the stick moves a focus ring between the buttons one can
    // press, A presses the one in focus, Start presses the first shown button of these names.
    void SetStartTargets(std::vector<std::string> names) { startTargets_ = std::move(names); }
    Button* focused() const;
    bool focusShown() const;

    // How many times the layout has been worked out (tests: an unchanged frame reuses it).
    long long layoutCount() const { return layoutCount_; }

private:
    struct Drawn {
        Graphic* graphic;
        Rect screen;  // pixels, origin bottom left
    };
    // What a root canvas's placement was worked out from.
    struct CanvasSeen {
        Canvas* canvas;
        uint64_t treeRevision;
        bool drawn;
        int sortingOrder;
        Vector2 referenceResolution;
        float matchWidthOrHeight;
        int screenMatchMode;
        bool operator==(const CanvasSeen&) const = default;
    };
    // What an element's rectangle was worked out from (its fields are written directly).
    struct RectSeen {
        const RectTransform* rect;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale;
        bool operator==(const RectSeen&) const = default;
    };
    static CanvasSeen SeenOf(Canvas& c);
    static RectSeen SeenOf(const RectTransform& rt);
    // Every graphic in drawing order with its screen rectangle, worked out again only when something it
    // depends on changed since the last time.
    const std::vector<Drawn>& Layout() const;
    bool LayoutChanged() const;
    void Relayout() const;
    void Collect(GameObject& obj, const Rect& parent, float scale) const;
    // The button state's colour a graphic is drawn with.
    static Color TintOf(const Graphic& g);
    // The depth graphic i of n's opaque parts are marked at in the scene: later ones nearer, all
    // nearer than any scene surface.
    static float DepthOf(size_t i, size_t n);
    void Occluders(std::vector<RenderSystem::ScreenOccluder>& out);
    void Press(Vector2 p);
    void Release(Vector2 p);
    void UpdateHover();
    void DrawStats(Batch2D& batch);
    struct Pressable {
        Button* button;
        Rect screen;
    };
    // Interactable buttons whose middle is not covered by something else, in drawing order.
    std::vector<Pressable> Pressables() const;
    void Navigate();
    void MoveFocus(Vector2 direction, const std::vector<Pressable>& all);
    void DrawFocus(Batch2D& batch);

    World& world_;
    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> canvasOrder_;  // kept for its capacity
    Ref<Button> pressed_;
    Ref<Button> hovered_;
    Vector2 hoverAt_;  // where the hover was last tested
    bool hoverTested_ = false;
    Ref<Component> captured_;  // a PointerHandler that took the press
    std::unique_ptr<Batch2D> batch_;
    mutable std::vector<Drawn> layout_;
    mutable bool layoutValid_ = false;
    mutable long long layoutCount_ = 0;
    mutable int layoutWidth_ = 0, layoutHeight_ = 0;
    mutable std::vector<CanvasSeen> canvasesSeen_;
    mutable std::vector<RectSeen> rectsSeen_;
    // The frame whose occluders the renderer took from the layout: it is drawn as it was then.
    long long frameLayoutAt_ = -1;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Ref<Button> focused_;
    bool focusShown_ = false;
    bool stickCentred_ = true;
    std::vector<std::string> startTargets_;
    std::string statsText_;
    double statsAt_ = -1;
};
