#include "App/Autoplay.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "App/AutoplayBrain.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Button.h"

namespace Autoplay {
namespace {

bool gEnabled = false;
std::optional<int> gStopAfterDays;
Mode gMode = Mode::Infection;

constexpr double kMenuClickGap = 1.0;
constexpr double kStuckCheck = 0.8;
constexpr float kStuckDistance = 0.35f;
constexpr double kGiveUpAfter = 3.0;   // seconds without coming closer to the chased person
constexpr double kAvoidFor = 6.0;
constexpr float kProgress = 0.5f;

bool IsLevel(const std::string& scene) { return scene.size() == 5 && scene.rfind("game", 0) == 0; }

bool Shown(const char* path) {
    GameObject* g = GameObject::Find(path);
    return g && g->activeInHierarchy();
}

Vector3 Rotate(Vector3 v, float quarterTurns) {
    return quarterTurns > 0 ? Vector3(v.z, 0, -v.x) : Vector3(-v.z, 0, v.x);
}

}  // namespace

void Enable(bool on) { gEnabled = on; }
void StopAfterDays(std::optional<int> days) { gStopAfterDays = days; }
void SetMode(Mode mode) { gMode = mode; }
bool Enabled() { return gEnabled; }

void Bot::SceneLoaded() {
    click_.reset();
    panel_.clear();
    detourUntil_ = 0;
    checkAt_ = 0;
    chased_ = 0;
    avoided_.clear();
    Stick({});
}

void Bot::Stick(Vector2 v) {
    stickDown_ = v.magnitude() > 0.01f;
    Input::SetGamepadLeftStick(v);
}

void Bot::Click(const std::string& path, double now) {
    InputScript s;
    std::string error;
    if (!s.Parse(nlohmann::json{{"steps", {{{"at", now}, {"click", path}}}}}, &error)) return;
    click_ = std::move(s);
    click_->Play(now);
}

void Bot::BeginFrame() {
    double now = world_.time().realtimeSinceStartup;
    if (click_) {
        click_->Play(now);  // the release of the last press
        if (click_->finished()) click_.reset();
    }
    if (AdOverlay::covering()) {
        Stick({});
        if (AdOverlay::state().canClose) AdOverlay::Close();
        return;
    }
    std::string scene = SceneManager::GetActiveScene().name;
    if (IsLevel(scene)) PlayLevel(now);
    else if (scene == "main") PlayMenu(now);
}

void Bot::PlayLevel(double now) {
    for (const PanelButton& p : kLevelPanels) {
        if (!Shown(p.panel)) continue;
        Stick({});
        if (panel_ != p.panel) {
            panel_ = p.panel;
            panelSince_ = now;
            if (p.panel == std::string_view(kLevelPanels[1].panel) && gStopAfterDays && ++daysWon_ >= *gStopAfterDays)
                Application::Quit();
        }
        if (!click_ && now - panelSince_ >= p.wait && now >= nextClick_) {
            Click(p.button, now);
            nextClick_ = now + kMenuClickGap;
        }
        return;
    }
    panel_.clear();

    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) {
        Stick({});
        return;
    }
    LevelView view;
    view.player = player->transform().position();
    std::erase_if(avoided_, [now](const auto& a) { return a.second <= now; });
    std::vector<GameObject*> objects = GameObject::FindGameObjectsWithTag("people");
    for (GameObject* g : objects) {
        Person p;
        p.position = g->transform().position();
        p.police = g->name.rfind("police", 0) == 0;
        p.facing = g->transform().forward();
        p.avoided = std::any_of(avoided_.begin(), avoided_.end(),
                                [g](const auto& a) { return a.first == g->creationIndex(); });
        view.people.push_back(p);
    }
    if (Camera* cam = Camera::main()) view.screenUp = cam->transform().forward();

    // the chased person: given up on when the bot has not come closer for a while (behind a wall,
    // inside a block the stick cannot get round)
    if (std::optional<size_t> t = ChooseTarget(view)) {
        Vector3 gap = view.people[*t].position - view.player;
        float dist = std::sqrt(gap.x * gap.x + gap.z * gap.z);
        uint64_t id = objects[*t]->creationIndex();
        if (id != chased_ || dist < chasedBest_ - kProgress) {
            chased_ = id;
            chasedBest_ = dist;
            chasedSince_ = now;
        } else if (now - chasedSince_ > kGiveUpAfter) {
            avoided_.push_back({chased_, now + kAvoidFor});
            view.people[*t].avoided = true;
            chased_ = 0;
        }
    }

    Vector3 dir = SteerDirection(view);
    if (dir == Vector3()) {
        Stick({});
        return;
    }
    // blocked by a wall or a car: the position has not changed since the last check
    if (now >= checkAt_) {
        Vector3 moved = view.player - checkPos_;
        bool stuck = stickDown_ && checkAt_ > 0 && std::sqrt(moved.x * moved.x + moved.z * moved.z) < kStuckDistance;
        if (stuck && now >= detourUntil_) {
            detourUntil_ = now + 0.9;
            detourTurn_ = Random::value() < 0.5f ? 1.0f : -1.0f;
        }
        checkPos_ = view.player;
        checkAt_ = now + kStuckCheck;
    }
    if (now < detourUntil_) dir = Rotate(dir, detourTurn_);
    Stick(ToStick(dir, view.screenUp));
}

void Bot::PlayMenu(double now) {
    Stick({});
    if (click_ || now < nextClick_) return;
    std::vector<ButtonView> buttons;
    for (const auto& obj : world_.objects()) {
        if (!obj->activeInHierarchy() || obj->destroyPending() || IsTemplate(*obj)) continue;
        Button* b = obj->GetComponent<Button>();
        if (!b || !b->IsInteractable()) continue;
        buttons.push_back({obj->transform().Path(), obj->name});
    }
    if (auto path = ChooseMenuButton(buttons, gMode)) {
        Click(*path, now);
        nextClick_ = now + kMenuClickGap;
    }
}

namespace {
const bool kRegistered = [] {
    // after the input module has read this frame's events, before the UI dispatches presses
    EngineModules::Register({"autoplay", 20, [](World& w) {
                                 if (gEnabled) w.AddSubsystem<Bot>(w);
                             }});
    return true;
}();
}  // namespace

}  // namespace Autoplay
