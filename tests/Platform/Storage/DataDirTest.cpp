/*
 * Checks how the data folder is chosen, created and refused. Each test gets its own scratch folder
 * and passes ResolveDataDir an optional override and a lookup that stands in for the environment;
 * the last test leaves the lookup out and changes the real environment for the length of one call.
 * Results come back as a path with an empty error, or as an error of one line that names the
 * cause.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "Platform/Core/PlainUser.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Storage/DataDir.h"

namespace fs = std::filesystem;

namespace {

class DataDirTest : public ::testing::Test {
protected:
    DataDirTest() { root = NewScratchDir("datadir"); }
    ~DataDirTest() override {
        std::error_code ec;
        // Write permission comes back first, since a folder without it cannot be emptied. Most
        // tests have no "locked" folder; the error code absorbs that failure, so the destructor
        // does not throw.
        fs::permissions(root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root, ec);
    }

    // Unset variables are absent from the map.
    EnvLookup Env(std::map<std::string, std::string> vars) {
        // Kept in the fixture because the lookup returns pointers into these strings. A further
        // call to Env replaces them, and lookups returned earlier then see the new values.
        env = std::move(vars);
        return [this](const char* name) -> const char* {
            auto it = env.find(name);
            // Null means unset, while a variable set to nothing gives an empty string; the cases
            // need the two kept apart.
            return it == env.end() ? nullptr : it->second.c_str();
        };
    }

    fs::path root;
    std::map<std::string, std::string> env;
};

struct ResolveCase {
    const char* name;
    std::optional<std::string> overrideDir;   // under the test folder
    std::map<std::string, std::string> vars;  // values starting with '/' are under the test folder
    std::string expected;                     // under the test folder
};

// The override comes first, then XDG_DATA_HOME, then HOME. An empty or relative XDG_DATA_HOME
// counts as not set and leads on to HOME.
TEST_F(DataDirTest, PicksTheFolderInOrderAndCreatesIt) {
    const ResolveCase cases[] = {
        {"--data-dir wins", "custom/dir", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home"}}, "custom/dir"},
        {"XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home"}},
         "xdg/outbreak-express"},
        {"HOME without XDG_DATA_HOME",
         std::nullopt,
         {{"HOME", "/home"}},
         "home/.local/share/outbreak-express"},
        {"empty XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home"}},
         "home/.local/share/outbreak-express"},
        {"relative XDG_DATA_HOME is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home"}},
         "home/.local/share/outbreak-express"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> vars;
        // "/xdg" becomes the xdg folder inside the test folder, while "xdg" and the empty value
        // pass unchanged and so stay relative or empty. The leading slash is cut because joining
        // an absolute path would drop the test folder from the result.
        for (const auto& [name, value] : c.vars)
            vars[name] = value.starts_with('/') ? (root / value.substr(1)).string() : value;
        std::optional<std::string> overrideDir;
        if (c.overrideDir) overrideDir = (root / *c.overrideDir).string();

        DataDirResult result = ResolveDataDir(overrideDir, Env(vars));
        EXPECT_EQ(result.error, "");
        EXPECT_EQ(result.path, root / c.expected);
        EXPECT_TRUE(fs::is_directory(root / c.expected));
        EXPECT_TRUE(fs::is_empty(root / c.expected)) << "the write probe was left behind";
        // Removes the topmost folder of the result, such as "home" for
        // "home/.local/share/outbreak-express", so the next case that expects the same path has to
        // create it again.
        fs::remove_all(root / fs::path(c.expected).begin()->string());
    }
}

TEST_F(DataDirTest, UnusableFolderGivesOneLineNamingIt) {
    // Nothing can be created below a regular file, not even by root, so these cases fail whoever
    // runs the tests.
    std::ofstream(root / "plain") << "a regular file";
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir;
        std::map<std::string, std::string> vars;
        // Text the error has to contain: the path that failed, or the variable or option to set.
        std::string mentions;
    };
    const Case cases[] = {
        {"under a regular file", (root / "plain" / "sub").string(), {}, (root / "plain" / "sub").string()},
        {"a regular file itself", (root / "plain").string(), {}, (root / "plain").string()},
        {"HOME under a regular file",
         std::nullopt,
         {{"HOME", (root / "plain").string()}},
         (root / "plain").string()},
        {"no HOME and no XDG_DATA_HOME", std::nullopt, {}, "HOME"},
        {"empty --data-dir", "", {{"HOME", root.string()}}, "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataDirResult result = ResolveDataDir(c.overrideDir, Env(c.vars));
        // The last row gives a usable HOME as well: an empty --data-dir is an error, not a reason
        // to fall back.
        ASSERT_NE(result.error, "");
        // The message must fit on one line.
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
}

TEST_F(DataDirTest, ReadOnlyFolderIsRefused) {
    PlainUser plain;
    // Root is not held back by mode bits, so the refusal can be seen only by a user they apply to.
    if (!plain.ok()) GTEST_SKIP() << "file permissions do not apply to this user";
    fs::create_directories(root / "locked");
    // The folder can still be entered and listed, which leaves writing as the one thing that
    // fails.
    fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    DataDirResult result = ResolveDataDir((root / "locked").string(), Env({}));
    EXPECT_NE(result.error.find("not writable"), std::string::npos) << result.error;
}

TEST_F(DataDirTest, EmptyLookupReadsTheProcessEnvironment) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because setenv may invalidate the pointer getenv
    // returned.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", (root / "xdg").c_str(), 1);
    // The variable is put back right after this call and before the checks, so a failed check
    // cannot leave it changed.
    DataDirResult result = ResolveDataDir(std::nullopt);
    if (saved)
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.path, root / "xdg" / "outbreak-express");
}

}  // namespace
