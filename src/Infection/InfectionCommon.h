#pragma once
// Small lookups every Infection behaviour makes: templates by resource path, the day manager, a
// character's animator, and numbers as the labels print them.
#include <string>
#include <string_view>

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
// The nearest active object tagged `tag` whose squared distance from `here` is below `reach`, put in
// `closest` and returned; with none that near, `closest` stays what it was (even one that has since
// walked out of reach). The reach fields (runDist, atkDist, distBite) are compared with the squared
// distance, the way the characters were tuned: a reach of 25 is 5 units. Of equally near ones the
// earliest created is taken.
Ref<GameObject> FindClosest(std::string_view tag, Vector3 here, float reach, Ref<GameObject>& closest);
// The level's crowd steering: people at rest sleep out of the crowd's update until they are sent off
// or someone walks up into them; people far from the player's zombie, or hemmed in, steer less often.
// Lasts until the scene unloads.
void TuneCrowd();
// Plain decimal; whole values without a decimal point (100 reads "100", 2.5 reads "2.5").
std::string Number(float v);

}  // namespace Infection
