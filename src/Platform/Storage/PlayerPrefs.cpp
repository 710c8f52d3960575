#include "Platform/Storage/PlayerPrefs.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "Platform/Core/Log.h"
#include "Platform/Storage/WriteAheadLog.h"

namespace fs = std::filesystem;

namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Values = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

// One open store file with its kept statements (declared after db so they finalize first).
struct Connection {
    Db db;
    Stmt upsert;
    Stmt deleteAll;
};

struct Opened {
    std::optional<Connection> connection;
    Values values;
    bool loaded = false;  // values holds everything the file holds
    std::string reason;   // why it failed
    int code = SQLITE_OK;
};

// Another process holding the file's lock is waited for this long, no more: the game thread must
// not stall on it. The write is kept in memory and retried at the next change.
constexpr int kBusyMilliseconds = 5;

std::string ErrorText(sqlite3* db, int code) {
    if (code == SQLITE_READONLY_DBMOVED) return "the file was moved or deleted";
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

Opened Fail(sqlite3* db, int code, std::string_view what = {}) {
    Opened o;
    o.code = code;
    o.reason = what.empty() ? ErrorText(db, code) : std::string(what);
    return o;
}

Stmt Prepare(sqlite3* db, const char* sql, int& code) {
    sqlite3_stmt* raw = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    return Stmt(raw);
}

// Runs a statement to completion and returns the first column of its first row.
int QueryText(sqlite3* db, const char* sql, std::string& firstRow) {
    int code = SQLITE_OK;
    Stmt stmt = Prepare(db, sql, code);
    if (code != SQLITE_OK) return code;
    firstRow.clear();
    bool first = true;
    while ((code = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (!first) continue;
        first = false;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        if (text) firstRow = text;
    }
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

const char* TypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "null";
    }
}

// Reads every row; a row the game could not have written makes the whole file unreadable.
bool Load(sqlite3* db, Opened& o) {
    auto fail = [&](int code, std::string_view why = {}) {
        o = Fail(db, code, why);
        return false;
    };
    int code = SQLITE_OK;
    Stmt stmt = Prepare(db, "SELECT key, value FROM prefs", code);
    if (code != SQLITE_OK) return fail(code);
    sqlite3_stmt* s = stmt.get();
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        if (int type = sqlite3_column_type(s, 0); type != SQLITE_TEXT)
            return fail(SQLITE_CORRUPT, fmt::format("a key is stored as {}", TypeName(type)));
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        if (int type = sqlite3_column_type(s, 1); type != SQLITE_INTEGER)
            return fail(SQLITE_CORRUPT, fmt::format("the value of key '{}' is {}", key, TypeName(type)));
        sqlite3_int64 value = sqlite3_column_int64(s, 1);
        if (value < INT_MIN || value > INT_MAX)
            return fail(SQLITE_CORRUPT,
                        fmt::format("the value of key '{}' ({}) is outside the 32-bit range", key, value));
        o.values.emplace(std::move(key), static_cast<int>(value));
    }
    return code == SQLITE_DONE || fail(code);
}

