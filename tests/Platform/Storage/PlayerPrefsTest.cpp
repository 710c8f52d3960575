/*
 * Runs the PlayerPrefs store through normal use, damage, lost files, refused permissions, foreign
 * locks and a killed writer, checking what stays in memory, what reaches the SQLite file and what
 * is logged. The store and the log capture are process-wide, so the fixture resets both before
 * each test. Helpers build or spoil files directly; a test then opens the store, reads and writes,
 * and often reopens it so that the values come from disk. The fault table at the end also takes
 * faults away again, to see that changes held in memory get saved.
 */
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
#include <sstream>

#include "Platform/Core/Log.h"
#include "Platform/Core/PlainUser.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace {

// Owns a scratch folder and removes it with its contents at the end of its scope. It cannot be
// copied, as two owners would both remove the same folder.
class TempDir {
public:
    TempDir() : path_(NewScratchDir("prefs")) {}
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

// Picks the captured log lines of one level, oldest first, since the last clearing of the capture.
std::vector<std::string> Lines(Log::Level level) {
    std::vector<std::string> lines;
    for (const Log::Line& line : Log::Captured())
        if (line.level == level) lines.push_back(line.text);
    return lines;
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the time the
// function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives an empty string when the file cannot be opened, as well as when it is empty.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The same size and seed always give the same bytes, so a failure can be repeated. With seed 1
// they begin 1, 38, 75. The pattern repeats every 251 bytes, which does not divide 4096, so
// neighbouring pages differ.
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
    // Copied before it is freed; it is null when the statements succeeded. The database is closed
    // before the result is checked, because a failed ASSERT returns at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// prefs.db.corrupt-YYYYMMDDTHHMMSSZ
bool IsAsideName(const std::string& name) {
    const std::string head = "prefs.db.corrupt-";
    // The 16 characters are eight digits, T, six digits and Z. The exact length also keeps out the
    // log moved along with the file, whose name goes on with "-wal".
    if (!name.starts_with(head) || name.size() != head.size() + 16) return false;
    for (size_t i = 0; i < 16; ++i) {
        char c = name[head.size() + i];
        // Position 8 must be T and position 15 Z; the others only have to be digits, whether or
        // not they form a real date.
        bool ok = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

// A table layout the store accepts, so files built with it are refused for their contents and not
// for their shape.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::UseMemory();
        Log::ClearCapture();
    }
    // Runs before the members are destroyed, so the store has let go of its file when the folder
    // is removed.
    void TearDown() override { PlayerPrefs::UseMemory(); }

    fs::path File() const { return dir.path() / "prefs.db"; }
    // Open replaces what is in memory with what the file holds, so whatever is read after this was
    // really saved.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(File()));
    }

    TempDir dir;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadTheirDefaultsInMemoryAndInAFreshFile) {
    // Must be gone after the next line: UseMemory starts an empty store and does not carry values
    // over.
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
    // The keys hold what could go wrong on the way through SQL: quotes, wildcards, a parameter
    // mark, a statement, an empty key, bytes that are not UTF-8, and two that differ only in case.
    // The values include both ends of int.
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
    // All returns its entries in byte order of the keys, so "Coin" comes before "coin".
    std::sort(sorted.begin(), sorted.end());
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "after reopening" : "before closing");
        if (reopened) Reopen();
        EXPECT_EQ(PlayerPrefs::All(), sorted);
        for (const auto& [key, value] : entries) {
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
            // The default is chosen to differ from the stored value, 1 for a stored 0 and 0
            // otherwise, so a missing key cannot pass for a present one.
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
        // Also holds in the second round: opening the file drops the "day" the first round set in
        // memory.
        EXPECT_FALSE(PlayerPrefs::HasKey("day"));
        PlayerPrefs::SetInt("day", 0);
        EXPECT_TRUE(PlayerPrefs::HasKey("day"));
        EXPECT_EQ(PlayerPrefs::GetInt("day", 9), 0);
        // Keys are told apart by case.
        EXPECT_FALSE(PlayerPrefs::HasKey("Day"));
    }
    Reopen();
    EXPECT_TRUE(PlayerPrefs::HasKey("day"));
}

TEST_F(PlayerPrefsTest, DeleteAllRemovesEveryKeyAndStaysDeletedAfterReopening) {
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 1000);
    // A stored zero is a key too and has to go with the others.
    PlayerPrefs::SetInt("soldier0", 0);
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::All().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("soldier0"));
    EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);

    // After reopening only this key may remain, which shows both that the deletion reached the
    // file and that the store still saves after it.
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
    // With the file closed this stays in memory only, and the next Open discards it.
    PlayerPrefs::SetInt("people", 3);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"coin", 10}}));
}

