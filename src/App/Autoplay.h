#pragma once
// --autoplay: a bot that plays the game through the player's own input. In the main menu it opens
// the Infection panel and presses play; in a level it pushes the gamepad stick toward the nearest
// person, keeps out of police lines of fire and presses the panels' buttons (next, restart, resume);
// a day in which nobody has been bitten for kRestartAfter seconds is restarted from the pause panel.
// It reads where tagged objects stand and which panels show, and never writes game state.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "App/AutoplayBrain.h"
#include "Platform/Core/World.h"
#include "Platform/Input/InputScript.h"

namespace Autoplay {

// Worlds made after this install the bot (the program sets it from the command line).
void Enable(bool on);
bool Enabled();
// With a count, the program ends once the bot has won that many days (soak runs, scenario tests).
void StopAfterDays(std::optional<int> days);
// The mode taken from the main menu (Infection unless told otherwise).
void SetMode(Mode mode);

// Paths of the level panels the bot answers, and the button it presses on each.
struct PanelButton {
    const char* panel;
    const char* button;
    double wait;  // seconds the panel shows before the press, so a watcher sees it
};
inline constexpr PanelButton kLevelPanels[] = {
    {"/Canvas/GameOver", "/Canvas/GameOver/Card/btnRestart", 1.5},
    {"/Canvas/DayWon", "/Canvas/DayWon/Card/btnNext", 1.0},
    {"/Canvas/PausePanel", "/Canvas/PausePanel/Card/btnResume", 1.0},
};

// The campaign stages' panels, below the stage's interface root, and the button the bot presses.
struct StagePanel {
    const char* panel;
    const char* button;
    double wait;
    bool won;  // pressing it counts a won stage
};
inline constexpr StagePanel kStagePanels[] = {
    {"GameWin", "GameWin/btnAgain", 1.5, true},
    {"Gameover", "Gameover/btnAgain", 1.5, false},
    {"Pause", "Pause/btnContinue", 1.0, false},
};

inline constexpr const char* kPauseButton = "/Canvas/HUD/btnPause";
inline constexpr const char* kPauseRestart = "/Canvas/PausePanel/Card/btnRestart";
inline constexpr double kRestartAfter = 90.0;

class Bot : public Subsystem {
public:
    explicit Bot(World& world) : world_(world) {}
    void BeginFrame() override;
    void SceneLoaded() override;

private:
    void PlayLevel(double now);
    void PlayMenu(double now);
    void PlayDefence(double now);
    void PlayTrain(double now);
    // Answers a shown panel of a campaign stage; true while one shows.
    bool AnswerStagePanel(Transform& root, double now);
    // One step of the roster: open an affordable hero, buy, close; true while busy with it.
    bool ManageRoster(Transform& root, double now);
    void Click(const std::string& path, double now);
    void Stick(Vector2 v);
    // The primary pointer held at a screen point (pixels, origin bottom left), or let go.
    void Hold(std::optional<Vector2> at);
    void WonOne();

    World& world_;
    std::optional<InputScript> click_;
    double nextClick_ = 0;
    std::string panel_;  // the panel last seen open, and since when
    double panelSince_ = 0;
    // unsticking: when the player has not moved for a while, walk sideways a moment
    Vector3 checkPos_;
    double checkAt_ = 0;
    double detourUntil_ = 0;
    float detourTurn_ = 1;
    // The bot's own draws: taken from the game's generator they would change the game it plays, and a
    // recording of its input could not be replayed without it.
    std::minstd_rand coin_{7};
    bool stickDown_ = false;
    // a person the bot has not come closer to for a while is left alone for a moment
    uint64_t chased_ = 0;  // creation index of the object, 0 for none
    float chasedBest_ = 0;
    double chasedSince_ = 0;
    std::vector<std::pair<uint64_t, double>> avoided_;  // creation index, until when
    // a day where nobody has been bitten for long (everyone left out of reach) is restarted
    size_t peopleLeft_ = 0;
    double fewerSince_ = -1;  // when the count last went down, -1 before the level's first frame
    bool restarting_ = false;
    std::vector<GameObject*> people_;
    LevelView view_;
    int daysWon_ = 0;
    // campaign
    bool holding_ = false;
    bool reloading_ = false;   // the ammunition warned: let go until the bar is nearly full
    bool winPressed_ = false;  // counted once the press has been released
    int rosterHero_ = -1;      // the hero whose panel the bot is working in
    int rosterStep_ = 0;
    double nextRoster_ = 0;
    // a swipe in progress: where it started, how far it has gone, which way
    int swipeDir_ = 0;
    int swipeFrame_ = 0;
    double nextSwipe_ = 0;
};

}  // namespace Autoplay
