/*
 * Runs a day as a chain of calls. Start places the player, freezes it and starts the spawner;
 * createOver, called back with the head count, unfreezes it and sets the people and police going;
 * kill and hpDown then move the day towards a win (waitNextDay, NextDay) or a loss (gameOver,
 * waitAd). HP is the maximum health and HPtemp what is left of it. coinCount lives in memory and
 * is saved at a win or a loss, so restarting or going to the menu earlier drops the coins of that
 * day.
 */
#include "Infection/gameManage.h"

#include "Ads/Ad.h"
#include "Infection/InfectionCommon.h"
#include "Infection/create.h"
#include "Infection/people.h"
#include "Infection/playerControl.h"
#include "Infection/police.h"
#include "Infection/soundResources.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"

REGISTER_COMPONENT(gameManage);

namespace {

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// Without an advert service this does nothing and the day's flow carries on.
void ShowAd() {
    if (Ad::Inst) Ad::Inst->ShowAd(false, nullptr);
}

}  // namespace

void gameManage::Start() {
    Language::InitLanguage();
    Infection::TuneCrowd();
    // Looked up before anything else uses it: SetPlayerLive and the other player methods return at
    // once while it is null.
    player = GameObject::FindWithTag("Player");
    if (player && !playerPoint.empty()) {
        const Ref<Transform>& point = playerPoint[Random::Range(0, int(playerPoint.size()))];
        if (point) player->transform().SetPosition(point->position());
    }
    // A day below 1 (absent, or a damaged save) plays as day 1: the population tables start there.
    if (PlayerPrefs::GetInt("day") < 1) PlayerPrefs::SetInt("day", 1);

    if (hpSlider) hpSlider->SetValue(1);
    // A save without a "life" value starts with 100 health.
    HP = HPtemp = float(PlayerPrefs::GetInt("life", 100));
    ShowHealth();

    // begin() reads the saved day, so the correction to day 1 above has to come first.
    if (createS) createS->begin();

    SetPlayerLive(false);

    coinCount = PlayerPrefs::GetInt("coin");
    SetText(coinText, std::to_string(coinCount));

    SetText(dayText, Language::GetStr("第", false) + std::to_string(PlayerPrefs::GetInt("day")) +
                         Language::GetStr("天", false));
    // The day texts are filled in now but stay hidden until createOver shows them.
    if (dayText) dayText->gameObject().SetActive(false);
    if (dayBanner) {
        dayBanner->text = dayText ? dayText->text : std::string();
        dayBanner->gameObject().SetActive(false);
    }
}

void gameManage::SetPlayerLive(bool on) {
    if (!player) return;
    Infection::ShowBody(*player, on);
    EngineParts::SetJoystickActive(GameObject::FindWithTag("Joystick"), on);
    // The controller and the bite trigger go together: the controller first when freezing.
    if (auto* cc = player->GetComponent<CharacterController>()) cc->SetEnabled(on);
    Infection::EnableFirstCollider(*player, on);
}

void gameManage::createOver(int count) {
    if (auto* sound = GetComponent<soundResources>()) sound->play("Corpse_atk");
    SetPlayerLive(true);
    if (player) Infection::Spawn("FX/Birth_fx", player->transform().position(), Quaternion::identity());
    peopleCount = count;
    if (dayText) dayText->gameObject().SetActive(true);
    if (dayBanner) dayBanner->gameObject().SetActive(true);
    // Civilians and officers share the tag "people", so the component found tells them apart.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("people")) {
        if (auto* p = g->GetComponent<people>())
            p->beginDO = true;
        else if (auto* cop = g->GetComponent<police>())
            cop->beginDO = true;
    }
}

void gameManage::kill(Vector3 pos) {
    // r runs from 0 to 99, so a coinGL of 30 pays a coin for 30 of the 100 values, 0 for none and
    // 100 for all.
    int r = Random::Range(0, 100);
    if (coinGL > float(r)) {
        Infection::Spawn("FX/FX_getCoin", pos, Quaternion::identity());
        coinCount = Saturating::Add(coinCount, 1);
        SetText(coinText, std::to_string(coinCount));
    }
    --peopleCount;
    // An active win panel marks a win already under way, so a further kill does not start a second
    // countdown.
    if (peopleCount <= 0 && !(gameWinUI && gameWinUI->activeSelf())) StartRoutine(waitNextDay());
}

