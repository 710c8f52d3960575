/*
 * Plays the game by sending input: each frame BeginFrame finishes the click in progress, deals
 * with a covering advert, and otherwise hands over to the routine for the active scene. That
 * routine looks at panels and objects, asks the AutoplayBrain functions what to do, and answers
 * through Click, Stick or Hold. click_ and nextClick_ are shared by the routines, so a new press
 * waits for the last one to finish and for a gap to pass. The remaining state spans frames within
 * one scene and is mostly reset by SceneLoaded.
 */
#include "App/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "App/AutoplayBrain.h"
#include "Platform/Ads/AdOverlay.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/EngineModules.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/EventSystem.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/UI/FireProgress.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

namespace Autoplay {
namespace {

// Read when a world is created, so changing it later neither adds the bot to a running world nor
// removes it.
bool gEnabled = false;
std::optional<int> gStopAfterDays;
Mode gMode = Mode::Infection;

constexpr double kMenuClickGap = 1.0;
// Less than 0.35 units of ground covered in 0.8 seconds, about 0.44 units a second, counts as
// being stuck.
constexpr double kStuckCheck = 0.8;
constexpr float kStuckDistance = 0.35f;
constexpr double kGiveUpAfter = 3.0;  // seconds without coming closer to the chased person
constexpr double kAvoidFor = 6.0;
// A chase must gain more than this many units to restart its give-up timer, so small wobbles in
// distance do not count as progress.
constexpr float kProgress = 0.5f;

// The length test makes this exactly one character after the prefix: "game1" is a level, "game10"
// is not.
bool IsLevel(const std::string& scene) { return scene.size() == 5 && scene.rfind("game", 0) == 0; }

bool Shown(const char* path) {
    GameObject* g = GameObject::Find(path);
    return g && g->activeInHierarchy();
}

// The path is relative to root, and an object under a hidden parent counts as hidden too.
bool ShownBelow(Transform& root, const std::string& path) {
    Transform* t = root.Find(path);
    return t && t->gameObject().activeInHierarchy();
}

// The tables for campaign stages hold relative paths, while Click needs the full one.
std::string PathBelow(Transform& root, const std::string& path) { return root.Path() + "/" + path; }

// The bar counts as refilled a little before it is full, so the squad is back at work soon.
constexpr int kReloadedAt = 45;
// Seconds between two searches for a hero to work on; it limits the searches, not the steps within
// one hero's panel.
constexpr double kRosterGap = 2.0;
constexpr int kRosterHeroes = 5;
// A swipe: frames of pointer moves after the press, pixels per frame (the window is judged after
// a tenth of a second of dragging and needs more than 80 pixels).
constexpr int kSwipeFrames = 10;
// Ten frames of 16 pixels make 160 in all. At 60 frames a second a tenth of a second is six
// frames, or 96 pixels, already past the 80 needed.
constexpr float kSwipeStep = 16.0f;
// Counted from the press that begins a swipe, so it includes the time the swipe itself takes.
constexpr double kSwipeGap = 1.3;

// Only the sign of quarterTurns matters: a positive one turns +z into +x, anything else turns +z
// into -x. Height is dropped.
Vector3 Rotate(Vector3 v, float quarterTurns) {
    return quarterTurns > 0 ? Vector3(v.z, 0, -v.x) : Vector3(-v.z, 0, v.x);
}

}  // namespace

void Enable(bool on) { gEnabled = on; }
void StopAfterDays(std::optional<int> days) { gStopAfterDays = days; }
void SetMode(Mode mode) { gMode = mode; }
bool Enabled() { return gEnabled; }

// Drops what belonged to the old scene and lets go of pointer and stick, so no input leaks into
// the new one. Clearing panel_ lets the same panel count as newly opened next time. daysWon_ is
// kept on purpose, because the count runs across scenes.
void Bot::SceneLoaded() {
    click_.reset();
    Hold(std::nullopt);
    reloading_ = false;
    winPressed_ = false;
    rosterHero_ = -1;
    rosterStep_ = 0;
    nextRoster_ = 0;
    swipeDir_ = 0;
    nextSwipe_ = 0;
    panel_.clear();
    detourUntil_ = 0;
    checkAt_ = 0;
    chased_ = 0;
    avoided_.clear();
    peopleLeft_ = 0;
    fewerSince_ = -1;
    restarting_ = false;
    Stick({});
}

// stickDown_ remembers whether movement was asked for, so that standing still by choice is not
// taken for being stuck.
void Bot::Stick(Vector2 v) {
    stickDown_ = v.magnitude() > 0.01f;
    Input::SetGamepadLeftStick(v);
}

// The position is set before the button goes down, so the press lands on the target. Button events
// are sent only when the state changes: repeated calls with a point drag, and repeated calls
// without one do nothing.
void Bot::Hold(std::optional<Vector2> at) {
    if (at) {
        Input::SetMousePosition(*at);
        if (!holding_) Input::SetMouseButton(0, true);
        holding_ = true;
    } else if (holding_) {
        Input::SetMouseButton(0, false);
        holding_ = false;
    }
}

// With a limit of 3 the third win quits. Without a limit the count does not advance.
void Bot::WonOne() {
    if (gStopAfterDays && ++daysWon_ >= *gStopAfterDays) Application::Quit();
}

// Builds a script of one click step due now and plays it at once, so the press begins in this
// frame and BeginFrame carries it on. If the script does not parse, nothing is pressed, and
// callers try again after their usual gap.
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
    // WonOne may end the program, so it waits until the script of the winning press has run out.
    if (!click_ && winPressed_) {
        winPressed_ = false;
        WonOne();
    }
    // Under an advert the scene routines are not run at all. Until it can be closed, the bot just
    // keeps its hands off and asks again next frame.
    if (AdOverlay::covering()) {
        Stick({});
        Hold(std::nullopt);
        if (AdOverlay::state().canClose) AdOverlay::Close();
        return;
    }
    // In a scene with any other name the bot starts nothing new.
    std::string scene = SceneManager::GetActiveScene().name;
    if (IsLevel(scene))
        PlayLevel(now);
    else if (scene == "main")
        PlayMenu(now);
    else if (scene == "Defence")
        PlayDefence(now);
    else if (scene == "Train")
        PlayTrain(now);
}

