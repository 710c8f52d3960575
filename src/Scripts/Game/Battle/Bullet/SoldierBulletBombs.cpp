/*
 * Publishes itself as the holder of bursts, then has one burst per soldier type pooled beneath it.
 */
#include "Scripts/Game/Battle/Bullet/SoldierBulletBombs.h"

#include "Scripts/Game/Battle/Bullet/SoldierBullets.h"
#include "Scripts/Game/PrefabList.h"

REGISTER_COMPONENT(SoldierBulletBombs);

void SoldierBulletBombs::Start() {
    Inst = this;
    SoldierBullets::PreloadEach(&PrefabList::BulletBoom, transform());
}
