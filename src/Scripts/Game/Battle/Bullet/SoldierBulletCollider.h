#pragma once
// A bullet's contact: a zombie it enters takes the hit, a burst shows and the bullet goes back to its
// pool; everything else (obstacles, civilians, soldiers) it flies through.
#include "Platform/Core/Behaviour.h"
#include "Platform/Data/Reflect.h"

class SoldierBullet;

class SoldierBulletCollider : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    // The burst of the bullet's soldier type, at the bullet.
    void ShowBomb(SoldierBullet& bullet);
};
