/*
 * Switches its own object off once, in Start; its transform can still be read as a muzzle
 * position.
 */
#include "Scripts/Game/Battle/Soldier/SoldierHideFirePoint.h"

REGISTER_COMPONENT(SoldierHideFirePoint);

void SoldierHideFirePoint::Start() { gameObject().SetActive(false); }
