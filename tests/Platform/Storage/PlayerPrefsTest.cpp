#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::random_device random;
        path_ = fs::temp_directory_path() /
                ("outbreak-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> Lines(Log::Level level) {
    std::vector<std::string> lines;
    for (const Log::Line& line : Log::Captured())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + seed) % 251);
    return bytes;
}

// Builds a database file the way some other program might have left it.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// prefs.db.corrupt-YYYYMMDDTHHMMSSZ
bool IsAsideName(const std::string& name) {
    const std::string head = "prefs.db.corrupt-";
    if (!name.starts_with(head) || name.size() != head.size() + 16) return false;
    for (size_t i = 0; i < 16; ++i) {
        char c = name[head.size() + i];
        bool ok = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemory();
        Log::ClearCapture();
    }
    void TearDown() override { PlayerPrefs::UseMemory(); }

    fs::path File() const { return dir.path() / "prefs.db"; }
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(File()));
    }

    TempDir dir;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadTheirDefaultsInMemoryAndInAFreshFile) {
    PlayerPrefs::SetInt("memory only", 5);
    PlayerPrefs::UseMemory();
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "fresh file" : "memory");
        if (withFile) {
            ASSERT_TRUE(PlayerPrefs::Open(File()));
        }
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("life"), 100), 100);
        EXPECT_FALSE(PlayerPrefs::HasKey("soldier0"));
        EXPECT_FALSE(PlayerPrefs::HasKey("memory only"));
        EXPECT_TRUE(PlayerPrefs::All().empty());
    }
    EXPECT_TRUE(fs::is_regular_file(File()));
    EXPECT_EQ(PlayerPrefs::File(), File());
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
}

TEST_F(PlayerPrefsTest, KeysAndValuesSurviveCloseAndOpenVerbatim) {
    const std::vector<std::pair<std::string, int>> entries = {
        {"coin", 0},
        {"Coin", 16},
        {"SoldierLevel4", 1},
        {"金币", INT_MAX},
        {"🧟 zombie", INT_MIN},
        {"it's", -1},
        {"\"quoted\"", 42},
        {"100%", 7},
        {"_%", 8},
        {"'); DROP TABLE prefs; --", 9},
        {"?1", 12},
        {"a\\b", 10},
        {"", 11},
        {" spaced ", 15},
        {"\xff\xfe not utf-8", 14},
        {std::string(2000, 'k'), 13},
    };
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 99);  // overwritten below: the last write wins
    for (const auto& [key, value] : entries) PlayerPrefs::SetInt(key, value);

    auto sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopening" : "before closing");
        if (reopened) Reopen();
        EXPECT_EQ(PlayerPrefs::All(), sorted);
        for (const auto& [key, value] : entries) {
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
            EXPECT_EQ(PlayerPrefs::GetInt(std::string_view(key), value == 0 ? 1 : 0), value) << key;
        }
    }
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
}

TEST_F(PlayerPrefsTest, StoredZeroIsAKeyThatHidesTheDefault) {
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "file" : "memory");
        if (withFile) {
            ASSERT_TRUE(PlayerPrefs::Open(File()));
        }
        EXPECT_FALSE(PlayerPrefs::HasKey("day"));
        PlayerPrefs::SetInt("day", 0);
        EXPECT_TRUE(PlayerPrefs::HasKey("day"));
        EXPECT_EQ(PlayerPrefs::GetInt("day", 9), 0);
        EXPECT_FALSE(PlayerPrefs::HasKey("Day"));
    }
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("day"));
}

TEST_F(PlayerPrefsTest, DeleteAllRemovesEveryKeyAndStaysDeletedAfterReopening) {
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 1000);
    PlayerPrefs::SetInt("soldier0", 0);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::All().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("soldier0"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);

    PlayerPrefs::SetInt("after", 1);
    Reopen();
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"after", 1}}));
}

TEST_F(PlayerPrefsTest, CloseKeepsValuesReadableAndLaterWritesInMemory) {
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 10);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::File().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 10);
    PlayerPrefs::SetInt("people", 3);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"coin", 10}}));
}

