// The menu's banner while progress is not being saved: shown from the first frame while the save
// file cannot be used, in the player's language, and gone once the changes reach the file again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/Core/Log.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Core/TestWorld.h"
#include "Platform/Core/Transform.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/Text.h"
#include "Scripts/Common/Language.h"
#include "Scripts/Menu/MenuRun.h"
#include "Scripts/SaveWarning.h"

namespace fs = std::filesystem;

namespace {

class SaveWarningTest : public testing::Test {
protected:
    void SetUp() override { dir_ = NewScratchDir("banner"); }
    void TearDown() override {
        PlayerPrefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // The banner as the menu has it: the behaviour on a holder, the banner with its label below.
    GameObject& Banner() {
        GameObject& holder = GameObject::Create("SaveWarning");
        holder.SetActive(false);  // fields first, then Awake, as a scene load does
        holder.AddComponent<SaveWarning>();
        GameObject& banner = GameObject::Create("Banner", &holder.transform());
        GameObject& title = GameObject::Create("Title", &banner.transform());
        title.AddComponent<Text>().text = "Progress is not being saved";
        title.AddComponent<Language>().AllMatch = true;
        holder.SetActive(true);
        return banner;
    }
    fs::path dir_;
};

TEST_F(SaveWarningTest, ShowsWhileChangesStayInMemoryInThePlayersLanguage) {
    TestWorld world;
    // The file's folder is a plain file for now: nothing can be saved.
    std::ofstream(dir_ / "data") << "not a folder";
    ASSERT_FALSE(PlayerPrefs::Open(dir_ / "data" / "prefs.db"));
    PlayerPrefs::SetInt("language", Language::Chinese);
    GameObject& banner = Banner();
    EXPECT_TRUE(banner.activeSelf()) << "shown before the first frame is drawn";
    world.Step();
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_EQ(banner.transform().Find("Title")->gameObject().GetComponent<Text>()->text, "游戏进度未能保存");

    fs::remove(dir_ / "data");
    fs::create_directories(dir_ / "data");
    PlayerPrefs::SetInt("coin", 3);  // reaches the file now
    world.Step();
    EXPECT_FALSE(banner.activeSelf());
}

TEST_F(SaveWarningTest, StaysHiddenWhileSavingWorksAndWithoutItsBannerLogsTheMissingPart) {
    TestWorld world;
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "prefs.db"));
    GameObject& banner = Banner();
    world.Step(3);
    EXPECT_FALSE(banner.activeSelf());

    Log::ClearCapture();
    GameObject::Create("Bare").AddComponent<SaveWarning>();
    world.Step();
    EXPECT_TRUE(Log::Contains(Log::Level::Error, "Banner missing under /Bare"));
}

using SaveWarningMenu = MenuRun;

TEST_F(SaveWarningMenu, TheMenuShowsTheBannerWhenTheSaveFileCannotBeOpened) {
    // A folder where the save file should be: intact for all the game can tell, and unusable.
    fs::create_directories(root_ / "data" / "prefs.sqlite3");
    Output run = Run("--headless --device-language 6 --seconds 0.5 --dump-scene");
    ASSERT_EQ(run.code, 0) << run.log;
    EXPECT_TRUE(Shown(run.scene, "/Menu/SaveWarning/Banner"));
    EXPECT_EQ(TextOf(run.scene, "/Menu/SaveWarning/Banner/Title"), "游戏进度未能保存");
    EXPECT_EQ(TextOf(run.scene, "/Menu/SaveWarning/Banner/Detail"), "存档文件无法写入");
    EXPECT_TRUE(fs::is_directory(root_ / "data" / "prefs.sqlite3")) << "the folder was moved";

    fs::remove(root_ / "data" / "prefs.sqlite3");
    Output fine = Run("--headless --device-language 6 --seconds 0.5 --dump-scene");
    ASSERT_EQ(fine.code, 0) << fine.log;
    EXPECT_FALSE(Shown(fine.scene, "/Menu/SaveWarning/Banner"));
    EXPECT_NE(Find(fine.scene, "/Menu/SaveWarning/Banner"), nullptr);
}

}  // namespace
