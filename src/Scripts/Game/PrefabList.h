#pragma once
// The campaign scene's registry of templates: one object of each campaign scene carries it, the scene
// data fills it, and every behaviour of the Train and Defence stages takes what it instantiates or
// spawns from here, through Inst.
#include <vector>

#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

// One soldier type's templates, indexed by its roster index.
struct PzSoldier {
    Ref<GameObject> Avatar;
    Ref<GameObject> Bullet;
    Ref<GameObject> BulletBoom;

    static void Reflect(Fields<PzSoldier>& f) {
        f("Avatar", &PzSoldier::Avatar)("Bullet", &PzSoldier::Bullet)("BulletBoom", &PzSoldier::BulletBoom);
    }
};

class PrefabList : public Behaviour {
public:
    static inline Ref<PrefabList> Inst;

    std::vector<Ref<GameObject>> Roads;
    Ref<GameObject> LeftRail;
    Ref<GameObject> RightRail;
    std::vector<PzSoldier> Soldiers;
    std::vector<Ref<GameObject>> Zombies;
    std::vector<Ref<GameObject>> Boss1;
    std::vector<Ref<GameObject>> Boss2;
    std::vector<Ref<GameObject>> Boss3;
    std::vector<Ref<GameObject>> Obstacles;
    std::vector<Ref<GameObject>> Peoples;
    Ref<GameObject> FireFx;
    Ref<GameObject> ZombieDeadFx;
    Ref<GameObject> ObstacleBombFx;
    Ref<GameObject> PeopleDeadFx;
    Ref<GameObject> PeopleTakeFx;
    Ref<GameObject> CoinFx;

    void Awake() override;

    // None for an index outside Soldiers.
    const PzSoldier* GetSoldier(int index) const;
    GameObject* Avatar(int index) const;
    GameObject* Bullet(int index) const;
    GameObject* BulletBoom(int index) const;

    static void Reflect(Fields<PrefabList>& f) {
        f("Roads", &PrefabList::Roads)("LeftRail", &PrefabList::LeftRail)("RightRail",
                                                                          &PrefabList::RightRail);
        f("Soldiers", &PrefabList::Soldiers)("Zombies", &PrefabList::Zombies)("Boss1", &PrefabList::Boss1);
        f("Boss2", &PrefabList::Boss2)("Boss3", &PrefabList::Boss3)("Obstacles", &PrefabList::Obstacles);
        f("Peoples", &PrefabList::Peoples)("FireFx", &PrefabList::FireFx)("ZombieDeadFx",
                                                                          &PrefabList::ZombieDeadFx);
        f("ObstacleBombFx", &PrefabList::ObstacleBombFx)("PeopleDeadFx", &PrefabList::PeopleDeadFx);
        f("PeopleTakeFx", &PrefabList::PeopleTakeFx)("CoinFx", &PrefabList::CoinFx);
    }
};
