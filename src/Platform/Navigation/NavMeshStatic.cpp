/*
 * Registers NavMeshStatic as a component; its fields are declared in the header.
 */
#include "Platform/Navigation/NavMeshStatic.h"

REGISTER_COMPONENT(NavMeshStatic);
