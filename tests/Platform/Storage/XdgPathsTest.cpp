/*
 * Checks which data and settings folders the game gets for a given set of environment variables.
 * Each case carries its variables in a map, which the test wraps in a lookup function and hands to
 * XdgPaths once for each kind of folder. The expected paths show that the two kinds are decided
 * separately and that an empty path means no folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "Platform/Storage/XdgPaths.h"

namespace {

struct XdgCase {
    const char* name;
    std::map<std::string, std::string> env;
    const char* data;    // the game's data folder, "" when none
    const char* config;  // the game's settings folder, "" when none
};
void PrintTo(const XdgCase& c, std::ostream* os) { *os << c.name; }

class XdgFolders : public testing::TestWithParam<XdgCase> {};

TEST_P(XdgFolders, AbsoluteXdgVariablesFirstThenHome) {
    const XdgCase& c = GetParam();
    // The returned pointers point into the strings of the case's map, which outlives both calls.
    EnvLookup env = [&c](const char* name) -> const char* {
        auto it = c.env.find(name);
        // An unset variable gives null and an empty one gives "", as getenv does; the cases with
        // empty values rely on that difference.
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(XdgPaths::GameFolder(XdgPaths::Base::Data, env), std::filesystem::path(c.data));
    EXPECT_EQ(XdgPaths::GameFolder(XdgPaths::Base::Config, env), std::filesystem::path(c.config));
}

// Only an absolute XDG value counts: "d" is relative, so the data folder falls back to
// /h/.local/share.
INSTANTIATE_TEST_SUITE_P(
    Env, XdgFolders,
    testing::Values(XdgCase{"XdgSet",
                            {{"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
                            "/d/outbreak-express",
                            "/c/outbreak-express"},
                    XdgCase{"HomeOnly",
                            {{"HOME", "/h"}},
                            "/h/.local/share/outbreak-express",
                            "/h/.config/outbreak-express"},
                    XdgCase{"RelativeXdgIgnored",
                            {{"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", "c"}, {"HOME", "/h"}},
                            "/h/.local/share/outbreak-express",
                            "/h/.config/outbreak-express"},
                    XdgCase{"EmptyXdgIgnored",
                            {{"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}, {"HOME", "/h"}},
                            "/h/.local/share/outbreak-express",
                            "/h/.config/outbreak-express"},
                    XdgCase{"OneKindSetTheOtherFromHome",
                            {{"XDG_CONFIG_HOME", "/c"}, {"HOME", "/h"}},
                            "/h/.local/share/outbreak-express",
                            "/c/outbreak-express"},
                    XdgCase{"Neither", {}, "", ""}, XdgCase{"EmptyHome", {{"HOME", ""}}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