struct UnreadableCase {
    const char* name;
    // Writes the unreadable file at the given path, before the store has opened it.
    std::function<void(const fs::path&)> make;
};

// Some files are not databases or are damaged; others are sound SQLite files whose table or values
// the store does not accept. All of them have to be treated alike.
const UnreadableCase kUnreadable[] = {
    {"garbage bytes with a garbage WAL beside them",
     [](const fs::path& file) {
         WriteBytes(file, Garbage(8192, 1));
         WriteBytes(file.string() + "-wal", Garbage(4096, 2));
     }},
    {"text value",
     [](const fs::path& file) {
         // SQLite keeps text in an INTEGER column when it cannot be turned into a number, so this
         // row is stored as it stands.
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 'lots');");
     }},
    {"real value",
     [](const fs::path& file) {
         // The column would turn 2.0 into an integer, but 2.5 has a fraction and stays a real.
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 2.5);");
     }},
    {"value beyond 32 bits",
     [](const fs::path& file) {
         // Fits SQLite's 64-bit integers but not an int, whose largest value is 2147483647.
         Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES('coin', 5000000000);");
     }},
    {"blob key",
     [](const fs::path& file) { Sql(file, std::string(kSchema) + "INSERT INTO prefs VALUES(x'00ff', 1);"); }},
    {"table without a key constraint",
     [](const fs::path& file) {
         // The row itself would be fine; the table is what gets refused.
         Sql(file, "CREATE TABLE prefs(key, value); INSERT INTO prefs VALUES('coin', 1);");
     }},
    {"damaged page",
     [](const fs::path& file) {
         // Three thousand rows spread the table over several pages, so one can be spoiled while
         // the first stays whole.
         Sql(file, std::string(kSchema) +
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO prefs SELECT 'key' || i, i FROM n;");
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // Overwrites the third page, bytes 8192 to 12287. The header and schema on the first page
         // remain valid, so the damage shows only when the rows are read. The size check above
         // makes sure the page lies within the file.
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
        // A failed ASSERT inside the maker leaves only the maker, so the test has to ask before
        // going on.
        if (HasFatalFailure()) return;
        // Taken before Open, as the file is moved and a new one takes its place.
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
        // A search that may match only at position 0, so the line has to begin with this text.
        EXPECT_EQ(errors[0].rfind(head, 0), 0u) << errors[0];
        EXPECT_TRUE(errors[0].ends_with(tail)) << errors[0];
        // Anything longer than the two fixed parts together means there is a reason between the
        // brackets.
        EXPECT_GT(errors[0].size(), head.size() + tail.size()) << "the reason is missing";

        EXPECT_EQ(PlayerPrefs::GetInt("coin", 7), 7);
        EXPECT_TRUE(PlayerPrefs::All().empty());

        // The file that replaces the unreadable one must be a working store: the value survives a
        // close and an open, with no further error.
        PlayerPrefs::SetInt("coin", 5);
        PlayerPrefs::Close();
        Log::ClearCapture();
        ASSERT_TRUE(PlayerPrefs::Open(file));
        EXPECT_EQ(PlayerPrefs::GetInt("coin"), 5);
        EXPECT_TRUE(Lines(Log::Level::Error).empty());
        // Leaves the file before caseDir removes its folder at the end of the round.
        PlayerPrefs::UseMemory();
    }
}

TEST_F(PlayerPrefsTest, ReadOnlyFileStaysInPlaceAndItsValuesAreRead) {
    PlainUser plain;
    if (!plain.ok()) GTEST_SKIP() << "file permissions do not apply to this user";
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 5);
    PlayerPrefs::Close();
    // Done after Close, so the file is complete and only later writing is refused.
    fs::permissions(File(), fs::perms::owner_read);
    Log::ClearCapture();

    // Open reports failure because nothing can be saved, yet the values in the file are loaded.
    EXPECT_FALSE(PlayerPrefs::Open(File()));
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 5);
    // The change is accepted in memory although the file cannot take it.
    PlayerPrefs::SetInt("coin", 6);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 6);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(IsAsideName(entry.path().filename().string())) << entry.path();
}

