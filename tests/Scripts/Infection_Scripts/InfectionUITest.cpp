/*
 * Runs the settings panel's component in an in-process world and checks how stored preferences,
 * button visibility, master volume and label text move together. The fixture sets the device
 * language and volume, which live outside the world; Build then creates the menu objects, adds
 * InfectionUI and steps the world once so the panel can start. Preferences that a test wants in
 * place must therefore be written before Build. Press invokes a button's click handler and steps
 * the world again before anything is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Audio/AudioListener.h"
#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Infection_Scripts/InfectionUI.h"

namespace {

// The menu object with its "Setup" panel, four buttons and one localized label elsewhere.
class SettingsPanel : public testing::Test {
protected:
    // Keeps the device language found before the test, because it is static state that outlives
    // the world and TearDown has to put it back.
    void SetUp() override {
        savedDevice_ = Application::systemLanguage();
        Application::SetSystemLanguage(10);
        AudioListener::SetVolume(0.5f);  // neither state, so the panel's start must set it
    }
    void TearDown() override {
        // The world goes first, so its objects are gone before the language and volume they may
        // read are put back.
        world_.reset();
        Application::SetSystemLanguage(savedDevice_);
        AudioListener::SetVolume(1);
    }

    // Needs a live world_. title_ and menu_ point at objects of that world, so replacing it leaves
    // them dangling until Build runs again.
    void Build() {
        GameObject& menu = GameObject::Create("Menu");
        GameObject& setup = GameObject::Create("Setup", &menu.transform());
        for (const char* name : {"btnSoundOn", "btnSoundOff", "btnEnglish", "btnChinese"})
            GameObject::Create(name, &setup.transform()).AddComponent<Button>();
        GameObject& label = GameObject::Create("title", &menu.transform());
        {
            World::Batch batch(*world_);
            // The label starts with the English word: the tests expect it unchanged for language
            // 10 and turned into "系统设置" for 6.
            label.AddComponent<Text>().text = "Setup";
            label.AddComponent<Language>();
        }
        title_ = label.GetComponent<Text>();
        menu_ = &menu;
        menu.AddComponent<InfectionUI>();
        world_->Step();
    }
    // Works only after Build, since menu_ is null until then, and only for names under Setup, as
    // the result of Find is dereferenced unchecked.
    GameObject& Button_(const std::string& name) {
        return menu_->transform().Find("Setup/" + name)->gameObject();
    }
    bool Shown(const std::string& name) { return Button_(name).activeSelf(); }
    // A failed ASSERT_TRUE leaves Press but not the calling test, which goes on with the failure
    // recorded.
    void Press(const std::string& name) {
        ASSERT_TRUE(Shown(name)) << name << " is hidden: a player could not press it";
        Button_(name).GetComponent<Button>()->onClick.Invoke();
        world_->Step();
    }

    std::unique_ptr<TestWorld> world_ = std::make_unique<TestWorld>();
    GameObject* menu_ = nullptr;
    Text* title_ = nullptr;
    int savedDevice_ = 10;
};

TEST_F(SettingsPanel, FreshInstallHasSoundOnAndOffersTheOtherLanguage) {
    struct Case {
        int device;
        int stored;
        const char* offered;
        const char* hidden;
        const char* title;
    };
    // Devices 6, 40 and 41 end up stored as 6, while 10 and 17 are stored as 10. For 40, the store
    // starts empty, 6 is written, the title turns Chinese and English is the language on offer.
    for (const Case& c : {Case{10, 10, "btnChinese", "btnEnglish", "Setup"},
                          Case{6, 6, "btnEnglish", "btnChinese", "系统设置"},
                          Case{40, 6, "btnEnglish", "btnChinese", "系统设置"},
                          Case{41, 6, "btnEnglish", "btnChinese", "系统设置"},
                          Case{17, 10, "btnChinese", "btnEnglish", "Setup"}}) {
        SCOPED_TRACE(c.device);
        // Assigning straight away would construct the new world while the old one still existed;
        // resetting first keeps the two from overlapping.
        world_.reset();
        world_ = std::make_unique<TestWorld>();  // and an empty store
        Application::SetSystemLanguage(c.device);
        Build();
        EXPECT_TRUE(Shown("btnSoundOn"));
        EXPECT_FALSE(Shown("btnSoundOff"));
        EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
        // The default volume is applied without being saved, unlike the language, which is written
        // on the first start.
        EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
        EXPECT_EQ(PlayerPrefs::GetInt("language"), c.stored);
        EXPECT_TRUE(Shown(c.offered));
        EXPECT_FALSE(Shown(c.hidden));
        EXPECT_EQ(title_->text, c.title);
    }
}

TEST_F(SettingsPanel, SoundButtonsStoreOneThenZeroAndSetTheMasterVolume) {
    Build();
    struct Step {
        const char* press;
        int stored;
        float master;
        const char* shown;
        const char* hidden;
    };
    // The stored value is a mute flag, the reverse of the master volume: pressing btnSoundOn
    // stores 1, sets the volume to 0 and puts btnSoundOff in its place. The third step repeats the
    // first to show that the pair can go round again.
    for (const Step& s : {Step{"btnSoundOn", 1, 0, "btnSoundOff", "btnSoundOn"},
                          Step{"btnSoundOff", 0, 1, "btnSoundOn", "btnSoundOff"},
                          Step{"btnSoundOn", 1, 0, "btnSoundOff", "btnSoundOn"}}) {
        SCOPED_TRACE(s.press);
        Press(s.press);
        EXPECT_EQ(PlayerPrefs::GetInt("volume"), s.stored);
        EXPECT_FLOAT_EQ(AudioListener::volume(), s.master);
        EXPECT_TRUE(Shown(s.shown));
        EXPECT_FALSE(Shown(s.hidden));
    }
}

TEST_F(SettingsPanel, StoredMuteIsAppliedWhenThePanelStarts) {
    PlayerPrefs::SetInt("volume", 1);
    PlayerPrefs::SetInt("language", 10);
    Build();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_TRUE(Shown("btnSoundOff"));
    EXPECT_FALSE(Shown("btnSoundOn"));
    EXPECT_TRUE(Shown("btnChinese"));
    EXPECT_FALSE(Shown("btnEnglish"));
}

TEST_F(SettingsPanel, LanguageButtonsStoreTheCodeAndRetranslateLabels) {
    // The stored 6 has to win over the device language 10 from SetUp.
    PlayerPrefs::SetInt("language", 6);
    Build();
    EXPECT_EQ(title_->text, "系统设置");
    Press("btnEnglish");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 10);
    EXPECT_EQ(title_->text, "Setup");
    EXPECT_TRUE(Shown("btnChinese"));
    EXPECT_FALSE(Shown("btnEnglish"));
    Press("btnChinese");
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 6);
    EXPECT_EQ(title_->text, "系统设置");
    EXPECT_TRUE(Shown("btnEnglish"));
    EXPECT_FALSE(Shown("btnChinese"));
}

// Covers two different faults: btnSoundOff exists without a Button, while btnEnglish and
// btnChinese do not exist at all. The menu is built by hand, so menu_ stays null and Shown and
// Press cannot be used here.
TEST_F(SettingsPanel, MissingButtonIsLoggedAndTheOthersStillWork) {
    GameObject& menu = GameObject::Create("Menu");
    GameObject& setup = GameObject::Create("Setup", &menu.transform());
    GameObject& on = GameObject::Create("btnSoundOn", &setup.transform());
    on.AddComponent<Button>();
    GameObject::Create("btnSoundOff", &setup.transform());  // no Button on it
    menu.AddComponent<InfectionUI>();
    world_->Step();
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Setup/btnEnglish"));
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Setup/btnSoundOff has no Button"));
    // The sound handler must be connected even though its neighbours failed.
    on.GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

}  // namespace
