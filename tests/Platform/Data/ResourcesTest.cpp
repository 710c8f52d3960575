/*
 * Checks which paths Resources::Load accepts, what it caches and when it must look at the disk
 * again. FakeClip and its ResourceLoader specialisation exercise the same rules for a second asset
 * type, found by file extension. Two fixtures build a temporary assets folder, make it the current
 * one after the base SetUp, and delete it before the base TearDown. The process id in the folder
 * names keeps test processes that run side by side apart.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <fstream>

#include "DataFixture.h"
#include "Platform/Core/Log.h"
#include "Platform/Data/Resources.h"

namespace fs = std::filesystem;

// Remembers only the path it was loaded from, which lets a test see which file was picked.
struct FakeClip {
    fs::path file;
};
// A specialisation must belong to the namespace of its primary template, so this cannot move into
// the unnamed namespace below. It also has to come before the first Load<FakeClip>.
template <>
struct ResourceLoader<FakeClip> {
    // Callers leave the extension out: "sounds/bite" is found as bite.wav and "Sounds/Click" as an
    // .ogg file.
    static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
    static std::unique_ptr<FakeClip> Load(const fs::path& f) {
        return std::make_unique<FakeClip>(FakeClip{f});
    }
};

namespace {

// A copy of an assets folder with a symlink that points out of it.
class Confinement : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        root = fs::temp_directory_path() / ("outbreak-res-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "Resources");
        // One target for each asset type, .json for GameObject and .wav for FakeClip. Both links
        // named "escape" therefore lead to a real file, and a null result cannot be put down to
        // absence.
        std::ofstream(root / "secret.json") << R"({"name": "secret"})";
        std::ofstream(root / "secret.wav") << "RIFF";
        fs::create_symlink(root / "secret.json", root / "assets" / "Resources" / "escape.json");
        fs::create_symlink(root / "secret.wav", root / "assets" / "Resources" / "escape.wav");
        Application::SetAssetsPath(root / "assets");
    }
    void TearDown() override {
        // remove_all deletes the symlinks themselves and does not follow them.
        fs::remove_all(root);
        DataTest::TearDown();
    }
    fs::path root;
};

TEST_F(Confinement, PathsThatLeaveTheAssetsFolderAreRefusedWithAnErrorLine) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // The second case hides its ".." behind a folder "a" that is never created, so the refusal
    // cannot depend on that folder being there.
    for (Case c : {Case{"../secret", "\"..\" is refused: paths stay inside the assets folder"},
                   Case{"a/../../secret", "\"..\" is refused: paths stay inside the assets folder"},
                   Case{"/etc/passwd", "absolute paths are refused"},
                   Case{"escape", "it leads out of the assets folder"}}) {
        // Cleared in each round so that the error line has to come from this round's loads.
        Log::ClearCapture();
        EXPECT_EQ(Resources::Load<GameObject>(c.path), nullptr) << c.path;
        EXPECT_EQ(Resources::Load<FakeClip>(c.path), nullptr) << c.path;
        EXPECT_TRUE(Log::Contains(Log::Level::Error,
                                  std::string("Resources.Load(\"") + c.path + "\") refused: " + c.reason))
            << c.path;
    }
}

// A template file the test rewrites between loads, in an assets folder of its own.
class EditedTemplate : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        root = fs::temp_directory_path() / ("outbreak-edit-" + std::to_string(::getpid()));
        fs::create_directories(root / "assets" / "Resources");
        std::ofstream(root / "outside.json") << R"({"name": "outside"})";
        Application::SetAssetsPath(root / "assets");
    }
    void TearDown() override {
        fs::remove_all(root);
        DataTest::TearDown();
    }
    void Write(const std::string& name) {
        fs::path file = root / "assets" / "Resources" / "marker.json";
        // Removing first creates a new file each time instead of rewriting the old one in place.
        // On the first call there is nothing to remove, and fs::remove then just returns false.
        fs::remove(file);
        std::ofstream(file) << R"({"name": ")" + name + R"("})";
    }
    // Turns a null result into "none", so missing and refused files can be compared like names.
    std::string LoadedName() {
        GameObject* g = Resources::Load<GameObject>("marker");
        return g ? g->name : "none";
    }
    fs::path root;
};

TEST_F(EditedTemplate, EachLoadSeesTheFileAsItIsNow) {
    Write("first");
    EXPECT_EQ(LoadedName(), "first");
    EXPECT_EQ(LoadedName(), "first");
    Write("second one");
    EXPECT_EQ(LoadedName(), "second one");
    Write("third");  // sizes differ from one write to the next: the clock may not tick between them
    EXPECT_EQ(LoadedName(), "third");
    // A cached object must not outlive its file, and the failed lookup must not be remembered
    // either: "back" has to load straight after.
    fs::remove(root / "assets" / "Resources" / "marker.json");
    EXPECT_EQ(LoadedName(), "none");
    Write("back");
    EXPECT_EQ(LoadedName(), "back");
}

TEST_F(EditedTemplate, AFileTurnedIntoALinkOutOfTheFolderIsRefused) {
    Write("inside");
    EXPECT_EQ(LoadedName(), "inside");
    fs::path file = root / "assets" / "Resources" / "marker.json";
    fs::remove(file);
    // The same name loaded fine a moment ago, so the check for leaving the folder must be made
    // again even when a cached object exists.
    fs::create_symlink(root / "outside.json", file);
    Log::ClearCapture();
    EXPECT_EQ(LoadedName(), "none");
    EXPECT_TRUE(Log::Contains(Log::Level::Error,
                              "Resources.Load(\"marker\") refused: it leads out of the assets folder"));
}

TEST_F(EditedTemplate, AnotherAssetsFolderIsLookedUpAfresh) {
    Write("here");
    EXPECT_EQ(LoadedName(), "here");
    // This folder has no marker, so "none" shows that a result cached for one assets folder is not
    // served for another.
    Application::SetAssetsPath(fs::path(OUTBREAK_TEST_FIXTURES) / "data");
    EXPECT_EQ(LoadedName(), "none");
    Application::SetAssetsPath(root / "assets");
    EXPECT_EQ(LoadedName(), "here");
}

TEST_F(DataTest, ClipsAreFoundByExtensionWithTheLetterCaseAsGiven) {
    FakeClip* bite = Resources::Load<FakeClip>("sounds/bite");
    ASSERT_NE(bite, nullptr);
    EXPECT_EQ(bite->file.filename(), "bite.wav");
    EXPECT_EQ(Resources::Load<FakeClip>("sounds/bite"), bite);
    ASSERT_NE(Resources::Load<FakeClip>("Sounds/Click"), nullptr);
    EXPECT_EQ(Resources::Load<FakeClip>("Sounds/Click")->file.extension(), ".ogg");
    Log::ClearCapture();
    // The two crossed spellings must fail even on a file system that ignores letter case, where
    // simply opening the file would succeed.
    EXPECT_EQ(Resources::Load<FakeClip>("Sounds/bite"), nullptr);
    EXPECT_EQ(Resources::Load<FakeClip>("sounds/Click"), nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("nothing"), nullptr);
    EXPECT_TRUE(Log::Captured().empty());  // missing is for the caller to report
    // Stays last because bite is a raw pointer to an object that Resources holds, and nothing
    // reads it after this call.
    Resources::UnloadUnused();
}

}  // namespace
