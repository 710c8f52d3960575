// The real main menu, left alone, keeps its layout from frame to frame although its coin label is written
// every frame; switching the language or the carousel's card lays it out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Core/Application.h"
#include "Platform/Data/SceneData.h"
#include "Platform/Data/SceneFiles.h"
#include "Platform/UI/UISystem.h"
#include "Platform/UI/UITestWorld.h"
#include "Scripts/Common/Language.h"
#include "Scripts/PatternUI.h"

namespace {

// Each test takes the layout count, acts on the menu, steps the world and compares the count
// again.
class MenuLayoutReuse : public testing::Test {
protected:
    void SetUp() override {
        previous_ = Application::assetsPath();
        Application::SetAssetsPath(OUTBREAK_SOURCE_ASSETS);
        Data::ForgetTemplatePlans();
        PatternUI::Index = 0;
        world_ = std::make_unique<UITestWorld>();
        std::vector<std::string> errors;
        auto text = Data::ReadFile(SceneFiles::PathOf("main"), nullptr);
        // A failed assertion here ends SetUp with ui_ still null; gtest then skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(text);
        ASSERT_TRUE(SceneFiles::LoadText(*text, "main.json", errors)) << testing::PrintToString(errors);
        world_->Step(180);  // the opening tweens are over
        ui_ = world_->GetSubsystem<UISystem>();
    }
    void TearDown() override {
        world_.reset();
        Data::ForgetTemplatePlans();
        // The carousel test can leave this static index on another card, which would carry over to
        // later tests in the same process.
        PatternUI::Index = 0;
        Application::SetAssetsPath(previous_);
    }
    // The count is read after the raycast, so a layout that the query itself sets off is included.
    long long Layouts() {
        ui_->Raycast({640, 360});
        return ui_->layoutCount();
    }

    std::unique_ptr<UITestWorld> world_;
    UISystem* ui_ = nullptr;
    std::filesystem::path previous_;
};

TEST_F(MenuLayoutReuse, AnIdleMenuKeepsItsLayout) {
    const long long before = Layouts();
    for (int frame = 0; frame < 30; ++frame) {
        world_->Step();
        ASSERT_EQ(Layouts(), before) << "frame " << frame;
    }
}

TEST_F(MenuLayoutReuse, ALanguageSwitchLaysOutAgain) {
    const long long before = Layouts();
    // Picks whichever of the two languages is not current, so the switch is a real change whatever
    // was set before.
    Language::StaticChangeLanguage(Language::IsChinese() ? Language::English : Language::Chinese);
    world_->Step();
    EXPECT_GT(Layouts(), before);
    const long long after = Layouts();
    // One step has to be enough to settle: the five after it may not raise the count.
    world_->Step(5);
    EXPECT_EQ(Layouts(), after);
}

TEST_F(MenuLayoutReuse, TurningTheCarouselLaysOutAgain) {
    GameObject* right = GameObject::Find("/Menu/Pattern/btnRight");
    ASSERT_NE(right, nullptr);
    const long long before = Layouts();
    const Vector2 at = right->GetComponent<RectTransform>()->screenRect().center();
    world_->Down(at);
    world_->Up(at);
    // Sixty frames give the turn time to end; a layout still recurring after them fails the last
    // check.
    world_->Step(60);
    EXPECT_GT(Layouts(), before);
    const long long after = Layouts();
    world_->Step(5);
    EXPECT_EQ(Layouts(), after);
}

}  // namespace
