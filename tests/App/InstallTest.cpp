// Installing the game into a prefix of the test's own: the program, its assets, the menu entry, the
// icons and the software centre's description land where a desktop looks for them; the installed
// program runs from any folder on the installed assets alone; the manifest takes it all away again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "App/OutbreakProcess.h"
#include "App/ShellRun.h"

namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

ShellRun Sh(const std::string& cmd) { return RunShell(cmd + " 2>&1"); }

class Installed : public testing::Test {
protected:
    void SetUp() override {
        // Installing writes the build tree's one manifest: cases run side by side (ctest -j) take turns.
        lock = ::open((fs::path(OUTBREAK_BUILD_DIR) / "install-test.lock").c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        root = fs::temp_directory_path() / ("outbreak-install-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        prefix = root / "prefix";
        // The build tree's manifest belongs to whoever installed from it last: kept and put back.
        manifest = fs::path(OUTBREAK_BUILD_DIR) / "install_manifest.txt";
        if (fs::exists(manifest))
            fs::copy_file(manifest, root / "manifest.kept", fs::copy_options::overwrite_existing);
        fs::create_directories(root / "elsewhere");
        ShellRun install =
            Sh("cmake --install " + std::string(OUTBREAK_BUILD_DIR) + " --prefix " + prefix.string());
        ASSERT_EQ(install.code, 0) << install.out;
    }
    void TearDown() override {
        if (fs::exists(root / "manifest.kept"))
            fs::copy_file(root / "manifest.kept", manifest, fs::copy_options::overwrite_existing);
        else if (!root.empty())
            fs::remove(manifest);
        fs::remove_all(root);
        if (lock >= 0) ::close(lock);
    }
    fs::path share(const std::string& rest) const { return prefix / "share" / rest; }
    fs::path root, prefix, manifest;
    int lock = -1;
};

TEST_F(Installed, EverythingIsWhereTheDesktopLooks) {
    const std::string id = OUTBREAK_APP_ID;
    const fs::path expected[] = {
        prefix / "bin" / "outbreak",
        share("applications/" + id + ".desktop"),
        share("metainfo/" + id + ".metainfo.xml"),
        share("icons/hicolor/64x64/apps/" + id + ".png"),
        share("icons/hicolor/128x128/apps/" + id + ".png"),
        share("icons/hicolor/256x256/apps/" + id + ".png"),
        share("icons/hicolor/scalable/apps/" + id + ".svg"),
        share("outbreak-express/assets/build.json"),
        share("outbreak-express/generated/Resources"),
    };
    for (const fs::path& f : expected) EXPECT_TRUE(fs::exists(f)) << f;
}

TEST_F(Installed, TheMenuEntryAndTheDescriptionAreValid) {
    if (!OnPath("desktop-file-validate") || !OnPath("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream is not installed";
    const std::string id = OUTBREAK_APP_ID;
    ShellRun desktop = Sh("desktop-file-validate " + share("applications/" + id + ".desktop").string());
    EXPECT_EQ(desktop.code, 0) << desktop.out;
    EXPECT_EQ(desktop.out, "");
    ShellRun metainfo =
        Sh("appstreamcli validate --no-net " + share("metainfo/" + id + ".metainfo.xml").string());
    EXPECT_EQ(metainfo.code, 0) << metainfo.out;
}

TEST_F(Installed, TheProgramRunsFromAnotherFolderOnItsInstalledAssets) {
    const std::string program = (prefix / "bin" / "outbreak").string();
    ShellRun check = Sh("cd " + (root / "elsewhere").string() + " && " + program + " --check-assets");
    EXPECT_EQ(check.code, 0) << check.out;
    // The summary names the folder it checked: the installed one, not the source tree's.
    EXPECT_NE(check.out.find((prefix / "share" / "outbreak-express" / "assets").string() + ": "),
              std::string::npos)
        << check.out;

    ShellRun run =
        Sh("cd " + (root / "elsewhere").string() + " && " + program + " --headless --seconds 2 --data-dir " +
           (root / "data").string() + " --log-file " + (root / "run.log").string());
    EXPECT_EQ(run.code, 0) << run.out;
    const std::string log = OutbreakProcess::Read(root / "run.log");
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[warning]"), std::string::npos) << log;
}

TEST_F(Installed, TheManifestRemovesEveryInstalledFile) {
    const fs::path script =
        fs::path(OUTBREAK_TEST_FIXTURES).parent_path().parent_path() / "cmake" / "Uninstall.cmake";
    ShellRun removed = Sh("cmake -DMANIFEST=" + manifest.string() + " -P " + script.string());
    ASSERT_EQ(removed.code, 0) << removed.out;
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(prefix))
        if (!e.is_directory()) left.push_back(e.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_FALSE(fs::exists(share("outbreak-express")));
}

}  // namespace