void gameManage::ShowHealth() { SetText(hpText, Infection::Number(HPtemp) + "/" + Infection::Number(HP)); }

void gameManage::hpDown() {
    HPtemp -= float(atkCount);
    if (gethitUI) {
        // Switched off and on again so that a hit effect still showing from the previous hit is
        // activated anew.
        gethitUI->SetActive(false);
        gethitUI->SetActive(true);
    }
    // This branch writes the zeros itself because HPtemp can fall below 0: 5 health less a hit of
    // 10 would otherwise read "-5/100".
    if (HPtemp <= 0) {
        gameOver();
        if (hpSlider) hpSlider->SetValue(0);
        SetText(hpText, "0/" + Infection::Number(HP));
    } else {
        // The slider takes a fraction: 75 left of 100 sets 0.75. The test on HP avoids dividing by
        // zero.
        if (hpSlider) hpSlider->SetValue(HP > 0 ? HPtemp / HP : 0);
        ShowHealth();
    }
}

// Saves the coins and takes the player out of play without destroying it, so the player reference
// stays valid. The panel follows after 0.5 s and the advert request 0.5 s later, both from waitAd.
void gameManage::gameOver() {
    StartRoutine(waitAd());
    SetText(dayText_over, Language::GetStr("达到第", false) + std::to_string(PlayerPrefs::GetInt("day")) +
                              Language::GetStr("天", false));
    PlayerPrefs::SetInt("coin", coinCount);
    if (!player) return;
    Infection::EnableFirstCollider(*player, false);
    if (auto* cc = player->GetComponent<CharacterController>()) cc->SetEnabled(false);
    Infection::ShowBody(*player, false);
    Infection::Spawn("FX/Corpse_dead", player->transform().position(), Quaternion::identity());
}

Routine gameManage::waitAd() {
    co_await WaitForSeconds(0.5f);
    if (gameOverUI) gameOverUI->SetActive(true);
    co_await WaitForSeconds(0.5f);
    ShowAd();
}

Routine gameManage::waitNextDay() {
    if (gameWinUI) gameWinUI->SetActive(true);
    // Day and coins are stored before the wait, because btnNext can reload the scene during those
    // two seconds and the new Start reads both values.
    PlayerPrefs::SetInt("day", Saturating::Add(PlayerPrefs::GetInt("day"), 1));
    PlayerPrefs::SetInt("coin", coinCount);
    co_await WaitForSeconds(2);
    NextDay();
}

void gameManage::NextDay() {
    // Next pressed during the wait and the wait's own end must not ask for two adverts.
    if (leaving) return;
    leaving = true;
    ShowAd();
    // The same scene is loaded again; the raised day is what makes it the next one.
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void gameManage::btnNext() {
    // Next counts only while the win panel is up, so a day still being played cannot be skipped.
    if (!(gameWinUI && gameWinUI->activeSelf())) return;
    NextDay();
}

void gameManage::jiantouShow() {
    if (!player) return;
    // The arrow is looked up by name on each call; a player without such a child is left as it is.
    if (Transform* arrow = player->transform().Find("jiantou")) arrow->gameObject().SetActive(true);
}

void gameManage::jiantouUnShow() {
    if (!player) return;
    if (Transform* arrow = player->transform().Find("jiantou")) arrow->gameObject().SetActive(false);
}

// run and stand set and clear the same animator flag.
void gameManage::run() {
    if (auto* pc = player ? player->GetComponent<playerControl>() : nullptr)
        EngineParts::SetBool(pc->ani.get(), "run", true);
}

void gameManage::stand() {
    if (auto* pc = player ? player->GetComponent<playerControl>() : nullptr)
        EngineParts::SetBool(pc->ani.get(), "run", false);
}

void gameManage::btnRestart() {
    // A restart can come while btnPause holds the time scale at 0, so it goes back to 1 before the
    // scene loads.
    Time::SetTimeScale(1);
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void gameManage::btnMain() {
    Time::SetTimeScale(1);
    SceneManager::LoadScene("main");
}

void gameManage::btnPause() {
    Time::SetTimeScale(0);
    ShowAd();
}

void gameManage::btnResume() { Time::SetTimeScale(1); }
