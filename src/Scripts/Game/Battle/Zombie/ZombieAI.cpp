/*
 * Runs a zombie from its scaled health to its death. Update removes it once the train is far past,
 * or walks it towards its target, the train or a soldier. Bullets enter through
 * Hit(SoldierBullet&), which may send a chain link to the nearest other zombie before passing the
 * damage to Hit(float); the train calls Hit(float) directly. That method alone handles death:
 * effects, coins and the kill count, guarded by _dead so they happen once.
 */
#include "Scripts/Game/Battle/Zombie/ZombieAI.h"

#include <algorithm>

#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Data/Instantiate.h"
#include "Platform/Math/Saturating.h"
#include "Platform/Physics/Rigidbody.h"
#include "Scripts/Game/Battle/BattlePool.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullet.h"
#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/Battle/Train/TrainAI.h"
#include "Scripts/Game/Battle/Zombie/ZombieCreate.h"
#include "Scripts/Game/PrefabList.h"
#include "Scripts/Game/UI/GameUI.h"
#include "Scripts/Game/UI/HpBarUI.h"

REGISTER_COMPONENT(ZombieAI);

namespace {
// A zombie this far behind the train is left behind for good.
constexpr float kLeftBehind = 100;
// Only the first two links of a Flash chain release another.
constexpr int kLastReleasingLink = 1;
}  // namespace

void ZombieAI::Start() {
    const float level = float(GameUI::GetLevel());
    // Later waves divide by less and so get more health: with Hp 10 and level 5, Round 0 gives 10
    // + 10 * 5/8 = 16.25, and Round 3 or later gives 10 + 10 * 5/5 = 20. Round has to be set
    // before Start runs.
    _totalHp = _hp = Hp + Hp * (level / float(std::max(8 - Round, 5)));
    Transform* bar = transform().Find("HpBar");
    _hpBar = bar ? bar->gameObject().GetComponent<HpBarUI>() : nullptr;
    if (HpBarUI* hpBar = _hpBar.get())
        hpBar->LookCamera();
    else
        Log::Error("没有hpbar");
    _rigidbody = GetComponent<Rigidbody>();
    if (!_rigidbody) Log::Error("找不到Rigidbody");
}

void ZombieAI::Update() {
    TrainAI* train = TrainAI::Inst.get();
    // Measured along z only. A zombie left behind brings no coins and is not counted as a kill.
    if (train && train->transform().position().z - transform().position().z > kLeftBehind) {
        Destroy(gameObject());
        return;
    }
    Walk();
}

void ZombieAI::Walk() {
    TrainAI* train = TrainAI::Inst.get();
    Vector3 point = train ? train->transform().position() : Vector3::zero();
    // Runs again whenever Target reads as none, so a zombie whose soldier is gone picks another.
    // With no squad either, it walks to the origin.
    if (!train && !Target) Target = FindPeople();
    // A set Target comes before the train.
    if (Transform* target = Target.get()) point = target->position();
    Rigidbody* rb = _rigidbody.get();
    if (!rb) return;
    // The body only moves in a physics step: until one has run, the move asked last frame is where it stands.
    const bool pending = Time::fixedTime() == _movedAt;
    const Vector3 here = pending ? _moveTo : transform().position();
    // The point is taken at the zombie's own height, so it walks level and does not tilt.
    const Vector3 d = (Vector3(point.x, here.y, point.z) - here).normalized();
    // On the spot itself the direction is zero and gives no heading, so the rotation stays.
    if (d.sqrMagnitude() > 0) rb->MoveRotation(Quaternion::LookRotation(d));
    // At Speed 1, three frames of 0.01 s between physics steps ask for 0.01, 0.02 and 0.03 ahead,
    // and the step then makes the whole 0.03.
    _moveTo = here + d * (Speed * Time::deltaTime());
    _movedAt = Time::fixedTime();
    rb->MovePosition(_moveTo);
}

Transform* ZombieAI::FindPeople() const {
    GameUI* ui = GameUI::Inst.get();
    GameObject* squad = ui ? ui->Soldiers.get() : nullptr;
    // An empty squad has no index to draw, so it has to be ruled out before the random pick.
    if (!squad || squad->transform().childCount() == 0) return nullptr;
    return squad->transform().GetChild(Random::Range(0, squad->transform().childCount()));
}

