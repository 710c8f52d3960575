/*
 * Measures the z offset to the train once in Start; each fixed step then copies the train's x and
 * y and adds the offset to its z.
 */
#include "Scripts/Game/Battle/Zombie/ZombiesBorn.h"

#include "Scripts/Game/Battle/Train/TrainAI.h"

REGISTER_COMPONENT(ZombiesBorn);

void ZombiesBorn::Start() {
    if (TrainAI* train = TrainAI::Inst.get())
        Dist = transform().position().z - train->transform().position().z;
}

void ZombiesBorn::FixedUpdate() {
    if (TrainAI* train = TrainAI::Inst.get())
        transform().SetPosition(train->transform().position() + Vector3(0, 0, Dist));
}
