#pragma once
// A world with the engine modules on a screen of a chosen size, builders for canvases and widgets,
// and a pointer that acts between frames (what it does lands in the next frame).
#include <string>

#include "Platform/Core/EngineModules.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"

class UITestWorld : public TestWorld {
public:
    explicit UITestWorld(int width = 1280, int height = 720) {
        Screen::SetSize(width, height);
        EngineModules::InstallAll(*this);
        Step();  // the first frame: from here on, input fed between frames waits for the next one
    }
    ~UITestWorld() {
        Screen::SetSize(1280, 720);
        Input::Reset();
    }

    GameObject& MakeCanvas(const std::string& name = "Canvas") {
        GameObject& g = GameObject::Create(name);
        g.AddComponent<RectTransform>();
        g.AddComponent<Canvas>();
        return g;
    }

    // Screen pixels, origin bottom left.
    void Move(Vector2 p) {
        Input::SetMousePosition(p);
        Step();
    }
    void Down(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, true);
        Step();
    }
    void Up(Vector2 p) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, false);
        Step();
    }
};

inline RectTransform& Place(GameObject& g, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) rt = &g.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *rt;
}

// A 200×100 button in the middle of the canvas that counts its clicks.
struct CountingButton {
    Button* button = nullptr;
    int clicks = 0;
    CountingButton(GameObject& canvas, const std::string& name = "btn") {
        GameObject& g = GameObject::Create(name, &canvas.transform());
        Place(g, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f});
        g.AddComponent<Image>();
        button = &g.AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
};