void ZombieAI::Hit(SoldierBullet& bullet) {
    if (_dead) return;
    // Released even when this hit kills.
    EffectHandler(bullet);
    Hit(float(bullet.Atk));
}

void ZombieAI::EffectHandler(SoldierBullet& bullet) {
    // A Flash bullet with CastCount 0 releases link 1, and link 1 releases link 2, which releases
    // nothing: three zombies at most are hit in a row.
    if (bullet.Effect == EffectType::Flash && bullet.CastCount <= kLastReleasingLink) PzCast(bullet);
}

void ZombieAI::PzCast(SoldierBullet& bullet) {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->Bullet(bullet.RoleType) : nullptr;
    if (!prefab) {
        Log::Error("prefab null");
        return;
    }
    GameObject* go = SoldierBullets::Take(*prefab);
    if (!go) return;
    Transform& t = go->transform();
    const Vector3 here = transform().position();
    // Starts at the zombie's place but keeps the bullet's own height, which the target below takes
    // over for level flight.
    t.SetPosition({here.x, t.position().y, here.z});
    Transform* next = FindZombie();
    auto* chain = go->GetComponent<SoldierBullet>();
    if (!chain || !next) {
        // Nowhere to go: the link is not made.
        BattlePool::Despawn(*go);
        return;
    }
    const Vector3 to = next->position();
    chain->Fire({to.x, t.position().y, to.z});
    chain->Cast = this;
    chain->RoleType = bullet.RoleType;
    // Counting up from the bullet that hit is what ends the chain in EffectHandler.
    chain->CastCount = bullet.CastCount + 1;
}

Transform* ZombieAI::FindZombie() const {
    ZombieCreate* spawner = ZombieCreate::Inst.get();
    Transform* zombies = spawner ? spawner->GetZombies() : nullptr;
    if (!zombies) return nullptr;
    const Vector3 here = transform().position();
    Transform* best = nullptr;
    float bestDist = 0;
    for (Transform* child : zombies->children()) {
        // Skips itself and zombies already dying in this step, so a link is not spent on one about
        // to vanish.
        if (child == &transform() || child->gameObject().destroyPending()) continue;
        // Squared distances order the same as real ones and save the root: offsets (3, 4) and (1,
        // 5) compare as 25 and 26. On a tie the earlier child stays.
        const float dist = (child->position() - here).sqrMagnitude();
        if (!best || dist < bestDist) {
            best = child;
            bestDist = dist;
        }
    }
    return best;
}

void ZombieAI::Hit(float atk) {
    HpBarUI* bar = _hpBar.get();
    // The bar is found in Start together with _totalHp, so this also turns away hits before Start,
    // when the division below would be by 0.
    if (!bar || _dead) return;
    _hp -= atk;
    bar->SetValue(_hp / _totalHp);
    if (_hp > 0) return;
    // A zombie dies once: a second hit in the same step, before the destruction lands, finds it dead.
    _dead = true;
    // Both effects read the zombie's position, so they are placed while it still exists.
    ShowDeadFx();
    ShowCoinFx();
    Destroy(gameObject());
    GameUI::KillCoin = Saturating::Add(GameUI::KillCoin, Coin);
    GameUI::AddCoin(Coin);
    GameUI::DecKill(1);
}

// Parent first, then position, so the effect ends up at the zombie wherever the holder stands.
// Without a spawner it keeps the parent it came with.
void ZombieAI::PlaceFx(GameObject& fx) {
    Transform& t = fx.transform();
    ZombieCreate* spawner = ZombieCreate::Inst.get();
    if (Transform* holder = spawner ? spawner->GetDeadFxs() : nullptr) t.SetParent(holder, true);
    t.SetPosition(transform().position());
}

void ZombieAI::ShowDeadFx() {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->ZombieDeadFx.get() : nullptr;
    GameObject* fx = prefab ? BattlePool::Spawn(prefab) : nullptr;
    if (!fx) {
        Log::Error("");
        return;
    }
    PlaceFx(*fx);
}

// The coin effect is a fresh copy, while the death effect comes from BattlePool; PlaceFx treats
// both alike.
void ZombieAI::ShowCoinFx() {
    GameObject* prefab = PrefabList::Inst ? PrefabList::Inst->CoinFx.get() : nullptr;
    if (!prefab) {
        Log::Error("");
        return;
    }
    PlaceFx(Instantiate(*prefab));
}