int PrepareKept(sqlite3* db, Connection& c) {
    int code = SQLITE_OK;
    c.upsert = Prepare(db,
                       "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       code);
    if (code == SQLITE_OK) c.deleteAll = Prepare(db, "DELETE FROM prefs", code);
    return code;
}

// Opens the file, checks it and, when asked, loads its values. Nothing is written before the
// file has passed, so a file that fails is moved aside exactly as it was found.
Opened OpenStore(const fs::path& file, bool load) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Db db(raw);
    if (code != SQLITE_OK) return Fail(raw, code);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyMilliseconds);
    // Closing a failed connection must not checkpoint into the file or delete its WAL.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string row;
    if ((code = QueryText(raw, "PRAGMA quick_check", row)) != SQLITE_OK) return Fail(raw, code);
    if (row != "ok") return Fail(raw, SQLITE_CORRUPT, "quick_check: " + row);
    code = QueryText(raw, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", row);
    if (code != SQLITE_OK) return Fail(raw, code);
    const bool hasTable = row != "0";

    Opened o;
    Connection c;
    if (hasTable) {
        if (load && !Load(raw, o)) return o;
        // A table of another shape fails here (no key to upsert on): nothing the game could have written.
        if ((code = PrepareKept(raw, c)) == SQLITE_ERROR)
            return Fail(raw, SQLITE_CORRUPT,
                        std::string("the prefs table has another shape: ") + sqlite3_errmsg(raw));
        if (code != SQLITE_OK) return Fail(raw, code);
    }
    o.loaded = load;
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

    // The file has passed; a failure from here on means it cannot be written, and the values
    // read so far stay with the caller.
    auto unwritable = [&](int failed, std::string_view why = {}) {
        Values values = std::move(o.values);
        const bool loaded = o.loaded;
        o = Fail(raw, failed, why);
        o.values = std::move(values);
        o.loaded = loaded;
        return std::move(o);
    };
    if (sqlite3_db_readonly(raw, "main") == 1) return unwritable(SQLITE_READONLY, "the file is read-only");
    if ((code = QueryText(raw, "PRAGMA journal_mode=WAL", row)) != SQLITE_OK) return unwritable(code);
    if (row != "wal")
        Log::Warning(fmt::format("preferences file {} cannot use WAL mode; using {}", file.string(), row));
    // NORMAL: a WAL commit is in the OS once step returns and outlives a kill; FULL adds an fsync per write.
    if ((code = Exec(raw, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return unwritable(code);
    if (!hasTable) {
        code = Exec(raw,
                    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                    "WITHOUT ROWID");
        if (code != SQLITE_OK) return unwritable(code);
        if ((code = PrepareKept(raw, c)) != SQLITE_OK) return unwritable(code);
    }
    c.db = std::move(db);
    o.connection = std::move(c);
    return o;
}

// Only what SQLite (or the check of the rows) calls damaged is moved aside. A file that cannot be
// opened, read or written (permissions, a folder in the place of a side file, a lock held elsewhere)
// holds the player's progress intact and stays where it is.
bool IsDamaged(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite replays a write-ahead log only up to its first bad frame and says nothing of the rest. Read
// before the file is opened (a write would overwrite the frames), reported once the file has loaded.
struct LogCheck {
    fs::path wal;
    std::optional<std::string> damage;

    explicit LogCheck(const fs::path& file)
        : wal(file.native() + "-wal"), damage(WriteAheadLog::Damage(wal)) {}

    void Report(const fs::path& file, const Opened& o) const {
        if (!damage || !o.loaded) return;
        Log::Error(
            fmt::format("preferences file {}: the write-ahead log {} is damaged ({}); the values saved "
                        "before the damage are read",
                        file.string(), wal.string(), *damage));
    }
};

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames the file and its side files; a side file left behind would be replayed into the
// fresh store, so one that cannot be moved is deleted.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    const std::string base = file.native() + ".corrupt-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    for (std::string_view suffix : kSideFiles) {
        fs::path side = WithSuffix(file, suffix);
        if (!fs::exists(fs::symlink_status(side, ec))) continue;
        fs::rename(side, WithSuffix(aside, suffix), ec);
        if (ec) fs::remove(side, ec);
        if (ec) {
            why = fmt::format("{}: {}", side.string(), ec.message());
            return std::nullopt;
        }
    }
    return aside;
}

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

struct State {
    fs::path file;    // the file being written; empty: memory only, or the target cannot be used now
    fs::path target;  // the file asked for; kept while it cannot be used, for the retries
    std::optional<FileId> fileId;
    std::optional<Connection> connection;
    Values values;
    bool loaded = false;   // the mirror holds what the target holds (or replaces it: after DeleteAll)
    bool failing = false;  // changes are not reaching the target

    void Release() {
        connection.reset();
        file.clear();
        target.clear();
        fileId.reset();
        loaded = false;
        failing = false;
    }

    void Attach(Connection c) {
        file = target;
        connection = std::move(c);
        fileId = IdOf(file);
        loaded = true;
        failing = false;
    }

    // Keeps the target for retries; the values are whatever could be read.
    void Detach() {
        connection.reset();
        file.clear();
        fileId.reset();
        failing = true;
    }

    // In WAL mode SQLite goes on writing into a deleted or renamed file without a word, and
    // everything written then is lost; a stat per write catches it.
    int Write(std::string_view key, int value) {
        if (!connection || IdOf(file) != fileId) return SQLITE_READONLY_DBMOVED;
        return Upsert(*connection, key, value);
    }

    int WriteDeleteAll() {
        if (!connection || IdOf(file) != fileId) return SQLITE_READONLY_DBMOVED;
        return StepReset(connection->deleteAll.get());
    }

    // Writes the whole mirror into a fresh connection in one transaction: the mirror is the truth.
    bool WriteAll(Opened& o, std::string& why) {
        sqlite3* db = o.connection->db.get();
        int code = Exec(db, "BEGIN IMMEDIATE");
        if (code == SQLITE_OK) code = StepReset(o.connection->deleteAll.get());
        for (auto it = values.begin(); code == SQLITE_OK && it != values.end(); ++it)
            code = Upsert(*o.connection, it->first, it->second);
        if (code == SQLITE_OK) code = Exec(db, "COMMIT");
        if (code != SQLITE_OK) {
            why = ErrorText(db, code);
            Exec(db, "ROLLBACK");
            return false;
        }
        Attach(std::move(*o.connection));
        return true;
    }

    // Reopens the target and rewrites it from the mirror.
    bool Resync(std::string& why) {
        connection.reset();
        Opened o = OpenStore(target, false);
        if (!o.connection) {
            why = o.reason;
            return false;
        }
        return WriteAll(o, why);
    }

    // The target could not be read when it was opened: its values are the player's progress and win
    // over what this run kept in memory; keys only this run has are added to them.
    bool Adopt(size_t& read) {
        LogCheck check(target);
        Opened o = OpenStore(target, true);
        if (!o.connection) return false;
        check.Report(target, o);
        read = o.values.size();
        for (auto& [key, value] : values) o.values.try_emplace(key, value);
        Values kept = std::move(values);
        values = std::move(o.values);
        std::string why;
        if (WriteAll(o, why)) return true;
        values = std::move(kept);
        return false;
    }

    static int StepReset(sqlite3_stmt* stmt) {
        int code = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return code == SQLITE_DONE ? SQLITE_OK : code;
    }

    static int Upsert(Connection& c, std::string_view key, int value) {
        sqlite3_stmt* stmt = c.upsert.get();
        // A null pointer would bind SQL NULL, and an empty view may carry one.
        sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 2, value);
        return StepReset(stmt);
    }

    void AfterWrite(int code) {
        if (code == SQLITE_OK) return;
        std::string reason = ErrorText(connection ? connection->db.get() : nullptr, code);
        std::string why;
        if (Resync(why)) {
            Log::Warning(fmt::format(
                "preferences file {} could not be written ({}); reopened it and saved every value again",
                target.string(), reason));
            return;
        }
        Detach();
        Log::Error(
            fmt::format("preferences file {} could not be written ({}); keeping values in memory and "
                        "retrying on the next change",
                        target.string(), reason));
    }

    // While writes fail, each change retries; one error line per failure, one line when it heals.
    void Retry() {
        std::string why;
        size_t read = 0;
        if (loaded ? !Resync(why) : !Adopt(read)) return Detach();
        if (read > 0)
            Log::Info(
                fmt::format("preferences file {} can be used again; its {} saved values are back and every "
                            "value is saved",
                            target.string(), read));
        else
            Log::Info(
                fmt::format("preferences file {} is writable again; every value saved", target.string()));
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key) { return GetInt(key, 0); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    const Values& values = state().values;
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

bool PlayerPrefs::HasKey(std::string_view key) { return state().values.contains(key); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    State& s = state();
    if (auto it = s.values.find(key); it != s.values.end())
        it->second = value;
    else
        s.values.emplace(std::string(key), value);
    if (s.target.empty()) return;
    if (s.failing) return s.Retry();
    s.AfterWrite(s.Write(key, value));
}

void PlayerPrefs::DeleteAll() {
    State& s = state();
    s.values.clear();
    if (s.target.empty()) return;
    // Wiping is a decision about the whole store: the mirror now replaces whatever the file holds.
    s.loaded = true;
    if (s.failing) return s.Retry();
    s.AfterWrite(s.WriteDeleteAll());
}

bool PlayerPrefs::Open(const fs::path& file) {
    State& s = state();
    s.Release();
    s.values.clear();
    s.target = file;

    LogCheck check(file);
    Opened o = OpenStore(file, true);
    check.Report(file, o);
    if (!o.connection && !IsDamaged(o.code)) {
        s.values = std::move(o.values);
        s.loaded = o.loaded;
        s.Detach();
        Log::Error(
            fmt::format("preferences file {} cannot be used ({}); it is left as it is, progress is not "
                        "being saved, and every change tries again",
                        file.string(), o.reason));
        return false;
    }
    std::error_code ec;
    if (!o.connection && fs::exists(fs::symlink_status(file, ec))) {
        std::string why;
        std::optional<fs::path> aside = MoveAside(file, why);
        if (!aside) {
            s.target.clear();
            s.failing = true;
            Log::Error(
                fmt::format("preferences file {} is unreadable ({}) and cannot be moved aside ({}); progress "
                            "will not be saved this run",
                            file.string(), o.reason, why));
            return false;
        }
        Log::Error(
            fmt::format("preferences file {} is unreadable ({}); moved aside to {}, starting from defaults",
                        file.string(), o.reason, aside->string()));
        o = OpenStore(file, true);
    }
    if (!o.connection) {
        s.loaded = true;  // nothing of the old file is left to read back
        s.Detach();
        Log::Error(
            fmt::format("cannot create preferences file {} ({}); progress will not be saved until it can be",
                        file.string(), o.reason));
        return false;
    }
    s.Attach(std::move(*o.connection));
    s.values = std::move(o.values);
    Log::Info(fmt::format("preferences: {} keys from {}", s.values.size(), file.string()));
    return true;
}

void PlayerPrefs::Close() { state().Release(); }

void PlayerPrefs::UseMemory() {
    State& s = state();
    s.Release();
    s.values.clear();
}

bool PlayerPrefs::Unsaved() { return state().failing; }

std::vector<std::pair<std::string, int>> PlayerPrefs::All() {
    const Values& values = state().values;
    std::vector<std::pair<std::string, int>> all(values.begin(), values.end());
    std::sort(all.begin(), all.end());
    return all;
}

const fs::path& PlayerPrefs::File() { return state().file; }
