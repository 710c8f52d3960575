// A store whose write-ahead log was left behind (a killed game, a power cut): SQLite replays it up to
// its first bad frame and says nothing; a bad frame with committed changes after it is reported.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <fstream>

#include "Platform/Core/Log.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/Storage/WriteAheadLog.h"

namespace fs = std::filesystem;

namespace {

constexpr long kPage = 4096;
// A frame is a 24-byte header followed by one page image, 4120 bytes here. The offsets below hold
// only while the store's pages are kPage bytes long.
constexpr long kFrame = 24 + kPage;

void Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // A failed ASSERT returns from Exec alone and Store would carry on, which is why the test asks
    // HasFatalFailure() after building the store.
    ASSERT_EQ(code, SQLITE_OK) << (error ? error : "") << ": " << sql;
}

// "coin" 1 in the file, then one commit per value in the log, one frame each; the log is kept as
// a killed game leaves it.
void Store(const fs::path& file, const std::vector<int>& logged, bool restartFirst = false) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The TRUNCATE checkpoint moves coin = 1 into the database file and empties the log, so a
    // store that loses its whole log reads 1.
    Exec(db,
         "PRAGMA journal_mode=WAL; PRAGMA page_size=4096;"
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
         "INSERT INTO prefs VALUES('coin', 1); PRAGMA wal_checkpoint(TRUNCATE);");
    if (restartFirst) {
        // An earlier round of the log: forty commits, checkpointed, so the next one starts over.
        for (int i = 0; i < 40; ++i) Exec(db, "UPDATE prefs SET value = " + std::to_string(100 + i));
        // RESTART makes the next writer begin again at the top of the log without shortening the
        // file, so frames of this round stay behind the new ones.
        Exec(db, "PRAGMA wal_checkpoint(RESTART)");
    }
    // Must come before the close: the last connection to close would otherwise checkpoint the log
    // and delete it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (int v : logged) Exec(db, "UPDATE prefs SET value = " + std::to_string(v) + " WHERE key = 'coin'");
    sqlite3_close(db);
}

void Poke(const fs::path& file, long offset, const std::string& bytes) {
    // Opening for both in and out keeps the existing contents; out alone would empty the file.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(offset);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Past the 32-byte log header: FrameAt(2) is 4152, and FrameAt(4) is 12392, which is also the
// length of a log with three frames.
long FrameAt(int index) { return 32 + (index - 1) * kFrame; }  // index from 1

struct LogCase {
    const char* name;
    bool restartFirst;
    void (*damage)(const fs::path& wal);
    int coin;  // what the store reads
    bool reported;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

// Frames 1 to 3 commit 5, 6 and 7. Changing page bytes breaks a frame's checksum, so replay stops
// before it: with frame 2 bad the coin is 5 and the commit of 7 is lost, which is reported; with
// frame 3 bad it is 6, and nothing committed follows.
const LogCase kLogCases[] = {
    {"Intact", false, [](const fs::path&) {}, 7, false},
    {"FramesOfAnEarlierRoundAfterARestart", true, [](const fs::path&) {}, 7, false},
    {"CommittedFrameDamaged", false,
     [](const fs::path& wal) { Poke(wal, FrameAt(2) + 24 + 100, "\x5a\xa5"); }, 5, true},
    {"LastCommitCutShort", false, [](const fs::path& wal) { Poke(wal, FrameAt(3) + 24 + 100, "\x5a\xa5"); },
     6, false},
    {"PartFrameAtTheEnd", false,
     [](const fs::path& wal) {
         std::ifstream in(wal, std::ios::binary);
         std::string frame(kFrame / 2, '\0');
         in.seekg(FrameAt(3));
         in.read(frame.data(), std::streamsize(frame.size()));
         // Appends the first 2060 bytes of frame 3 after the three whole frames, which stay valid,
         // so the coin is still 7.
         std::ofstream(wal, std::ios::binary | std::ios::app) << frame;
     },
     7, false},
    {"HeaderDamaged", false, [](const fs::path& wal) { Poke(wal, 16, "\x01"); }, 1, true},
};

class WriteAheadLogTest : public testing::TestWithParam<LogCase> {
protected:
    void SetUp() override {
        dir_ = NewScratchDir("wal");
        PlayerPrefs::UseMemory();
        Log::ClearCapture();
    }
    void TearDown() override {
        // Comes before the folder is removed, because the test has opened a store inside it.
        PlayerPrefs::UseMemory();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_P(WriteAheadLogTest, ACommitLostBehindABadFrameIsReported) {
    const LogCase& c = GetParam();
    const fs::path file = dir_ / "prefs.db", wal = dir_ / "prefs.db-wal";
    Store(file, {5, 6, 7}, c.restartFirst);
    if (HasFatalFailure()) return;
    // Three whole frames must be there, or the damage would land outside the log's frames.
    ASSERT_GE(fs::file_size(wal), uintmax_t(FrameAt(4)));
    if (c.restartFirst) {
        // More than nine frames shows that old ones still lie behind the three new ones.
        ASSERT_GT(fs::file_size(wal), uintmax_t(FrameAt(10))) << "no frames of the earlier round";
    }
    c.damage(wal);

    // Checked before the store is opened, since SQLite may checkpoint or restart a log once it is
    // in use.
    EXPECT_EQ(WriteAheadLog::Damage(wal).has_value(), c.reported);
    Log::ClearCapture();
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), c.coin);
    std::vector<std::string> errors;
    for (const Log::Line& line : Log::Captured())
        if (line.level == Log::Level::Error) errors.push_back(line.text);
    if (!c.reported) {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(errors.empty()) << errors.front();
        return;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(wal.string() + " is damaged ("), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Logs, WriteAheadLogTest, testing::ValuesIn(kLogCases),
                         [](const testing::TestParamInfo<LogCase>& i) { return std::string(i.param.name); });

TEST(WriteAheadLog, AnAbsentEmptyOrHeaderOnlyLogHoldsNothingToLose) {
    const fs::path dir = fs::temp_directory_path() / ("outbreak-wal-empty-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    EXPECT_FALSE(WriteAheadLog::Damage(dir / "absent-wal"));
    std::ofstream(dir / "empty-wal");
    EXPECT_FALSE(WriteAheadLog::Damage(dir / "empty-wal"));
    // As long as a log header but with no frame behind it: even an unreadable header then loses no
    // commit, unlike in the HeaderDamaged case.
    std::ofstream(dir / "header-wal") << std::string(32, 'x');
    EXPECT_FALSE(WriteAheadLog::Damage(dir / "header-wal"));
    EXPECT_FALSE(WriteAheadLog::Damage(dir));
    fs::remove_all(dir);
}

}  // namespace
