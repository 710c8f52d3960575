/*
 * Polls two keys each frame in developer mode and edits the saved values directly.
 */
#include "Infection/addMoneyInput.h"

#include "Platform/Core/Application.h"
#include "Platform/Input/Input.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Storage/PlayerPrefs.h"

REGISTER_COMPONENT(addMoneyInput);

void addMoneyInput::Update() {
    if (!Application::devMode()) return;
    if (Input::GetKeyDown("Delete")) {
        PlayerPrefs::DeleteAll();
        // Leaving here keeps an Insert pressed in the same frame from adding coins to the store
        // just wiped.
        return;
    }
    if (Input::GetKeyDown("Insert"))
        PlayerPrefs::SetInt(coinName, Saturating::Add(PlayerPrefs::GetInt(coinName), coinAddCount));
}
