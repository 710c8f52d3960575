/*
 * Every lookup goes through Child, which finds the object and logs a path that leads nowhere.
 * ComponentAt adds the component check on top, and the other helpers build on these two and do
 * nothing when they get null.
 */
#include "Scripts/Game/UI/UIPath.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

namespace {

// Needs a root that is not null; both callers have ruled that out before they get here.
void Missing(Transform* root, std::string_view path, std::string_view what) {
    Log::Error(std::string(path) + " " + std::string(what) + " under " + root->Path());
}

template <class T>
T* ComponentAt(Transform* root, std::string_view path, std::string_view kind) {
    // Child has already logged a missing object, so only the missing component is reported below.
    GameObject* g = UIPath::Child(root, path);
    if (!g) return nullptr;
    T* c = g->GetComponent<T>();
    if (!c) Missing(root, path, std::string("has no ") + std::string(kind));
    return c;
}

}  // namespace

GameObject* UIPath::Child(Transform* root, std::string_view path) {
    if (!root) return nullptr;  // the missing root was named where it was looked up
    Transform* t = root->Find(path);
    if (!t) {
        Missing(root, path, "missing");
        return nullptr;
    }
    return &t->gameObject();
}

Text* UIPath::Label(Transform* root, std::string_view path) { return ComponentAt<Text>(root, path, "Text"); }

Button* UIPath::Btn(Transform* root, std::string_view path) {
    return ComponentAt<Button>(root, path, "Button");
}

void UIPath::Show(Transform* root, std::string_view path, bool shown) {
    if (GameObject* g = Child(root, path)) g->SetActive(shown);
}

void UIPath::Bind(Transform* root, std::string_view path, std::function<void()> action) {
    if (Button* b = Btn(root, path)) b->onClick.AddListener(std::move(action));
}

void UIPath::SetNumber(Text* label, int value) {
    if (!label) return;
    std::string text = std::to_string(value);
    // Compares with the label's own text rather than a remembered number, so a text written by
    // other code is replaced too.
    if (label->text != text) label->text = std::move(text);
}

void UIPath::SetNumber(Transform* root, std::string_view path, int value) {
    SetNumber(Label(root, path), value);
}

// Each child flips on its own: a pair with one shown swaps, while a pair with both shown would
// both hide.
void UIPath::FlipChildren(Transform* parent) {
    if (!parent) return;
    for (Transform* child : parent->children())
        child->gameObject().SetActive(!child->gameObject().activeSelf());
}
