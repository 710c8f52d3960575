/*
 * Tests the command line at two levels: ParseCommandLine called directly, and the whole program
 * started through RunOutbreak and judged by its exit code, output and log. The parser tests are
 * mostly tables of arguments with the error or option fields they must give, and two more tests
 * tie the help text to the README and to the parser. Program tests that write data get a folder of
 * their own from TempDir. The exit codes expected are 0 for success, 1 for a data folder that
 * cannot be used and 2 for a bad command line.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "App/CommandLine.h"
#include "App/ShellRun.h"

namespace {

// A fresh data folder for one run of the program, removed again when the test ends.
class TempDir {
public:
    // The name keeps tests of one process apart and the process id keeps processes apart.
    // Leftovers at the path are removed, but the folder is not created: that is left to the
    // program, and one test puts a plain file at this path instead.
    explicit TempDir(const char* name)
        : path_(std::filesystem::temp_directory_path() /
                (std::string("outbreak-cli-") + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
    }
    // Runs after a failed ASSERT too, since that only returns from the test body.
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST(CommandLine, ParsesEveryOption) {
    // Both ways of giving a value are mixed here: --device-language=40 holds it in the same word,
    // the others take the next word.
    ParseResult r = ParseCommandLine({"--headless", "--scene", "game0", "--frames", "30", "--seed", "9",
                                      "--data-dir", "/tmp/x", "--device-language=40", "--dump-prefs",
                                      "--dump-scene", "--window-size", "2340x1080"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "game0");
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.deviceLanguage, 40);
    EXPECT_TRUE(r.options.dumpPrefs && r.options.dumpScene);
    EXPECT_EQ(r.options.windowWidth, 2340);
    EXPECT_EQ(r.options.windowHeight, 1080);
}

TEST(CommandLine, RejectsBadInputWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An option that needs a value takes the next word whatever it looks like, so in "--seconds
    // --frames 2" the word --frames is a bad value, not a missing one. Numbers must use up the
    // whole word ("1x" fails) and be finite, and a repeated option is checked each time, so a good
    // first value does not excuse a bad second one.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus' (see outbreak --help)"},
        {{"--seconds"}, "option --seconds needs a value (see outbreak --help)"},
        {{"--seconds", "soon"}, "bad value 'soon' for --seconds (see outbreak --help)"},
        {{"--frames", "-3"}, "bad value '-3' for --frames (see outbreak --help)"},
        {{"--seconds", "nan"}, "bad value 'nan' for --seconds (see outbreak --help)"},
        {{"--seed", "1x"}, "bad value '1x' for --seed (see outbreak --help)"},
        {{"--seconds", "1", "--frames", "2"}, "use either --seconds or --frames, not both"},
        {{"--window-size", "1280"}, "bad value '1280' for --window-size (see outbreak --help)"},
        {{"--window-size", "0x720"}, "bad value '0x720' for --window-size (see outbreak --help)"},
        {{"--window-size", "1280x-1"}, "bad value '1280x-1' for --window-size (see outbreak --help)"},
        {{"--headless=1"}, "option --headless takes no value (see outbreak --help)"},
        {{"--help=yes"}, "option --help takes no value (see outbreak --help)"},
        {{"--record"}, "option --record needs a value (see outbreak --help)"},
        {{"--scene", "a", "--scene"}, "option --scene needs a value (see outbreak --help)"},
        {{"stray"}, "unknown option 'stray' (see outbreak --help)"},
        {{"--Headless"}, "unknown option '--Headless' (see outbreak --help)"},
        {{"-x"}, "unknown option '-x' (see outbreak --help)"},
        {{"--seconds", "--frames", "2"}, "bad value '--frames' for --seconds (see outbreak --help)"},
        {{"--autoplay-days", "2", "--autoplay-days", "x"},
         "bad value 'x' for --autoplay-days (see outbreak --help)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
}

// Forms the parser takes, each with what it must give.
struct Accepted {
    // Also used as the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> args;
    // Returns a bool rather than a value to compare, so that one table can cover fields of
    // different types.
    std::function<bool(const Options&)> check;
};

// Without this, GoogleTest would print the bytes of the struct for each case.
void PrintTo(const Accepted& a, std::ostream* os) { *os << a.name; }

class CommandLineAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(CommandLineAccepts, TheOptionLandsInItsField) {
    ParseResult r = ParseCommandLine(GetParam().args);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(GetParam().check(r.options));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineAccepts,
    testing::Values(
        Accepted{
            "ValueAfterAnEqualsSign", {"--seconds=2.5"}, [](const Options& o) { return o.seconds == 2.5; }},
        Accepted{"TheLastOfARepeatedOptionWins",
                 {"--scene", "a", "--scene", "b"},
                 [](const Options& o) { return o.scene == "b"; }},
        Accepted{"ShortHelp", {"-h"}, [](const Options& o) { return o.help; }},
        Accepted{"Version", {"--version"}, [](const Options& o) { return o.version && !o.help; }},
        Accepted{"RecordWithAScript",
                 {"--script", "in.json", "--record", "out.json"},
                 [](const Options& o) { return o.script == "in.json" && o.record == "out.json"; }},
        Accepted{"AValueThatLooksLikeAnOption",
                 {"--scene", "-h"},
                 [](const Options& o) { return o.scene == "-h" && !o.help; }},
        Accepted{"ZeroSeconds", {"--seconds", "0"}, [](const Options& o) { return o.seconds == 0.0; }},
        Accepted{"NothingAtAll", {}, [](const Options& o) { return !o.headless && !o.scene && !o.help; }},
        Accepted{"ControlCharactersInATextAreKept",
                 {"--scene", "a\tb"},
                 [](const Options& o) { return o.scene == "a\tb"; }}),
    [](const testing::TestParamInfo<Accepted>& info) { return std::string(info.param.name); });

// The README shows the help text as it is; the table that makes it is the one that parses.
TEST(CommandLine, TheReadmeShowsTheHelpTextAsItIs) {
    // Each parent_path drops one level, so README.md is looked for two levels above the fixtures
    // folder. A trailing slash in that path would use up one of the two.
    std::ifstream in(std::filesystem::path(OUTBREAK_TEST_FIXTURES).parent_path().parent_path() / "README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string help = HelpText();
    // The fences are part of the search, so the code block may hold nothing before or after the
    // help text, which must itself end in a line break. A README that could not be opened gives an
    // empty text and fails here.
    EXPECT_NE(readme.str().find("```\n" + help + "```"), std::string::npos) << help;
}

TEST(CommandLine, EveryOptionTheHelpNamesIsParsed) {
    std::istringstream help(HelpText());
    int options = 0;
    for (std::string line; std::getline(help, line);) {
        // rfind from position 0 can match only at the start of the line, which makes it a prefix
        // test. Usage lines and headings are passed over.
        if (line.rfind("  --", 0) != 0) continue;
        std::istringstream words(line);
        std::string name, value;
        // For an option without a value, the second word is the start of its description, which
        // the check for a capital below tells apart.
        words >> name >> value;
        // A line starting "--window-size WxH" becomes {"--window-size", "2x2"}. Value names
        // without a special case get "1", which serves as a number and as a text.
        std::vector<std::string> args = {name};
        // A value name is in capitals (NAME, S, N, WxH); the text after it is not.
        if (!value.empty() && std::isupper(static_cast<unsigned char>(value[0])))
            args.push_back(value == "WxH" ? "2x2" : value == "MODE" ? "rescue" : "1");
        EXPECT_EQ(ParseCommandLine(args).error, "") << line;
        ++options;
    }
    // If the layout of the help changed and no line matched, the loop would check nothing and
    // still pass.
    EXPECT_GT(options, 0);
}

TEST(Program, VersionNamesTheProjectsVersion) {
    ShellRun r = RunOutbreak("--version");
    EXPECT_EQ(r.code, 0);
    // The result is 0 only if the output begins with this text; anything printed before it fails
    // the test.
    EXPECT_EQ(r.out.rfind(std::string("outbreak ") + OUTBREAK_VERSION + " (", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(" build)\n"), std::string::npos) << r.out;
}

TEST(Program, TheLogsFirstLineSaysVersionBuildAndRenderer) {
    TempDir dir("banner");
    // The run has ended when this returns, so the log can be read without waiting for the program.
    ASSERT_EQ(RunOutbreak("--headless --frames 1 --data-dir " + dir.str()).code, 0);
    std::ifstream log(dir.str() + "/logs/outbreak.log");
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find(std::string("Outbreak Express ") + OUTBREAK_VERSION + " ("), std::string::npos)
        << first;
    EXPECT_NE(first.find(" build), headless, no renderer"), std::string::npos) << first;
}

TEST(Program, HeadlessRunExitsCleanly) {
    TempDir dir("run");
    ShellRun r = RunOutbreak("--headless --seconds 1 --data-dir " + dir.str());
    EXPECT_EQ(r.code, 0);
}

// Code 2 sets a usage error apart from the 1 that a failing data folder gives.
TEST(Program, UnknownFlagExitsWithTwo) { EXPECT_EQ(RunOutbreak("--no-such-flag").code, 2); }

TEST(Program, HelpListsTheOptions) {
    ShellRun r = RunOutbreak("--help");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--dump-prefs"), std::string::npos);
}

TEST(Program, DumpPrefsPrintsValidJson) {
    TempDir dir("prefs");
    ShellRun r = RunOutbreak("--headless --frames 2 --dump-prefs --data-dir " + dir.str());
    ASSERT_EQ(r.code, 0);
    // With exceptions turned off, bad input gives a discarded value instead of a throw. The whole
    // output is parsed, so a stray message printed beside the JSON fails the test.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_TRUE(j.is_object());
}

TEST(Program, AnUnwritableDataFolderIsAClearFailure) {
    TempDir dir("file");
    {
        // A plain file stands where the parent folder should be, so "sub" cannot be created
        // beneath it. Unlike removed permissions, this also stops a run as root.
        FILE* f = fopen(dir.str().c_str(), "w");
        fclose(f);
    }
    ShellRun r = RunOutbreak("--headless --frames 1 --data-dir " + dir.str() + "/sub");
    EXPECT_EQ(r.code, 1);
}

}  // namespace
