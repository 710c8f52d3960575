#include "Scripts/Game/Battle/Train/TrainEngine.h"

REGISTER_COMPONENT(TrainEngine);

bool TrainEngine::IsTurning() const { return false; }
