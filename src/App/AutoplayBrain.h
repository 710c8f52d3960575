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
    Vector3 facing;  // police: where the muzzle points (unit, horizontal)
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

// The button to press on a menu screen, in order of preference: the Infection panel's play button,
// then whatever opens the Infection panel, then the carousel's right arrow to look for it.
std::optional<std::string> ChooseMenuButton(const std::vector<ButtonView>& buttons);

}  // namespace Autoplay
