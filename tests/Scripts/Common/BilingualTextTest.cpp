/*
 * Checks that a BilingualText writes the current language's string into the label on its own
 * object, first on activation and then within one frame of each switch. The device language is set
 * to English beforehand, so the Chinese title at the start can only come from the rule for a
 * missing stored choice, not from the device.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Application.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/BilingualText.h"
#include "Scripts/Common/Language.h"

namespace {

class BilingualTitle : public testing::Test {
protected:
    void SetUp() override {
        // The language belongs to the process and outlives the test's world, so TearDown puts back
        // the value kept here.
        device_ = Application::systemLanguage();
        Application::SetSystemLanguage(Language::English);
    }
    void TearDown() override { Application::SetSystemLanguage(device_); }
    int device_ = 0;
};

TEST_F(BilingualTitle, ReadsInTheChosenLanguageAndFollowsASwitchInTheSameFrame) {
    TestWorld world;
    GameObject& g = GameObject::Create("Name");
    g.SetActive(false);  // fields first, as a scene load sets them
    Text& label = g.AddComponent<Text>();
    label.text = "placeholder";
    auto& title = g.AddComponent<BilingualText>();
    title.English = "OUTBREAK EXPRESS";
    title.Chinese = "丧尸快车";
    g.SetActive(true);
    EXPECT_EQ(label.text, "丧尸快车") << "no stored language counts as Chinese";
    Language::StaticChangeLanguage(Language::English);
    world.Step();
    EXPECT_EQ(label.text, "OUTBREAK EXPRESS");
    Language::StaticChangeLanguage(Language::Chinese);
    world.Step();
    EXPECT_EQ(label.text, "丧尸快车");
}

}  // namespace
