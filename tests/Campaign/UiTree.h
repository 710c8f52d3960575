#pragma once
// Builds an interface tree from child paths, the way a stage's scene data nests its panels.
#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

// The object at path ("Main/money/Text") below root, made with its missing parents.
inline GameObject& UiNode(GameObject& root, const std::string& path) {
    Transform* parent = &root.transform();
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
        Transform* next = parent->Find(name);
        if (!next) next = &GameObject::Create(name, parent).transform();
        parent = next;
        if (slash == std::string::npos) return parent->gameObject();
        start = slash + 1;
    }
}

// "Pause", hidden: the go-on, restart and language buttons, the language button's two faces.
inline GameObject& UiPausePanel(GameObject& root) {
    GameObject& pause = UiNode(root, "Pause");
    pause.SetActive(false);
    for (const char* b : {"btnContinue", "btnRestart", "btnLanguage"})
        UiNode(root, std::string("Pause/") + b).AddComponent<Button>();
    UiNode(root, "Pause/btnLanguage/English");
    UiNode(root, "Pause/btnLanguage/Chinese");
    return pause;
}

// The panels both stages keep beside "Main", hidden: "GameWin" with its counts and replay button,
// "Gameover" with its replay button, and "Pause".
inline void UiStagePanels(GameObject& root) {
    UiNode(root, "GameWin").SetActive(false);
    UiNode(root, "GameWin/Coin").AddComponent<Text>();
    UiNode(root, "GameWin/PeopleCoin").AddComponent<Text>();
    UiNode(root, "GameWin/btnAgain").AddComponent<Button>();
    UiNode(root, "Gameover").SetActive(false);
    UiNode(root, "Gameover/btnAgain").AddComponent<Button>();
    UiPausePanel(root);
}
