/*
 * Start copies Run and Afraid once into the first Animator found on the object or below it,
 * inactive children included.
 */
#include "Scripts/MenuActor.h"

#include "Platform/Animation/Animator.h"

REGISTER_COMPONENT(MenuActor);

void MenuActor::Start() {
    Animator* animator = gameObject().GetComponentInChildren<Animator>(true);
    if (!animator) return;
    animator->SetBool(animator->runParameter, Run);
    animator->SetInteger(animator->afraidParameter, Afraid);
}
