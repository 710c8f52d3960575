#pragma once
// The process-wide state the campaign's behaviours keep between scenes (stage counters, handles to the
// stage's one-of-a-kind objects, the pools, time scale, input and the advert overlay), put back to a
// fresh start so that no test sees what another left behind.
#include "Ads/Ad.h"
#include "Platform/Ads/AdNetwork.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/People/CreatePeoples.h"
#include "Scripts/Game/Battle/PlayerControl.h"
#include "Scripts/Game/Battle/Roads.h"
#include "Scripts/Game/Battle/Soldier/SoldierFires.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/Common/GameCamera.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/FireProgress.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/TrainGame/TrainGameUI.h"

inline void ResetCampaignState() {
    // An advert left open by an earlier test would take every touch the next one needs.
    if (AdOverlay::covering()) AdNetwork::Get().Reset();
    Ad::Inst = nullptr;
    BattlePool::Clear();
    Time::SetTimeScale(1);
    Random::InitState(7);
    Input::Reset();
    GameUI::Inst = nullptr;
    GameUI::SoldierUI = nullptr;
    GameUI::KillCoin = 0;
    GameUI::RescuePeople = 0;
    GameUI::Win = false;
    PrefabList::Inst = nullptr;
    PlayerControl::Inst = nullptr;
    ZombieCreate::Inst = nullptr;
    CreatePeoples::Inst = nullptr;
    SoldierBullets::Inst = nullptr;
    SoldierBulletBombs::Inst = nullptr;
    SoldierFires::Inst = nullptr;
    FireProgress::Inst = nullptr;
    TrainAI::Inst = nullptr;
    Roads::Inst = nullptr;
    TrainGameUI::Inst = nullptr;
    GameCamera::Inst = nullptr;
}
