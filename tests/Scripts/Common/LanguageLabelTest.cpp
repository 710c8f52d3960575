/*
 * Checks that labels in a scene follow the chosen language. Each test builds objects holding a
 * fake text and a Language behaviour, switches language, and reads back what was written. The
 * labels reach their text through a static pair of read and write functions, which the fixture
 * replaces and later restores. Labels are also counted in a static list, so the world must be
 * destroyed before that count is compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "Platform/Core/Application.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Scripts/Common/Language.h"

namespace {

// Stands in for the UI's text component.
class FakeText : public Component {
public:
    std::string text;
    // Makes the next write to this text throw, standing for a label that breaks in the middle of a
    // refresh.
    bool failOnWrite = false;
};

class LanguageLabels : public testing::Test {
protected:
    void SetUp() override {
        savedDevice_ = Application::systemLanguage();
        Application::SetSystemLanguage(10);
        // Taken before any label of the test exists, so TearDown compares with what was there and
        // does not assume an empty list.
        baseline_ = Language::RegisteredLabels();
        savedAccess_ = Language::LabelText();
        // The reader answers nullopt for an object without a text, which keeps "no text" apart
        // from an empty one.
        Language::LabelText() = {[](GameObject& g) -> std::optional<std::string> {
                                     if (auto* t = g.GetComponent<FakeText>()) return t->text;
                                     return std::nullopt;
                                 },
                                 [](GameObject& g, const std::string& text) {
                                     auto* t = g.GetComponent<FakeText>();
                                     if (t->failOnWrite) throw std::runtime_error("label broke");
                                     t->text = text;
                                 }};
        // A stored language takes precedence over the device's. With 6 stored and device 10, new
        // labels come up in Chinese.
        PlayerPrefs::SetInt("language", 6);
    }
    void TearDown() override {
        // Destroying the world removes its labels from the list, so this has to come before the
        // count and before the text access is put back.
        world_.reset();
        EXPECT_EQ(Language::RegisteredLabels(), baseline_) << "a destroyed label stayed registered";
        Language::LabelText() = savedAccess_;
        Application::SetSystemLanguage(savedDevice_);
    }

    // A text label with a Language behaviour, as the scene data builds it: text first.
    FakeText& Label(const std::string& name, const std::string& text, bool allMatch = false,
                    bool active = true) {
        GameObject& g = GameObject::Create(name);
        // Switched off before the components are added, so an inactive label is not enabled even
        // once while it is being built.
        if (!active) g.SetActive(false);
        World::Batch batch(*world_);
        auto& t = g.AddComponent<FakeText>();
        t.text = text;
        g.AddComponent<Language>().AllMatch = allMatch;
        return t;
    }

    // Held by pointer so that TearDown can destroy it early; a plain member would live until after
    // TearDown has counted the labels.
    std::unique_ptr<TestWorld> world_ = std::make_unique<TestWorld>();

private:
    int savedDevice_ = 10;
    size_t baseline_ = 0;
    Language::LabelTextAccess savedAccess_;  // the game's own, through the UI's Text
};

TEST_F(LanguageLabels, FollowLanguageChangesWhileEnabled) {
    PlayerPrefs::SetInt("language", 6);
    FakeText& start = Label("start", "Start");
    FakeText& day = Label("day", "第");
    // Needs the exact mode to survive the way back: in substring mode "未解锁" would match "解锁" first
    // and read "未Unlock".
    FakeText& exact = Label("lock", "Lock", true);
    FakeText& plain = Label("plain", "Xyzzy");
    EXPECT_EQ(start.text, "开始游戏");
    EXPECT_EQ(day.text, "第");
    EXPECT_EQ(exact.text, "未解锁");

    struct Step {
        int language;
        const char *start, *day, *exact;
    };
    // Goes to English, back and to English again, so a translation that damaged the text on one
    // leg would show on the next.
    for (const Step& s : {Step{10, "Start", "Level ", "Lock"}, Step{6, "开始游戏", "第", "未解锁"},
                          Step{10, "Start", "Level ", "Lock"}}) {
        Language::StaticChangeLanguage(s.language);
        EXPECT_EQ(PlayerPrefs::GetInt("language"), s.language);
        EXPECT_EQ(start.text, s.start);
        EXPECT_EQ(day.text, s.day);
        EXPECT_EQ(exact.text, s.exact);
        EXPECT_EQ(plain.text, "Xyzzy");
    }
}

TEST_F(LanguageLabels, DisabledLabelsCatchUpWhenEnabled) {
    FakeText& a = Label("a", "Start");
    FakeText& b = Label("b", "Start");
    Language* la = a.GetComponent<Language>();
    // Disabling takes only this label out of the refresh. Enabling it again translates at once
    // from the stored language, without waiting for another change.
    la->SetEnabled(false);
    Language::StaticChangeLanguage(10);
    EXPECT_EQ(a.text, "开始游戏");  // missed the change
    EXPECT_EQ(b.text, "Start");     // removing a's callback left b's in place
    la->SetEnabled(true);
    EXPECT_EQ(a.text, "Start");

    // The same for a whole object switched off and on.
    b.gameObject().SetActive(false);
    Language::StaticChangeLanguage(6);
    EXPECT_EQ(b.text, "Start");
    EXPECT_EQ(a.text, "开始游戏");
    b.gameObject().SetActive(true);
    EXPECT_EQ(b.text, "开始游戏");

    // Created inactive: untouched until its object is first shown.
    FakeText& c = Label("c", "Start", false, false);
    EXPECT_EQ(c.text, "Start");
    c.gameObject().SetActive(true);
    EXPECT_EQ(c.text, "开始游戏");
}

TEST_F(LanguageLabels, ButtonLogsAndSwitches) {
    FakeText& a = Label("a", "Start");
    a.GetComponent<Language>()->ChangeLanguage(10);
    EXPECT_TRUE(Log::Contains(Log::Level::Info, "change language 10"));
    EXPECT_EQ(a.text, "Start");
    EXPECT_FALSE(Language::IsChinese());
}

TEST_F(LanguageLabels, FailingRefreshStopsTheRestAndReachesTheCaller) {
    FakeText& a = Label("a", "Start");
    FakeText& b = Label("b", "Start");
    FakeText& c = Label("c", "Start");
    // Set only after the label was built, so its first translation succeeds and just the refresh
    // fails.
    b.failOnWrite = true;
    EXPECT_THROW(Language::StaticChangeLanguage(10), std::runtime_error);
    // The choice is stored before the labels are refreshed, so it stands although the refresh
    // throws. Labels are visited in the order they registered: a is done, b throws, and c is not
    // reached.
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 10);
    EXPECT_EQ(a.text, "Start");
    EXPECT_EQ(c.text, "开始游戏");
}

TEST_F(LanguageLabels, DestroyedLabelsLeaveTheList) {
    FakeText& a = Label("a", "Start");
    FakeText& b = Label("b", "Start");
    const size_t registered = Language::RegisteredLabels();
    Destroy(a.gameObject());
    // The removal is checked after a step, once the destruction has been carried out.
    world_->Step();
    EXPECT_EQ(Language::RegisteredLabels(), registered - 1);
    Language::StaticChangeLanguage(10);  // must not reach the destroyed label
    EXPECT_EQ(b.text, "Start");
}

}  // namespace