// A child process writes keys and reports each one through a pipe after the write has returned;
// the parent kills it partway, opens the same file and looks for every key reported.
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
        // The child leaves by _exit throughout, which skips destructors; an ordinary exit could
        // run the test's own cleanup in the child. The differing codes tell the failures apart.
        if (!Log::OpenFile(log.string())) ::_exit(4);
        if (!PlayerPrefs::Open(File())) ::_exit(2);
        for (int i = 0; i < kWrites; ++i) {
            PlayerPrefs::SetInt("key" + std::to_string(i), i);
            Log::Info("saved key" + std::to_string(i));
            // Sent only after the value is saved and the log line written, so each number the
            // parent receives stands for finished work.
            if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);

    int last = -1;
    int index = 0;
    // Runs until the pipe is empty and its last writer is gone. This is why the parent closes its
    // own writing end first; with it open the loop would never end.
    while (::read(pipeFds[0], &index, sizeof index) == sizeof index) {
        ASSERT_EQ(index, last + 1);
        last = index;
        // Reading goes on after the kill, because numbers already in the pipe also stand for
        // writes that returned.
        if (last == kKillAfter) ::kill(child, SIGKILL);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed midway";
    ASSERT_GE(last, kKillAfter);
    // Together with the line above this shows the kill came midway: number 2000 was reported, but
    // 9999, the last, was not.
    ASSERT_LT(last, kWrites - 1);

    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_TRUE(Lines(Log::Level::Error).empty());
    std::vector<int> missing;
    // No key was given -1, so a lost key cannot pass for a saved one.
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
    // "saved key" is nine characters long, and the number follows it. The log may be ahead of the
    // pipe, since the child logs before it reports, but it must not be behind.
    EXPECT_GE(std::stoi(lastLine.substr(at + 9)), last) << "the log lost lines written before the kill";
}

TEST_F(PlayerPrefsTest, DeletedFileIsRecreatedFromMemoryOnTheNextWrite) {
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    PlayerPrefs::SetInt("coin", 1);
    // The empty suffix stands for the database itself. The store still has it open, which does not
    // prevent the removal.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(File().string() + suffix);

    // The write finds the file missing and builds a new one from memory, so "coin", saved only in
    // the lost file, has to come back as well.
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

    // This and the two changes after it all fail to reach the disk, yet they take effect in memory
    // and are logged as one error.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("people", 2);
    PlayerPrefs::SetInt("kill", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("people"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
    std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u) << "one line per failure, not per write";
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    fs::create_directories(folder);
    // A single change after the folder is back saves everything outstanding: "people" was set
    // while the folder was gone, and "coin" must stay deleted.
    PlayerPrefs::SetInt("kill", 4);
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::All(), (std::vector<std::pair<std::string, int>>{{"kill", 4}, {"people", 2}}));
}

TEST_F(PlayerPrefsTest, UncreatableFileLeavesAWorkingStoreInMemory) {
    WriteBytes(dir.path() / "plain", "a regular file");
    // The parent is a regular file, so this path cannot be created by any user.
    const fs::path file = dir.path() / "plain" / "prefs.db";

    EXPECT_FALSE(PlayerPrefs::Open(file));
    std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // No file is attached after the failure; the store goes on in memory.
    EXPECT_TRUE(PlayerPrefs::File().empty());

    PlayerPrefs::SetInt("coin", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 3);
    EXPECT_EQ(ReadBytes(dir.path() / "plain"), "a regular file");
}

// Another process holding the store's lock from the moment it is made until Release.
class LockHolder {
public:
    // Returns only when the child has reported, so the lock is already in place when held is true.
    LockHolder(const fs::path& file, const char* sql) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) return;
        // A separate process is used because POSIX file locks belong to the process. The child
        // opens its own connection after the fork, as SQLite connections must not be carried
        // across one.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready_[0]);
            ::close(release_[1]);
            sqlite3* db = nullptr;
            char held = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
            if (::write(ready_[1], &held, 1) != 1) ::_exit(1);
            // Waits without using the processor until the parent closes its end of the pipe, which
            // Release does; the read then returns 0.
            while (::read(release_[0], &held, 1) > 0) {
            }
            ::_exit(0);  // the kernel drops the locks; nothing is written
        }
        ::close(ready_[1]);
        ::close(release_[0]);
        char held = 0;
        // False when the SQL failed, and also when the child ended without sending its byte.
        held_ = ::read(ready_[0], &held, 1) == 1 && held;
        ::close(ready_[0]);
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    // Closing the pipe lets the child end, and waiting for it makes sure its locks are gone on
    // return. A second call does nothing, so the destructor may follow an explicit Release.
    void Release() {
        if (pid_ <= 0) return;
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

// Path of a file SQLite keeps beside the database, such as "-wal" or "-shm".
fs::path Side(const fs::path& file, const char* suffix) { return file.string() + suffix; }

// A store whose values "coin" 5 and "day" 3 are still in its write-ahead log, as a killed game leaves it.
void StoreInLog(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The last connection to close would otherwise copy the log into the database and delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::string sql = std::string("PRAGMA journal_mode=WAL;") + kSchema +
                            "INSERT INTO prefs VALUES('coin', 5); INSERT INTO prefs VALUES('day', 3);";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(Side(file, "-wal")));
}

