/*
 * Tests two helpers: one escapes control characters and malformed UTF-8 in text meant for a
 * terminal, the other reads a whole regular file or says why it cannot. A table of inputs and
 * expected outputs drives the first. The second runs on a scratch folder with a text, an empty
 * file, a named pipe and a link.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/Core/FileRead.h"
#include "Platform/Core/Printable.h"
#include "Platform/Core/ScratchDir.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    std::string printed;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

// Valid text stays as it is. Bytes that form no valid UTF-8 are escaped one by one, while a
// control character in valid two-byte form is shown as its code point. The row with a NUL passes
// the length 3, since a string made from the bare literal would end at the zero.
const EscapeCase kEscapes[] = {
    {"PlainText", "game0 --seconds 5", "game0 --seconds 5"},
    {"ChineseAndEmojiStay", "金币 🧟", "金币 🧟"},
    {"LineBreaksAndTabs", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
    {"TerminalEscape", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
    {"Delete", "a\x7f", "a\\x7f"},
    {"NulInside", std::string("a\0b", 3), "a\\x00b"},
    {"C1ControlAsUtf8", "a\xc2\x85z\xc2\x9b", "a\\u0085z\\u009b"},
    {"LoneContinuationByte", "a\x9b[31m", "a\\x9b[31m"},
    {"CutSequence", "\xe9\x87", "\\xe9\\x87"},
    {"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
    {"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"BeyondUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
};

class PrintableTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(PrintableTest, EscapesWhatATerminalWouldObey) {
    const EscapeCase& c = GetParam();
    EXPECT_EQ(Printable(c.text), c.printed);
    EXPECT_EQ(NeedsEscaping(c.text), c.text != c.printed);
}

INSTANTIATE_TEST_SUITE_P(Texts, PrintableTest, testing::ValuesIn(kEscapes),
                         [](const testing::TestParamInfo<EscapeCase>& i) {
                             return std::string(i.param.name);
                         });

TEST(ReadRegularFile, ReadsOnlyARegularFileAndNeverWaits) {
    namespace fs = std::filesystem;
    const fs::path dir = NewScratchDir("read");
    // The temporary stream is closed at the end of the statement, so the content is written before
    // the first read.
    std::ofstream(dir / "text") << "twenty bytes of text";
    std::ofstream(dir / "empty");
    ::mkfifo((dir / "fifo").c_str(), 0644);
    fs::create_symlink(dir / "text", dir / "link");

    std::string why;
    EXPECT_EQ(ReadRegularFile(dir / "text", &why), "twenty bytes of text");
    EXPECT_EQ(ReadRegularFile(dir / "link", &why), "twenty bytes of text");
    // An empty file is a success with an empty text, unlike the refusals below, whose result tests
    // false.
    EXPECT_EQ(ReadRegularFile(dir / "empty", &why), "");
    // The pipe has no writer, so a reader that opened it in the ordinary blocking way would hang
    // here. The limit of 19 is one byte less than the text holds.
    const struct {
        fs::path file;
        size_t limit;
        const char* why;
    } refused[] = {
        {dir, 100, "is a folder, not a file"},
        {dir / "fifo", 100, "is not a regular file (a pipe, socket or device)"},
        {dir / "none", 100, "does not exist"},
        {dir / "text", 19, "is larger than 19 bytes, too large to be read"},
    };
    for (const auto& r : refused) {
        why.clear();
        EXPECT_FALSE(ReadRegularFile(r.file, &why, r.limit)) << r.file;
        EXPECT_EQ(why, r.why) << r.file;
    }
    fs::remove_all(dir);
}

}  // namespace
