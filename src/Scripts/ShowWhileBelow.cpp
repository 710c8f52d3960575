/*
 * A key never stored counts as 0; with the default limit of 2, a stored 1 keeps the object and 2
 * hides it.
 */
#include "Scripts/ShowWhileBelow.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Storage/PlayerPrefs.h"

REGISTER_COMPONENT(ShowWhileBelow);

void ShowWhileBelow::Awake() {
    if (PlayerPrefs::GetInt(Key, 0) >= Below) gameObject().SetActive(false);
}