// The first panel shown in table order is answered. Its wait runs from the frame it was first
// seen: GameWin seen at 10.0 is pressed at 11.5 at the earliest. The result is true during the
// wait as well, which keeps the caller from playing on behind the panel.
bool Bot::AnswerStagePanel(Transform& root, double now) {
    for (const StagePanel& p : kStagePanels) {
        if (!ShownBelow(root, p.panel)) continue;
        Hold(std::nullopt);
        if (panel_ != p.panel) {
            panel_ = p.panel;
            panelSince_ = now;
        }
        if (!click_ && !winPressed_ && now - panelSince_ >= p.wait && now >= nextClick_) {
            Click(PathBelow(root, p.button), now);
            nextClick_ = now + kMenuClickGap;
            winPressed_ = p.won;
        }
        return true;
    }
    // Forgetting the name makes the wait start afresh if the same panel opens again.
    panel_.clear();
    return false;
}

// Works as a small state machine, one click per call: rosterHero_ says whose panel is being used
// and rosterStep_ what comes next (open, buy, close).
bool Bot::ManageRoster(Transform& root, double now) {
    // Between clicks the answer stays true while a hero is being handled, so PlayDefence does not
    // take the pointer back to aim halfway through.
    if (click_ || now < nextClick_) return rosterHero_ >= 0;
    if (rosterHero_ < 0) {
        if (now < nextRoster_) return false;
        // Set before the search, so a search that finds nobody is not repeated every frame.
        nextRoster_ = now + kRosterGap;
        for (int i = 0; i < kRosterHeroes; ++i) {
            std::string head = "Main/Player_BG/player" + std::to_string(i);
            if (!ShownBelow(root, head) || !ShownBelow(root, head + "/tip")) continue;
            rosterHero_ = i;
            rosterStep_ = 0;
            break;
        }
        if (rosterHero_ < 0) return false;
    }
    const std::string head = "Main/Player_BG/player" + std::to_string(rosterHero_);
    const std::string panel = "Main/Players/Player" + std::to_string(rosterHero_);
    Hold(std::nullopt);
    // The step advances even if the click had no effect, so the sequence cannot hang on one
    // button.
    switch (rosterStep_++) {
        case 0:
            Click(PathBelow(root, head), now);
            break;
        case 1:
            if (ShownBelow(root, panel + "/Alllock"))
                Click(PathBelow(root, panel + "/Alllock/btnUnlock"), now);
            else
                Click(PathBelow(root, panel + "/btnUpgrand"), now);
            break;
        default:
            // The panel may be closed already, in which case there is nothing to click; the hero
            // is released either way.
            if (ShownBelow(root, panel)) Click(PathBelow(root, panel + "/btnClose"), now);
            rosterHero_ = -1;
            break;
    }
    // Shorter than the menu gap, because the squad is not aiming during these steps.
    nextClick_ = now + 0.4;
    return true;
}

