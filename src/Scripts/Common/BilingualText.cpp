/*
 * Keeps the Text beside it showing the current language's string, checked on enabling and at each
 * LateUpdate, written only when different.
 */
#include "Scripts/Common/BilingualText.h"

#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"

REGISTER_COMPONENT(BilingualText);

void BilingualText::OnEnable() { LateUpdate(); }

void BilingualText::LateUpdate() {
    Text* label = GetComponent<Text>();
    if (!label) return;
    const std::string& wanted = Language::IsChinese() ? Chinese : English;
    if (label->text != wanted) label->text = wanted;
}
