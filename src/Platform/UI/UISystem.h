#pragma once
// The UI's frame: at the start (step 1) it turns this frame's pointer actions into presses, clicks
// and drags of buttons, sliders and the joystick; in step 9 it draws every canvas over the 3D
// scene; in step 10 it replays the pointer actions to the OnGUI behaviours. F3 shows frame stats.
#include <memory>
#include <vector>

#include "Platform/Core/World.h"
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

private:
    struct Drawn {
        Graphic* graphic;
        Rect screen;  // pixels, origin bottom left
    };
    std::vector<Drawn> Layout() const;
    void Collect(GameObject& obj, const Rect& parent, float scale, std::vector<Drawn>& out) const;
    void Press(Vector2 p);
    void Release(Vector2 p);
    void DrawStats(Batch2D& batch);

    World& world_;
    std::vector<Canvas*> canvases_;
    Ref<Button> pressed_;
    Ref<Button> hovered_;
    Ref<Component> captured_;  // a PointerHandler that took the press
    std::unique_ptr<Batch2D> batch_;
    std::string statsText_;
    double statsAt_ = -1;
};
