/*
 * Publishes the train in Awake, ahead of the Start calls of objects loaded with it.
 */
#include "Scripts/Game/Battle/Train/TrainAI.h"

#include "Platform/Core/Log.h"

REGISTER_COMPONENT(TrainAI);

void TrainAI::Awake() {
    Log::Info(gameObject().name);
    Inst = this;
}
