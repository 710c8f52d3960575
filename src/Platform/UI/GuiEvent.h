#pragma once
// One pointer event of the immediate-mode pass (OnGUI): pixels with the origin at the top left and
// y growing downward. Each event of the frame is delivered to every enabled OnGUI in turn.
#include "Platform/Math/Math.h"

enum class GuiEventType { MouseDown, MouseDrag, MouseUp };

struct GuiEvent {
    GuiEventType type = GuiEventType::MouseDown;
    Vector2 mousePosition;
    int button = 0;
};
