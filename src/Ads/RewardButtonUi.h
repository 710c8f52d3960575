#pragma once
// Where the reward button reaches the UI module's Button and Text. Until that module is on this
// branch a reward button is any component and these hooks are set by whoever provides buttons
// (the tests do); unset, they do nothing and no label is found. After the merge: RewardButton is
// Button, AddClickListener adds to its click listeners, SetInteractable sets its interactable flag,
// SetText sets the text of the object's Text and is false when it has none.
#include <functional>
#include <string>

class Component;
class GameObject;

using RewardButton = Component;

namespace RewardButtonUi {
inline std::function<void(RewardButton&, std::function<void()>)> AddClickListener;
inline std::function<void(RewardButton&, bool)> SetInteractable;
inline std::function<bool(GameObject&, const std::string&)> SetText;
}  // namespace RewardButtonUi
