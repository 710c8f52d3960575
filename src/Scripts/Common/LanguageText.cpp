// Localized labels are UI texts: Language reads and rewrites the Text on its own object.
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"

namespace {

const bool kLabelsUseText = [] {
    Language::LabelText() = {[](GameObject& g) -> std::optional<std::string> {
                                 if (const Text* t = g.GetComponent<Text>()) return t->text;
                                 return std::nullopt;
                             },
                             [](GameObject& g, const std::string& text) {
                                 if (Text* t = g.GetComponent<Text>()) t->text = text;
                             }};
    return true;
}();

}  // namespace