// Works down a fixed order of importance: panels, roster, ammunition, aim. Each branch that takes
// over returns, so the pointer has one user per frame.
void Bot::PlayDefence(double now) {
    Stick({});
    GameUI* stage = GameUI::Inst.get();
    if (!stage) return;
    Transform& root = stage->transform();
    if (AnswerStagePanel(root, now)) return;
    if (ManageRoster(root, now)) return;

    // the ammunition: let go when the bar warns, take up the aim again once it is nearly full
    if (FireProgress* ammo = FireProgress::Inst.get()) {
        if (ammo->Warning && ammo->Warning->activeSelf()) reloading_ = true;
        // Between the warning and this level reloading_ keeps its value, which stops the aim from
        // flickering on and off. The minimum serves small magazines: with a total of 30, firing
        // resumes at 30 rather than waiting for 45.
        if (ammo->BulletCount() >= std::min(kReloadedAt, ammo->TotalBulletCount())) reloading_ = false;
    }
    Camera* cam = Camera::main();
    ZombieCreate* spawner = ZombieCreate::Inst.get();
    if (reloading_ || !cam || !spawner || !spawner->GetZombies()) {
        Hold(std::nullopt);
        return;
    }
    std::vector<Vector3> zombies;
    // Hidden zombies and those about to be destroyed are left out, so they do not pull the aim
    // towards them.
    for (Transform* z : spawner->GetZombies()->children())
        if (z->gameObject().activeInHierarchy() && !z->gameObject().destroyPending())
            zombies.push_back(z->position());
    // Used to choose between groups of equal size, so the origin will do when there is no
    // PlayerControl.
    Vector3 squad = PlayerControl::Inst ? PlayerControl::Inst->transform().position() : Vector3();
    std::optional<Vector3> aim = ChooseAim(zombies, squad);
    if (!aim) {
        Hold(std::nullopt);
        return;
    }
    Vector3 screen = cam->WorldToScreenPoint(*aim);
    // A depth of zero or less means the point is not in front of the camera, where its x and y are
    // no use as a pointer position.
    if (screen.z <= 0 || screen.x < 0 || screen.y < 0 || screen.x > float(Screen::width()) ||
        screen.y > float(Screen::height())) {
        Hold(std::nullopt);
        return;
    }
    Hold(Vector2(screen.x, screen.y));
}

// A swipe comes before the panels because AnswerStagePanel would let go of the pointer and cut it
// short. After that come panels, the tips, the start button, and last the choice of lane.
void Bot::PlayTrain(double now) {
    Stick({});
    TrainGameUI* stage = TrainGameUI::Inst.get();
    if (!stage) return;
    Transform& root = stage->transform();
    if (swipeDir_ != 0) {
        // a swipe in progress goes on whatever shows
        Vector2 start(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.42f);
        // The press was frame 0. Frames 1 to 10 move the finger, so in a window 1280 wide a left
        // swipe runs from x 640 to 480, and the eleventh call lets go.
        if (++swipeFrame_ <= kSwipeFrames) {
            Hold(Vector2(start.x + float(swipeDir_ * swipeFrame_) * kSwipeStep, start.y));
        } else {
            Hold(std::nullopt);
            swipeDir_ = 0;
        }
        return;
    }
    if (AnswerStagePanel(root, now)) return;
    if (click_ || now < nextClick_) return;
    if (ShownBelow(root, "Main/game_tips")) {
        Click(PathBelow(root, "Main/game_tips/btnGO"), now);
        nextClick_ = now + kMenuClickGap;
        return;
    }
    // An inactive Run object is taken to mean that the train has yet to be set going.
    if (stage->Run && !stage->Run->activeSelf()) {
        Click(PathBelow(root, "Main/btnPull"), now);
        nextClick_ = now + kMenuClickGap;
        return;
    }
    TrainAI* train = TrainAI::Inst.get();
    if (!train || now < nextSwipe_) return;
    TrackView view;
    view.train = train->transform().position();
    view.turning = train->IsTurning();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Block"))
        view.blocks.push_back(b->transform().position());
    for (GameObject* p : GameObject::FindGameObjectsWithTag("People"))
        view.people.push_back(p->transform().position());
    int change = ChooseLaneChange(view);
    if (change == 0) return;
    // a left swipe moves the finger towards smaller x on the screen
    swipeDir_ = change;
    swipeFrame_ = 0;
    nextSwipe_ = now + kSwipeGap;
    Vector2 start(float(Screen::width()) * 0.5f, float(Screen::height()) * 0.42f);
    // Only the press happens in this frame; the movement starts with the next call.
    Hold(start);
}