// The same values checkpointed into the file and the log gone, as a game that ended well leaves it.
void StoreInFile(const fs::path& file) {
    ASSERT_TRUE(PlayerPrefs::Open(file));
    PlayerPrefs::SetInt("coin", 5);
    PlayerPrefs::SetInt("day", 3);
    // Fills several pages, so that cutting the file in half takes away real data.
    for (int i = 0; i < 3000; ++i) PlayerPrefs::SetInt("filler" + std::to_string(i), i);
    // Leaving the file is what writes the log back into it, as the next line checks.
    PlayerPrefs::UseMemory();
    ASSERT_FALSE(fs::exists(Side(file, "-wal")));
}

void Chmod(const fs::path& file, fs::perms perms) { fs::permissions(file, perms); }

// One row of the fault table: a way to build the store, a way to spoil it, and what the store can
// still do meanwhile.
struct StoreFault {
    const char* name;
    void (*make)(const fs::path& file);
    // Puts the fault in place; returns what takes it away again (none: the file is damaged for good).
    std::function<std::function<void()>(const fs::path& file)> cause;
    bool opens = false;     // Open succeeds in spite of it (the first write meets it)
    bool readable = false;  // the values can be read while it lasts
    // The fault rests on file modes, so the test is skipped for a user they do not stop.
    bool permissions = false;
};

// Without this the test framework would print the struct's raw bytes.
void PrintTo(const StoreFault& f, std::ostream* os) { *os << f.name; }

// Returns an empty function, which marks the damage as permanent.
std::function<void()> Truncate(const fs::path& file, uintmax_t size) {
    fs::resize_file(file, size);
    return nullptr;
}

std::function<void()> Unreadable(const fs::path& file) {
    Chmod(file, fs::perms::none);
    // The path is captured by value, as this function runs after the caller's reference may be
    // gone.
    return [file] { Chmod(file, fs::perms::owner_read | fs::perms::owner_write); };
}

std::function<void()> Locked(const fs::path& file, const char* sql) {
    // Shared, because a std::function must be copyable and the holder is not. The lock is also
    // released when the last copy is destroyed.
    auto holder = std::make_shared<LockHolder>(file, sql);
    EXPECT_TRUE(holder->held()) << sql;
    return [holder] { holder->Release(); };
}

