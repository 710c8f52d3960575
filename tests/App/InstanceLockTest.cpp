// One game per data folder: a second one refuses to start and says who holds the folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OutbreakProcess.h"
#include "Platform/Core/ScratchDir.h"
#include "Platform/Storage/InstanceLock.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override { dir_ = NewScratchDir("lock"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(InstanceLockTest, TheSecondClaimIsRefusedWithTheHolderUntilTheFirstEnds) {
    InstanceLock::Result first = InstanceLock::Acquire(dir_);
    ASSERT_TRUE(first.lock) << first.error;
    EXPECT_TRUE(first.error.empty());

    // The same process asks again while first is still in scope, so the holder reported is the
    // test's own process id.
    InstanceLock::Result second = InstanceLock::Acquire(dir_);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.holder, long(::getpid()));
    EXPECT_EQ(second.error, "the data folder " + dir_.string() +
                                " is in use by another running game (process " + std::to_string(::getpid()) +
                                ")");

    // Another process meets the same lock.
    pid_t child = ::fork();
    // The child answers through its exit status: 0 if it was refused, 1 if it got the lock. _exit
    // keeps it from running the destructors and test code inherited from the parent.
    if (child == 0) ::_exit(InstanceLock::Acquire(dir_).lock ? 1 : 0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal fails
    // here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second process got the folder";

    first.lock.reset();
    EXPECT_TRUE(InstanceLock::Acquire(dir_).lock) << "the lock outlived its holder";
}

TEST_F(InstanceLockTest, ALockFileLeftBehindKeepsNobodyOut) {
    // The file exists but nobody holds a lock on it, so neither its presence nor the number in it
    // may count.
    std::ofstream(dir_ / "outbreak.lock") << "999999\n";
    InstanceLock::Result r = InstanceLock::Acquire(dir_);
    EXPECT_TRUE(r.lock) << r.error;
    // The old content must be gone entirely: 4321 written over it without truncation would leave
    // "4321\n9\n".
    EXPECT_EQ(OutbreakProcess::Read(dir_ / "outbreak.lock"), std::to_string(::getpid()) + "\n");
}

TEST(TwoInstances, TheSecondRefusesAndTheFirstLosesNothing) {
    OutbreakProcess first("first"), second("second");
    // The run is far longer than the test needs; SIGTERM ends it below.
    ASSERT_TRUE(first.Start({"--headless", "--autoplay", "--scene", "game0", "--seed", "7", "--seconds",
                             "100000", "--dump-prefs"}));
    ASSERT_TRUE(
        first.WaitFor([&] { return StoredPrefs(first.data() / "prefs.sqlite3").contains("day"); }, 120s))
        << first.err();

    OutbreakProcess::Launch shared;
    // Only the data folder is shared. Each process keeps its own --log-file, stdout and stderr.
    shared.dataDir = first.data();
    ASSERT_TRUE(second.Start({"--headless", "--scene", "main", "--seconds", "30", "--dump-prefs"}, shared));
    std::optional<int> refused = second.Wait(60s);
    ASSERT_TRUE(refused.has_value()) << "the second game did not stop";
    EXPECT_EQ(*refused, 1);
    EXPECT_NE(
        second.err().find("is in use by another running game (process " + std::to_string(first.pid()) + ")"),
        std::string::npos)
        << second.err();
    // With --dump-prefs, a completed run would have printed its preferences here.
    EXPECT_TRUE(second.out().empty()) << "the second game ran";
    // Finding the first game's line shows that the right log was read, which gives the missing
    // second line its meaning.
    const std::string folderLog = OutbreakProcess::Read(first.data() / "logs" / "outbreak.log");
    EXPECT_NE(folderLog.find("Loaded scene game0"), std::string::npos);
    EXPECT_EQ(folderLog.find("Loaded scene main"), std::string::npos)
        << "the second game wrote into the folder's log";

    first.Signal(SIGTERM);
    std::optional<int> code = first.Wait(60s);
    ASSERT_TRUE(code.has_value());
    // Dying from the signal would give 128 + 15 = 143, so 0 means the program handled SIGTERM and
    // finished by itself.
    EXPECT_EQ(*code, 0) << first.err();
    nlohmann::json shown = nlohmann::json::parse(first.out(), nullptr, false);
    ASSERT_TRUE(shown.is_object()) << first.out();
    EXPECT_GE(shown.value("day", 0), 1);

    // An unreadable store would come back as an empty object, which can't equal shown with its day
    // of at least 1.
    EXPECT_EQ(StoredPrefs(first.data() / "prefs.sqlite3"), shown);
}

}  // namespace
