/*
 * Each handler switches the component's own object; Toggle negates activeSelf to pick the new
 * state.
 */
#include "Platform/Data/ObjectSwitch.h"

#include "Platform/Core/GameObject.h"

void ObjectSwitch::Show() { gameObject().SetActive(true); }
void ObjectSwitch::Hide() { gameObject().SetActive(false); }
void ObjectSwitch::Toggle() { gameObject().SetActive(!gameObject().activeSelf()); }

REGISTER_COMPONENT(ObjectSwitch);