// Open panels come first, then the check for a day without progress, then the choice of a target,
// and last the steering with its sideways detour.
void Bot::PlayLevel(double now) {
    for (const PanelButton& p : kLevelPanels) {
        if (!Shown(p.panel)) continue;
        Stick({});
        if (panel_ != p.panel) {
            panel_ = p.panel;
            panelSince_ = now;
            // Entries of kLevelPanels are picked by index here and below, so reordering that table
            // changes what is counted and restarted. A day counts when its panel is first seen,
            // and panel_ keeps it from counting again while it stays open.
            if (p.panel == std::string_view(kLevelPanels[1].panel) && gStopAfterDays &&
                ++daysWon_ >= *gStopAfterDays)
                Application::Quit();
        }
        if (!click_ && now - panelSince_ >= p.wait && now >= nextClick_) {
            const bool pause = p.panel == std::string_view(kLevelPanels[2].panel);
            // When the bot opened the pause panel itself to restart the day, it must not press
            // resume. restarting_ holds until a scene loads.
            Click(pause && restarting_ ? kPauseRestart : p.button, now);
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
    // Kept from frame to frame for their room: a frame of play allocates nothing here.
    LevelView& view = view_;
    view.people.clear();
    view.screenUp = {0, 0, 1};
    view.player = player->transform().position();
    std::erase_if(avoided_, [now](const auto& a) { return a.second <= now; });
    std::vector<GameObject*>& objects = people_;
    GameObject::FindGameObjectsWithTag("people", objects);
    // A falling count restarts the clock and a rising one does not: going from 10 to 9 resets it,
    // going from 9 to 11 lets it run on.
    if (fewerSince_ < 0 || objects.size() < peopleLeft_) fewerSince_ = now;
    peopleLeft_ = objects.size();
    if (!click_ && now - fewerSince_ > kRestartAfter) {
        Log::Info("autoplay: nobody bitten for " + std::to_string(int(kRestartAfter)) +
                  " s; restarting the day");
        restarting_ = true;
        // Restarting the clock gives the pause panel time to open; if it does not, the press is
        // repeated after another full wait.
        fewerSince_ = now;
        Stick({});
        Click(kPauseButton, now);
        return;
    }
    // view.people is filled in the order of objects, so an index from ChooseTarget fits both
    // lists. Skipping an entry here would break that.
    for (GameObject* g : objects) {
        Person p;
        p.position = g->transform().position();
        p.police = g->name.rfind("police", 0) == 0;
        p.facing = g->transform().forward();
        // Matching by creation index means an entry for a person who no longer exists is never
        // followed as a pointer.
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
        // chasedBest_ moves only on real progress, so slow gains add up: from a best of 10,
        // reaching 9.7 changes nothing but 9.4 restarts the timer.
        if (id != chased_ || dist < chasedBest_ - kProgress) {
            chased_ = id;
            chasedBest_ = dist;
            chasedSince_ = now;
        } else if (now - chasedSince_ > kGiveUpAfter) {
            avoided_.push_back({chased_, now + kAvoidFor});
            // SteerDirection chooses the target again from this view, so the mark sends the bot to
            // someone else in this same frame.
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
        // The first check after a scene load only records the position, since checkPos_ still
        // holds an older one.
        Vector3 moved = view.player - checkPos_;
        bool stuck =
            stickDown_ && checkAt_ > 0 && std::sqrt(moved.x * moved.x + moved.z * moved.z) < kStuckDistance;
        // A detour lasts 0.9 seconds and checks come every 0.8, so one can fall inside a detour;
        // it must not draw a new direction then.
        if (stuck && now >= detourUntil_) {
            detourUntil_ = now + 0.9;
            detourTurn_ = coin_() % 2 == 0 ? 1.0f : -1.0f;
        }
        checkPos_ = view.player;
        checkAt_ = now + kStuckCheck;
    }
    if (now < detourUntil_) dir = Rotate(dir, detourTurn_);
    Stick(ToStick(dir, view.screenUp));
}

// With no suitable button nextClick_ stays as it is, so the search is repeated next frame.
void Bot::PlayMenu(double now) {
    Stick({});
    if (click_ || now < nextClick_) return;
    std::vector<ButtonView> buttons;
    for (const auto& obj : world_.objects()) {
        // Hidden objects, dying ones and templates can carry buttons too, but a player could not
        // press those.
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
constexpr int kRank = 20;
static_assert(EngineModules::Rank::Input < kRank && kRank < EngineModules::Rank::AdInput);
// The value is not used; initialising it registers the module before main runs. gEnabled is read
// later, inside the callback.
const bool kRegistered = [] {
    // after the input module has read this frame's events, before an advert or the UI takes presses
    EngineModules::Register({"autoplay", kRank, [](World& w) {
                                 if (gEnabled) w.AddSubsystem<Bot>(w);
                             }});
    return true;
}();
}  // namespace

}  // namespace Autoplay