struct UnreadableCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const UnreadableCase kUnreadable[] = {
    {"garbage bytes with a garbage WAL beside them",
     [](const fs::path& file) {
         WriteBytes(file, Garbage(8192, 1));
         WriteBytes(file.string() + "-wal", Garbage(4096, 2));
     }},
    {"text value",
     [](const fs::path& file) {
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 'lots');");
     }},
    {"real value",
     [](const fs::path& file) {
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 2.5);");
     }},
    {"value beyond 32 bits",
     [](const fs::path& file) {
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 5000000000);");
     }},
    {"blob key",
     [](const fs::path& file) { Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES(x'00ff', 1);"); }},
    {"table without a key constraint",
     [](const fs::path& file) {
         Sql(file, "CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('coin', 1);");
     }},
    {"damaged page",
     [](const fs::path& file) {
         Sql(file, std::string(kSchema) +
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO prefs SELECT 'key' || i, i FROM n;");
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         bytes.replace(2 * 4096, 4096, Garbage(4096, 3));
         WriteBytes(file, bytes);
     }},
};

TEST_F(PlayerPrefsTest, UnreadableFileIsMovedAsideWithAnErrorLineAndDefaultsApply) {
    for (const UnreadableCase& c : kUnreadable) {
        SCOPED_TRACE(c.name);
        TempDir caseDir;
        const fs::path file = caseDir.path() / "prefs.db";
        c.make(file);
        if (HasFatalFailure()) return;
        const std::string original = ReadBytes(file);
        const bool hadWal = fs::exists(file.string() + "-wal");
        const std::string originalWal = hadWal ? ReadBytes(file.string() + "-wal") : "";
        Log::ClearCapture();

        ASSERT_TRUE(PlayerPrefs::Open(file));

        fs::path aside;
        for (const auto& entry : fs::directory_iterator(caseDir.path()))
            if (IsAsideName(entry.path().filename().string())) aside = entry.path();
        ASSERT_FALSE(aside.empty()) << "no moved-aside file";
        EXPECT_TRUE(ReadBytes(aside) == original) << "the moved-aside file differs from the original";
        if (hadWal) {
            EXPECT_TRUE(ReadBytes(aside.string() + "-wal") == originalWal) << "the WAL was not moved with it";
        }

        std::vector<std::string> errors = Lines(Log::Level::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string head = "preferences file " + file.string() + " is unreadable (";
        const std::string tail = "); moved aside to " + aside.string() + ", starting from defaults";
        EXPECT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(tail)) << errors[0];
        EXPECT_GT(errors[0].size(), head.size() + tail.size()) << "the reason is missing";

        EXPECT_EQ(PlayerPrefs::GetInt("coin", 7), 7);
        EXPECT_TRUE(PlayerPrefs::All().empty());

        PlayerPrefs::SetInt("coin", 5);
        PlayerPrefs::Close();
        Log::ClearCapture();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 5);
        EXPECT_TRUE(Lines(Log::Level::Error).empty());
        PlayerPrefs::UseMemory();
    }
}

TEST_F(PlayerPrefsTest, ReadOnlyFileStaysInPlaceAndItsValuesAreRead) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only files";
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 5);
    PlayerPrefs::Close();
    fs::permissions(File(), fs::perms::owner_read);
    Log::ClearCapture();

    EXPECT_FALSE(PlayerPrefs::Open(File()));
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 5);
    PlayerPrefs::SetInt("coin", 6);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 6);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(IsAsideName(entry.path().filename().string())) << entry.path();
}

TEST_F(PlayerPrefsTest, EveryWriteThatReturnedSurvivesAKilledProcess) {
    constexpr int kWrites = 10000;
    constexpr int kKillAfter = 2000;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // A one-page pipe keeps the writer at most a thousand writes ahead, so the kill lands midway.
    ::fcntl(pipeFds[1], F_SETPIPE_SZ, 4096);

    const fs::path log = dir.path() / "writer.log";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        Log::SetConsole(false);
        if (!Log::OpenFile(log.string())) ::_exit(4);
        if (!PlayerPrefs::Open(File())) ::_exit(2);
        for (int i = 0; i < kWrites; ++i) {
            PlayerPrefs::SetInt("key" + std::to_string(i), i);
            Log::Info("saved key" + std::to_string(i));
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);

    int last = -1;
    int index = 0;
    while (::read(pipeFds[0], &index, sizeof index) == sizeof index) {
        ASSERT_EQ(index, last + 1);
        last = index;
        if (last == kKillAfter) ::kill(child, SIGKILL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed midway";
    ASSERT_GE(last, kKillAfter);
    ASSERT_LT(last, kWrites - 1);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
    std::vector<int> missing;
    for (int i = 0; i <= last; ++i)
        if (PlayerPrefs::GetInt("key" + std::to_string(i), -1) != i) missing.push_back(i);
    EXPECT_TRUE(missing.empty()) << missing.size() << " returned writes lost, first "
                                 << (missing.empty() ? -1 : missing.front());

    // The log's last line is the writer's last: nothing it logged waited in a buffer.
    std::istringstream lines(ReadBytes(log));
    std::string line, lastLine;
    while (std::getline(lines, line))
        if (!line.empty()) lastLine = line;
    const std::string::size_type at = lastLine.rfind("saved key");
    ASSERT_NE(at, std::string::npos) << lastLine;
    EXPECT_GE(std::stoi(lastLine.substr(at + 9)), last) << "the log lost lines written before the kill";
}

TEST_F(PlayerPrefsTest, DeletedFileIsRecreatedFromMemoryOnTheNextWrite) {
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 1);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix);

    PlayerPrefs::SetInt("people", 2);
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
    EXPECT_EQ(Lines(Log::Level::Warning).size(), 1u);
    Reopen();
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"coin", 1}, {"people", 2}}));
}

TEST_F(PlayerPrefsTest, LostFolderKeepsTheGameGoingAndIsWrittenWhenItReturns) {
    const fs::path folder = dir.path() / "data";
    const fs::path file = folder / "prefs.db";
    fs::create_directories(folder);
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("coin", 1);
    fs::remove_all(folder);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("people", 2);
    PlayerPrefs::SetInt("kill", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("people"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line per failure, not per write";
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    fs::create_directories(folder);
    PlayerPrefs::SetInt("kill", 4);
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"kill", 4}, {"people", 2}}));
}

TEST_F(PlayerPrefsTest, UncreatableFileLeavesAWorkingStoreInMemory) {
    WriteBytes(dir.path() / "plain", "a regular file");
    const fs::path file = dir.path() / "plain" / "prefs.db";

    EXPECT_FALSE(PlayerPrefs::Open(file));
    std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_TRUE(PlayerPrefs::File().empty());

    PlayerPrefs::SetInt("coin", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 3);
    EXPECT_EQ(ReadBytes(dir.path() / "plain"), "a regular file");
}

}  // namespace
