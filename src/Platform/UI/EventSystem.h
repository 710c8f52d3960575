#pragma once
// Questions game code asks about the pointer and the UI.
class EventSystem {
public:
    // True when the pointer (the mouse, or the first touch while there is one) is over an active,
    // enabled raycast target of a UI.
    static bool IsPointerOverGameObject();
};
