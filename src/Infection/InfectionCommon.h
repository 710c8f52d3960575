#pragma once
// Small lookups every Infection behaviour makes: templates by resource path, the day manager, a
// character's animator, and numbers as the labels print them.
#include <string>

#include "Infection/EngineParts.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Math/Math.h"

class gameManage;
class Collider;

namespace Infection {

// A copy of the template at the resource path; null, with an error line naming the path, when
// there is no such template.
GameObject* Spawn(const std::string& path, Vector3 position, Quaternion rotation);
// The day manager on the object tagged "GameManage", or null.
gameManage* DayManager();
// The animator on the child "Characters", or null.
Animator* CharactersAnimator(const GameObject& obj);
// The object's first collider, switched on or off (nothing when it has none).
void EnableFirstCollider(GameObject& obj, bool on);
// Shows or hides the renderer of the player's body, the child "Characters/Body".
void ShowBody(GameObject& player, bool on);
// Plain decimal; whole values without a decimal point (100 reads "100", 2.5 reads "2.5").
std::string Number(float v);

}  // namespace Infection
