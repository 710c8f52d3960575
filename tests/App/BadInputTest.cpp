// What a hostile or careless player can hand the program: each gives one clear line naming what was
// wrong and a non-zero exit, or a warning and a normal run. None may hang or crash.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "OutbreakProcess.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Invocation {
    std::vector<std::string> args;
    // Whole NAME=value strings. Start puts them ahead of the inherited ones, so a lookup that
    // scans from the front finds the test's value when a name occurs twice.
    std::vector<std::string> environment;
};

struct BadInput {
    const char* name;
    // Puts what it needs into the run's folder and says how to start the program.
    Invocation (*make)(const fs::path& root);
    // The exit code expected. Wait reports a signal as 128 plus its number, so a crash with
    // SIGSEGV gives 139 and can't match the 0, 1 or 2 used in the table.
    int code;
    // Matched as a substring after Substitute has filled in the folder. A text that ends in \n
    // also pins the end of the line.
    std::string said;  // in what the program prints on stderr or writes into its log
    // Set for the rows that depend on Unreadable, because root can open a file whatever its mode
    // says.
    bool plainUser = false;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
// struct's bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Folder, Fifo and Unreadable share one signature so that Settings and Scene can take any of them
// as a function pointer.
fs::path Folder(const fs::path& at) {
    fs::create_directories(at);
    return at;
}

fs::path Fifo(const fs::path& at) {
    // mkfifo doesn't create missing parents, so they have to exist first.
    fs::create_directories(at.parent_path());
    ::mkfifo(at.c_str(), 0644);
    return at;
}

fs::path Unreadable(const fs::path& at) {
    fs::create_directories(at.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // permissions go. It is valid JSON, which leaves the mode as the only thing wrong.
    std::ofstream(at) << "{}";
    // Only the file loses its permissions; its folder stays writable, so the run's folder can
    // still be removed afterwards.
    fs::permissions(at, fs::perms::none);
    return at;
}

Invocation Script(const fs::path& script) {
    return {{"--headless", "--frames", "2", "--script", script.string()}, {}};
}

Invocation Settings(const fs::path& root, fs::path (*make)(const fs::path&)) {
    // The path has to agree with the XDG_CONFIG_HOME passed below, or the program would look
    // elsewhere and find no settings at all.
    make(root / "config" / "outbreak-express" / "settings.json");
    return {{"--headless", "--scene", "main", "--frames", "10"},
            {"XDG_CONFIG_HOME=" + (root / "config").string()}};
}

// An assets folder whose first scene is the thing made.
Invocation Scene(const fs::path& root, fs::path (*make)(const fs::path&)) {
    // Folder runs first because an ofstream doesn't create folders. The build list itself is
    // valid, so the run gets as far as the scene file.
    std::ofstream(Folder(root / "assets") / "build.json") << R"({ "scenes": ["main"] })";
    make(root / "assets" / "Scenes" / "main.json");
    return {{"--headless", "--frames", "1", "--assets", (root / "assets").string()}, {}};
}

// The value is an argument of its own and goes through execve without a shell, so the space in "
// 5" arrives intact.
Invocation Number(const char* option, const char* value) { return {{"--headless", option, value}, {}}; }

const std::string kRoot = "<root>";  // stands for the run's folder in what is said

// The codes follow the kind of input: 2 for a bad option or script, 1 for a scene or assets folder
// that can't be loaded, 0 where a warning is enough and the run goes on. The lambdas capture
// nothing, which lets them convert to the plain function pointer in make.
const BadInput kBadInputs[] = {
    {"ScriptIsAFolder", [](const fs::path& r) { return Script(Folder(r / "script.json")); }, 2,
     "outbreak: the script <root>/script.json is a folder, not a file\n"},
    {"ScriptIsAFifo", [](const fs::path& r) { return Script(Fifo(r / "script.json")); }, 2,
     "outbreak: the script <root>/script.json is not a regular file (a pipe, socket or device)\n"},
    {"ScriptCannotBeRead", [](const fs::path& r) { return Script(Unreadable(r / "script.json")); }, 2,
     "outbreak: the script <root>/script.json cannot be read (Permission denied)\n", true},
    {"ScriptIsMissing", [](const fs::path& r) { return Script(r / "script.json"); }, 2,
     "outbreak: the script <root>/script.json does not exist\n"},
    {"SettingsAreAFolder", [](const fs::path& r) { return Settings(r, Folder); }, 0,
     "settings: <root>/config/outbreak-express/settings.json is a folder, not a file; using the default "
     "settings"},
    {"SettingsAreAFifo", [](const fs::path& r) { return Settings(r, Fifo); }, 0,
     "settings: <root>/config/outbreak-express/settings.json is not a regular file (a pipe, socket or "
     "device); "
     "using the default settings"},
    {"SettingsCannotBeRead", [](const fs::path& r) { return Settings(r, Unreadable); }, 0,
     "settings: <root>/config/outbreak-express/settings.json cannot be read (Permission denied); using the "
     "default settings",
     true},
    {"NegativeAutoClose",
     [](const fs::path&) {
         return Invocation{{"--headless", "--scene", "main", "--frames", "10"},
                           {"OUTBREAK_AD_AUTO_CLOSE=-1"}};
     },
     0,
     "settings: OUTBREAK_AD_AUTO_CLOSE must be a number of seconds from 0 to 3600, or never; it is ignored"},
    {"HugeLoadDelay",
     [](const fs::path&) {
         // 1e300 is a finite double, so parsing alone doesn't reject it; the range check has to.
         return Invocation{{"--headless", "--scene", "main", "--frames", "10"},
                           {"OUTBREAK_AD_LOAD_DELAY=1e300"}};
     },
     0, "settings: OUTBREAK_AD_LOAD_DELAY must be a number of seconds from 0 to 3600; it is ignored"},
    {"SceneFileIsAFolder", [](const fs::path& r) { return Scene(r, Folder); }, 1,
     "assets/Scenes/main.json: is a folder, not a file"},
    {"SceneFileIsAFifo", [](const fs::path& r) { return Scene(r, Fifo); }, 1,
     "assets/Scenes/main.json: is not a regular file (a pipe, socket or device)"},
    {"SceneFileCannotBeRead", [](const fs::path& r) { return Scene(r, Unreadable); }, 1,
     "assets/Scenes/main.json: cannot be read (Permission denied)", true},
    {"LogFileIsAFifoNobodyReads",
     [](const fs::path& r) {
         // A blocking open of a FIFO for writing waits for a reader, and here none comes. This
         // --log-file follows the one Start adds, and the expected text relies on the later one
         // counting.
         return Invocation{{"--headless", "--frames", "2", "--log-file", Fifo(r / "log.fifo").string()}, {}};
     },
     0, "cannot open log file <root>/log.fifo: it is a FIFO that nobody reads"},
    {"HexNumber", [](const fs::path&) { return Number("--frames", "0x10"); }, 2,
     "outbreak: bad value '0x10' for --frames (see outbreak --help)\n"},
    {"SpaceBeforeANumber", [](const fs::path&) { return Number("--seconds", " 5"); }, 2,
     "outbreak: bad value ' 5' for --seconds (see outbreak --help)\n"},
    {"SignedNumber", [](const fs::path&) { return Number("--frames", "+5"); }, 2,
     "outbreak: bad value '+5' for --frames (see outbreak --help)\n"},
    {"NotANumber", [](const fs::path&) { return Number("--at", "nan"); }, 2,
     "outbreak: bad value 'nan' for --at (see outbreak --help)\n"},
    {"NegativeNumber", [](const fs::path&) { return Number("--seed", "-1"); }, 2,
     "outbreak: bad value '-1' for --seed (see outbreak --help)\n"},
    {"NumberBeyondItsType", [](const fs::path&) { return Number("--device-language", "4294967296"); }, 2,
     "outbreak: bad value '4294967296' for --device-language (see outbreak --help)\n"},
    {"NumberBeyondAnyDouble", [](const fs::path&) { return Number("--seconds", "1e999"); }, 2,
     "outbreak: bad value '1e999' for --seconds (see outbreak --help)\n"},
    {"ControlCharactersInAnOption",
     [](const fs::path&) {
         // The argument holds a raw escape byte, while the expected text spells it as the four
         // characters \x1b.
         return Invocation{{"--he\x1b[2Jadless"}, {}};
     },
     2, "outbreak: unknown option '--he\\x1b[2Jadless' (see outbreak --help)\n"},
    {"ControlCharactersInASceneName",
     [](const fs::path&) {
         return Invocation{{"--headless", "--frames", "1", "--scene", "\x07\x1b]0;owned\x07"}, {}};
     },
     1, "outbreak: no scene named \"\\x07\\x1b]0;owned\\x07\"\n"},
    {"EmptyAssetsFolder",
     [](const fs::path& r) {
         return Invocation{{"--headless", "--frames", "1", "--assets", Folder(r / "empty").string()}, {}};
     },
     1, "outbreak: the assets folder <root>/empty cannot start the game: empty/build.json: does not exist\n"},
    {"RootAsTheAssetsFolder",
     [](const fs::path&) {
         return Invocation{{"--headless", "--frames", "1", "--assets", "/"}, {}};
     },
     1, "outbreak: the assets folder / cannot start the game: /build.json: does not exist\n"},
    {"FirstSceneWithoutAFile",
     [](const fs::path& r) {
         // The list parses and names a scene, but no Scenes/nothere.json is made.
         std::ofstream(Folder(r / "assets") / "build.json") << R"({ "scenes": ["nothere"] })";
         return Invocation{{"--headless", "--frames", "1", "--assets", (r / "assets").string()}, {}};
     },
     1,
     "outbreak: the assets folder <root>/assets cannot start the game: the build list's first scene "
     "\"nothere\" "
     "has no file (nothere.json)\n"},
};

// Replaces each <root> and resumes behind the inserted text, so a root that itself contained the
// marker couldn't loop forever. With "the <root>/x" and "/tmp/ab", the marker is found at 4, its 6
// characters are replaced and the search goes on at 4 + 7 = 11.
std::string Substitute(std::string text, const std::string& root) {
    for (size_t at = 0; (at = text.find(kRoot, at)) != std::string::npos; at += root.size())
        text.replace(at, kRoot.size(), root);
    return text;
}

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, IsNamedOnceAndNeitherHangsNorCrashes) {
    const BadInput& c = GetParam();
    OutbreakProcess game(c.name);
    // Runs after the process object exists, since it needs its folder, and before Start, since the
    // program must find the files in place.
    Invocation start = c.make(game.root());
    OutbreakProcess::Launch launch;
    launch.environment = start.environment;
    launch.plainUser = c.plainUser;
    // An ordinary user is already bound by file permissions; only user 0 needs another identity,
    // and the case is skipped if none can be had.
    if (c.plainUser && ::geteuid() == 0) {
        PlainUser probe;
        if (!probe.ok()) GTEST_SKIP() << "file permissions do not apply to this user";
    }
    ASSERT_TRUE(game.Start(start.args, launch));
    std::optional<int> code = game.Wait(60s);
    // Has to be an ASSERT: the next line dereferences the optional, which is empty after a
    // timeout.
    ASSERT_TRUE(code.has_value()) << "the program hangs";
    EXPECT_EQ(*code, c.code) << game.err();
    const std::string said = Substitute(c.said, game.root().string());
    // A message may land on stderr or in the log, so both are searched together.
    const std::string where = game.err() + game.log();
    EXPECT_NE(where.find(said), std::string::npos) << "expected: " << said << "\nin: " << where;
    // Newline is the one control character allowed; even a tab fails. Without the cast, a UTF-8
    // byte such as 0xC3 would be -61 where char is signed and would count as below 0x20.
    for (char ch : game.err() + game.log())
        EXPECT_FALSE((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7f)
            << "a control character reached the terminal";
}

INSTANTIATE_TEST_SUITE_P(Program, BadInputTest, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& i) { return std::string(i.param.name); });

}  // namespace
