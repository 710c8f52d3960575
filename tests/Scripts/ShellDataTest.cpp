// The shell's behaviours as scene files name them: fields set from data, methods bound to buttons.
#include <gtest/gtest.h>

#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/ExistTime.h"
#include "Scripts/Common/Language.h"
#include "Scripts/MenuPanel.h"
#include "Scripts/PatternUI.h"
#include "Scripts/TemplateSlot.h"

namespace {

// Paths come in two forms: "/Menu/title" starts at the scene's root, "./left" at the object
// holding the component. About begins inactive, so seeing it active later proves the button's
// binding, and fx sits outside Menu as a second root.
const char* kScene = R"({"objects": [
  {"name": "Menu", "children": [
    {"name": "title", "components": [{"type": "Text", "text": "Unlock after 60 levels"}, {"type": "Language", "AllMatch": true}]},
    {"name": "plain", "components": [{"type": "Text", "text": "Setup"}, {"type": "Language"}]},
    {"name": "btnEnglish", "components": [{"type": "Button", "onClick": [
        {"target": "/Menu/title", "component": "Language", "method": "ChangeLanguage", "argument": 10}]}]},
    {"name": "btnAbout", "components": [{"type": "Button", "onClick": [
        {"target": "/Menu/About", "component": "MenuPanel", "method": "Open"}]}]},
    {"name": "About", "active": false, "components": [{"type": "MenuPanel", "Group": "popup"}]},
    {"name": "Slot", "components": [{"type": "TemplateSlot", "Template": "Prefabs/UI/Nothing", "AtStart": false}]},
    {"name": "Pattern", "components": [{"type": "PatternUI", "BtnLeft": "./left", "BtnRight": "./right",
        "List": ["./a", "./b"]}],
     "children": [{"name": "left", "components": [{"type": "Button"}]}, {"name": "right", "components": [{"type": "Button"}]},
                  {"name": "a"}, {"name": "b"}]}]},
  {"name": "fx", "components": [{"type": "ExistTime", "IsDestroy": false, "Time": 2.5}]}]})";

TEST(ShellData, FieldsAndBindingsReadFromAScene) {
    TestWorld world;
    // The language has to be stored before the scene loads and runs, since the first texts checked
    // below are already the translated ones.
    PlayerPrefs::SetInt("language", 6);
    PatternUI::Index = 0;
    std::vector<std::string> errors;
    // Stops here on a load error and prints the messages, as everything after dereferences objects
    // the scene should have made.
    ASSERT_TRUE(SceneFiles::LoadText(kScene, "shell.json", errors)) << testing::PrintToString(errors);
    world.Step();

    // Looks up a path below Menu, inactive objects such as About included. The path has to exist
    // in kScene, as the result is dereferenced at once.
    auto at = [](const char* path) -> GameObject& {
        return GameObject::Find("Menu")->transform().Find(path)->gameObject();
    };
    Text& title = *at("title").GetComponent<Text>();
    Text& plain = *at("plain").GetComponent<Text>();
    EXPECT_EQ(title.text, "60关后解锁");
    EXPECT_EQ(plain.text, "系统设置");

    // Click runs the bound method at once, with the scene's 10 as its argument: both texts are
    // read again with no frame in between. They return to the English they were written with, so
    // the first translation must not lose it.
    at("btnEnglish").GetComponent<Button>()->Click();
    EXPECT_TRUE(Log::Contains(Log::Level::Info, "change language 10"));
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 10);
    EXPECT_EQ(title.text, "Unlock after 60 levels");
    EXPECT_EQ(plain.text, "Setup");

    at("btnAbout").GetComponent<Button>()->Click();
    EXPECT_TRUE(at("About").activeSelf());
    EXPECT_EQ(at("About").GetComponent<MenuPanel>()->Group, "popup");
    EXPECT_EQ(at("Slot").GetComponent<TemplateSlot>()->Template, "Prefabs/UI/Nothing");

    PatternUI& pattern = *at("Pattern").GetComponent<PatternUI>();
    ASSERT_EQ(pattern.List.size(), 2u);
    // The cards are read only after a frame has followed the click. Index goes from 0 to 1, which
    // is ./b in List.
    pattern.BtnRight->Click();
    world.Step();
    EXPECT_EQ(PatternUI::Index, 1);
    EXPECT_TRUE(pattern.List[1]->activeSelf());
    EXPECT_FALSE(pattern.List[0]->activeSelf());

    const ExistTime& fx = *GameObject::Find("fx")->GetComponent<ExistTime>();
    EXPECT_FALSE(fx.IsDestroy);
    EXPECT_FLOAT_EQ(fx.Time, 2.5f);
}

}  // namespace
