#pragma once
// What the self-playing bot decides from what it sees: where to push the stick in a level, which
// button to press in a menu. Pure functions of a snapshot, so they are tested without a world.
#include <optional>
#include <string>
#include <vector>

#include "Platform/Math/Math.h"

namespace Autoplay {

struct Person {
    Vector3 position;
    bool police = false;
    Vector3 facing;        // police: where the muzzle points (unit, horizontal)
    bool avoided = false;  // the bot could not get at this one lately: others first
};

struct LevelView {
    Vector3 player;
    std::vector<Person> people;
    // The camera's view direction on the ground (unit): the stick's "up".
    Vector3 screenUp{0, 0, 1};
};

// Width of an officer's line of fire the bot keeps out of, and how far it reaches.
inline constexpr float kFireLaneHalfWidth = 1.4f;
inline constexpr float kFireRange = 30.0f;

// Index of the person the bot goes for: the nearest one not avoided (the nearest avoided one when
// that is all there is), or none when nobody is left.
std::optional<size_t> ChooseTarget(const LevelView& view);

// True when the point stands in front of the officer within kFireLaneHalfWidth of its muzzle line.
bool InLineOfFire(const Person& officer, Vector3 point);

// The world direction (horizontal, unit or zero) to walk: at the target, bent sideways out of the
// line of fire of every officer that is not the target itself.
Vector3 SteerDirection(const LevelView& view);

// World direction to stick deflection (x right, y up, each −1..1) for a camera looking along screenUp.
Vector2 ToStick(Vector3 direction, Vector3 screenUp);

// A button the bot may press, by path, with the object name it was found under.
struct ButtonView {
    std::string path;
    std::string name;
};

// Which mode the bot takes from the main menu.
enum class Mode { Infection, Rescue };

// The button to press on a menu screen, in order of preference. Infection: the Infection panel's play
// button, then whatever opens the Infection panel. Rescue: the Rescue card's start button. Then the
// carousel's right arrow to look for it.
std::optional<std::string> ChooseMenuButton(const std::vector<ButtonView>& buttons,
                                            Mode mode = Mode::Infection);

// ---- Defence stage ----

// Zombies within this distance of one another count as one group.
inline constexpr float kGroupRadius = 4.0f;

// Where to hold the aim: the middle of the densest group of zombies (the most zombies within
// kGroupRadius of one of them; among equal groups the one nearest the squad), none when the field is
// empty. Heights are ignored.
std::optional<Vector3> ChooseAim(const std::vector<Vector3>& zombies, Vector3 squad);

// ---- Train stage ----

// The lanes of the track, left to right; a left swipe moves the train towards -x.
inline constexpr float kLanes[] = {-9.0f, 0.0f, 9.0f};
// A thing closer than this to a lane's middle stands in that lane.
inline constexpr float kLaneHalfWidth = 3.0f;

struct TrackView {
    Vector3 train;
    bool turning = false;  // inside a lane change: nothing can be decided
    std::vector<Vector3> blocks;
    std::vector<Vector3> people;
    // How far ahead an obstacle makes the bot leave its lane, and from how near on it is too late
    // (a change-rail piece is laid a piece length ahead of the train).
    float lookAhead = 90.0f;
    float tooLate = 4.0f;
};

// The lane change to ask for now: -1 to the left, +1 to the right, 0 to stay. Leaves a lane with an
// obstacle ahead for a free neighbour (the one with more civilians ahead, else the middle), and moves
// towards a free neighbour with more civilians ahead when its own lane is free as well.
int ChooseLaneChange(const TrackView& view);

}  // namespace Autoplay
