#pragma once
// The Train stage's interface tree as the scene data lays it out, built in code: "Main" with the run
// switch, tips, pause button and counters, and the "GameWin", "Gameover" and "Pause" panels, hidden.
#include <string>

#include "Campaign/UiTree.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Scripts/TrainGame/TrainGameUI.h"

struct TrainStageUI {
    GameObject* root = nullptr;
    TrainGameUI* ui = nullptr;

    TrainStageUI() {
        root = &GameObject::Create("Canvas");
        root->SetActive(false);  // fields first, then Awake, as a scene load does
        Node("Main");
        Node("Main/btnPull").AddComponent<Button>();
        GameObject& on = Node("Main/btnPull/RunOn");
        Node("Main/btnPull/RunOff").SetActive(false);
        Node("Main/game_tips");
        Node("Main/game_tips/btnGO").AddComponent<Button>();
        Node("Main/tip_B").SetActive(false);
        Node("Main/btnPause").AddComponent<Button>();
        Node("Main/money/Text").AddComponent<Text>();
        Node("Main/people/Text").AddComponent<Text>();
        UiStagePanels(*root);
        ui = &root->AddComponent<TrainGameUI>();
        ui->Run = &on;
        root->SetActive(true);
    }

    GameObject& At(const std::string& path) const { return root->transform().Find(path)->gameObject(); }
    bool Shown(const std::string& path) const { return At(path).activeSelf(); }
    void Click(const std::string& path) const { At(path).GetComponent<Button>()->Click(); }
    const std::string& Label(const std::string& path) const { return At(path).GetComponent<Text>()->text; }

private:
    GameObject& Node(const std::string& path) { return UiNode(*root, path); }
};
