#pragma once
// Parts of the campaign stages' interfaces, found by child path below a root. A part that is missing
// (or lacks the component asked for) is a fault of the scene data: it is logged as an error line
// naming the path, and the caller skips what it meant to do with it. A root of none finds nothing and
// logs nothing more (its own absence was logged where it was looked up).
#include <functional>
#include <string_view>

class Button;
class GameObject;
class Text;
class Transform;

class UIPath {
public:
    static GameObject* Child(Transform* root, std::string_view path);
    static Text* Label(Transform* root, std::string_view path);
    static Button* Btn(Transform* root, std::string_view path);

    static void Show(Transform* root, std::string_view path, bool shown);
    // Adds a click listener to the button at path.
    static void Bind(Transform* root, std::string_view path, std::function<void()> action);
    // The label shows value in plain decimal; an unchanged label is left alone.
    static void SetNumber(Text* label, int value);
    static void SetNumber(Transform* root, std::string_view path, int value);
    // Every child of parent switches its shown state.
    static void FlipChildren(Transform* parent);
};