// The first four rows damage the file for good and return nothing to undo. The others leave it
// intact but out of reach. The three flags at a row's end are opens, readable and permissions.
const StoreFault kStoreFaults[] = {
    {"TruncatedToHalf", StoreInFile, [](const fs::path& f) { return Truncate(f, fs::file_size(f) / 2); }},
    {"TruncatedInsideItsHeader", StoreInFile, [](const fs::path& f) { return Truncate(f, 60); }},
    {"Zeroed", StoreInFile,
     [](const fs::path& f) {
         // Same size as before, so only the contents give the damage away.
         WriteBytes(f, std::string(fs::file_size(f), '\0'));
         return std::function<void()>();
     }},
    {"Garbage", StoreInFile,
     [](const fs::path& f) {
         WriteBytes(f, Garbage(fs::file_size(f), 9));
         return std::function<void()>();
     }},
    {"DatabaseMode000", StoreInFile, [](const fs::path& f) { return Unreadable(f); }, false, false, true},
    {"LogMode000", StoreInLog, [](const fs::path& f) { return Unreadable(Side(f, "-wal")); }, false, false,
     true},
    {"SharedMemoryMode000", StoreInLog, [](const fs::path& f) { return Unreadable(Side(f, "-shm")); }, false,
     false, true},
    {"FolderInPlaceOfTheLog", StoreInFile,
     [](const fs::path& f) {
         // A folder cannot be opened as the log. It stays empty, so a plain remove is enough to
         // take it away.
         fs::create_directory(Side(f, "-wal"));
         return std::function<void()>([f] { fs::remove(Side(f, "-wal")); });
     }},
    {"WriterInAnotherProcess", StoreInLog, [](const fs::path& f) { return Locked(f, "BEGIN IMMEDIATE"); },
     true, true},
    {"ExclusiveLockInAnotherProcess", StoreInLog,
     [](const fs::path& f) {
         // Shuts out readers as well as writers. BEGIN IMMEDIATE in the row before stops only
         // other writers while a write-ahead log is in use, which is why that store still opens
         // and can be read.
         return Locked(f, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;");
     }},
};

class StoreFaultTest : public PlayerPrefsTest, public testing::WithParamInterface<StoreFault> {};

TEST_P(StoreFaultTest, ADamagedFileIsMovedAsideAndAnIntactOneKeptUntilItCanBeUsedAgain) {
    const StoreFault& fault = GetParam();
    PlainUser plain;
    if (fault.permissions && !plain.ok()) GTEST_SKIP() << "file permissions do not apply to this user";
    const fs::path file = File();
    fault.make(file);
    if (HasFatalFailure()) return;
    // The fault is in place from here on; the function returned takes it away and is empty for
    // lasting damage.
    std::function<void()> remove = fault.cause(file);
    // Taken after the fault was caused, so the later comparisons show what the store itself did to
    // the files.
    const std::string bytes = ReadBytes(file), logBytes = ReadBytes(Side(file, "-wal"));
    auto asides = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
        return found;
    };
    Log::ClearCapture();

    const bool opened = PlayerPrefs::Open(file);
    // Lasting damage: the file is moved aside unchanged, a new store takes its place at once, and
    // nothing is left unsaved.
    if (!remove) {
        ASSERT_TRUE(opened);
        ASSERT_EQ(asides().size(), 1u);
        EXPECT_TRUE(ReadBytes(asides()[0]) == bytes) << "the moved-aside file differs from the damaged one";
        EXPECT_EQ(PlayerPrefs::GetInt("coin", 7), 7);
        EXPECT_FALSE(PlayerPrefs::Unsaved());
        EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
        return;
    }
    EXPECT_EQ(opened, fault.opens);
    // 5 is the stored value; 7 is only the default, seen when the file could not be read.
    EXPECT_EQ(PlayerPrefs::GetInt("coin", 7), fault.readable ? 5 : 7);
    PlayerPrefs::SetInt("people", 2);
    PlayerPrefs::SetInt("coin", 6);
    // The changes are held in memory and reported as not yet saved, while the file and its log
    // stay untouched.
    EXPECT_TRUE(PlayerPrefs::Unsaved());
    EXPECT_EQ(PlayerPrefs::GetInt("people"), 2);
    EXPECT_TRUE(asides().empty()) << "an intact file was moved aside";
    EXPECT_TRUE(ReadBytes(file) == bytes) << "the file was changed";
    EXPECT_TRUE(ReadBytes(Side(file, "-wal")) == logBytes) << "the write-ahead log was changed";
    std::vector<std::string> errors = Lines(Log::Level::Error);
    ASSERT_EQ(errors.size(), 1u) << "said once, not at every change";
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];

    remove();
    // No separate retry is asked for: the first change after the fault is gone also saves the
    // earlier ones.
    PlayerPrefs::SetInt("kill", 4);
    EXPECT_FALSE(PlayerPrefs::Unsaved());
    // What could not be read is the player's progress and wins over this run's; the rest is added.
    const int coin = fault.readable ? 6 : 5;
    // "coin" was 5 in the file and set to 6 during the fault. If the 5 could be read, the 6 is a
    // real change and stays; if not, the 5 wins. "day" comes from the file, "people" and "kill"
    // from this run.
    const std::vector<std::pair<std::string, int>> expected = {
        {"coin", coin}, {"day", 3}, {"kill", 4}, {"people", 2}};
    auto game = [](std::vector<std::pair<std::string, int>> all) {
        // Stores made by StoreInFile also hold the filler keys, which would drown the four that
        // matter.
        std::erase_if(all, [](const auto& kv) { return kv.first.starts_with("filler"); });
        return all;
    };
    EXPECT_EQ(game(PlayerPrefs::All()), expected);
    // The same values must come back from disk, and without a second error line.
    Reopen();
    EXPECT_EQ(game(PlayerPrefs::All()), expected);
    EXPECT_EQ(Lines(Log::Level::Error).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, testing::ValuesIn(kStoreFaults),
                         [](const testing::TestParamInfo<StoreFault>& i) {
                             // Used in the test's name, so the fault names are written without
                             // spaces.
                             return std::string(i.param.name);
                         });

}  // namespace
