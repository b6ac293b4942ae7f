/*
 * Keeps the study plan in one SQLite file: cards with their memory state, the review log, the
 * lessons drilled and which cards stand in each, and the settings. Open checks that the file is
 * SQLite, carries this program's application id and has a schema version it knows. It renames a
 * damaged or foreign file aside and starts anew, then switches to WAL and lets Migrate bring the
 * schema up step by step. Writes that touch several rows go through Begin, then Commit or
 * Rollback, so a failure leaves the file as it was. Statements used on every review are prepared
 * once into slots that the destructor releases; the rest are prepared per call.
 */
#include "study/studystore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "study/studyday.h"

namespace {

// The lesson type stored as `code`; a code that is none (a plan written by
// hand) is the type of the file's name.
LessonType StoredLessonType(std::int64_t code, const std::string& path) {
    // Codes outside 0 .. 0xFFFF are not passed on, so the cast to int cannot truncate; a code that
    // maps to no type falls back on the path as well.
    const std::optional<LessonType> type =
        code >= 0 && code <= 0xFFFF ? LessonTypeOfCode(static_cast<int>(code)) : std::nullopt;
    return type ? *type : GetLessonType(path);
}

// The schema in the steps it grew by; step i brings user_version i to i + 1.
// A step is never changed once released: a new need is a new step.
constexpr std::string_view kSchemaSteps[] = {
    // 0 -> 1: cards with their memory, the review log, the lessons drilled,
    // the settings.
    R"sql(
CREATE TABLE cards(
    id INTEGER PRIMARY KEY,
    characters TEXT NOT NULL,
    reading TEXT NOT NULL,
    state INTEGER NOT NULL DEFAULT 0,
    stability REAL,
    difficulty REAL,
    due INTEGER,
    interval INTEGER NOT NULL DEFAULT 0,
    last_review INTEGER,
    last_day INTEGER,
    reviews INTEGER NOT NULL DEFAULT 0,
    lapses INTEGER NOT NULL DEFAULT 0,
    UNIQUE(characters, reading));
CREATE INDEX cards_by_due ON cards(due);
CREATE TABLE reviews(
    id INTEGER PRIMARY KEY,
    time INTEGER NOT NULL,
    day INTEGER NOT NULL,
    card INTEGER NOT NULL REFERENCES cards(id),
    rating INTEGER NOT NULL,
    state INTEGER NOT NULL,
    elapsed_days INTEGER NOT NULL,
    interval INTEGER NOT NULL,
    black INTEGER NOT NULL,
    blue INTEGER NOT NULL,
    red INTEGER NOT NULL,
    missing INTEGER NOT NULL,
    mode TEXT NOT NULL,
    lesson TEXT NOT NULL,
    duration INTEGER NOT NULL);
CREATE INDEX reviews_by_day ON reviews(day);
CREATE INDEX reviews_by_card ON reviews(card);
CREATE TABLE lessons(
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL UNIQUE,
    type INTEGER NOT NULL,
    last_opened INTEGER NOT NULL);
CREATE TABLE settings(
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL);
)sql",
    // 1 -> 2: which cards stand in which lesson, and the file as it stood
    // when they were listed, for the day's study across lessons; the due
    // index holds what the recall of a due card is computed from, so that the
    // day's cards are found in the index alone; the day index likewise holds
    // what the statistics and the day's limits count.
    R"sql(
ALTER TABLE lessons ADD COLUMN file_size INTEGER NOT NULL DEFAULT -1;
ALTER TABLE lessons ADD COLUMN file_time INTEGER NOT NULL DEFAULT -1;
CREATE TABLE lesson_cards(
    lesson INTEGER NOT NULL REFERENCES lessons(id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    card INTEGER NOT NULL REFERENCES cards(id),
    PRIMARY KEY(lesson, position)) WITHOUT ROWID;
CREATE INDEX lesson_cards_by_card ON lesson_cards(card);
DROP INDEX cards_by_due;
CREATE INDEX cards_by_due ON cards(due, stability, last_day);
DROP INDEX reviews_by_day;
CREATE INDEX reviews_by_day ON reviews(day, rating, state, card);
)sql",
};
// Keeps the step list and kSchemaVersion together: a step added without raising the version, or
// the reverse, fails to compile, and Migrate runs steps version .. kSchemaVersion - 1 by index.
static_assert(std::size(kSchemaSteps) == CStudyStore::kSchemaVersion);

// The nine memory columns in the order ReadCardRecord reads and BindCardRecord binds them; the
// UPDATE statements in RecordReview and TakeBackReview name the same columns in the same order.
constexpr const char* kCardColumns =
    "state, stability, difficulty, due, interval, last_review, last_day, reviews, lapses";

// Reads the columns of kCardColumns starting at `first`.
CardRecord ReadCardRecord(const CSqliteStatement& s, int first) {
    CardRecord record;
    const std::int64_t state = s.Int(first);
    // A state outside the four known values reads as new rather than as an undefined enum value.
    record.state = state >= 0 && state <= 3 ? static_cast<CardState>(state) : CardState::kNew;
    // Memory and due day are taken only when all three columns are present; otherwise the record
    // keeps its defaults, as a card never reviewed does.
    if (!s.IsNull(first + 1) && !s.IsNull(first + 2) && !s.IsNull(first + 3)) {
        record.memory = MemoryState{s.Real(first + 1), s.Real(first + 2)};
        record.dueDay = static_cast<int>(s.Int(first + 3));
    }
    record.interval = static_cast<int>(s.Int(first + 4));
    record.lastReviewMs = s.Int(first + 5);
    record.lastReviewDay = static_cast<int>(s.Int(first + 6));
    record.reviews = static_cast<int>(s.Int(first + 7));
    record.lapses = static_cast<int>(s.Int(first + 8));
    return record;
}

// Binds a record to the parameters first .. first + 8 in kCardColumns order.
void BindCardRecord(CSqliteStatement& s, int first, const CardRecord& record) {
    s.Bind(first, static_cast<int>(record.state));
    // Stability, difficulty and due are written together or not at all, matching the all-three
    // test in ReadCardRecord and the `stability IS NOT NULL` tests that DueCards, CountsToday and
    // Statistics use to find due cards.
    if (record.memory) {
        s.Bind(first + 1, record.memory->stability);
        s.Bind(first + 2, record.memory->difficulty);
        s.Bind(first + 3, record.dueDay);
    } else {
        s.BindNull(first + 1).BindNull(first + 2).BindNull(first + 3);
    }
    s.Bind(first + 4, record.interval);
    // Without memory the last review time and day are stored NULL too, so a card put back to no
    // memory by TakeBackReview looks never reviewed.
    if (record.memory) {
        s.Bind(first + 5, record.lastReviewMs).Bind(first + 6, record.lastReviewDay);
    } else {
        s.BindNull(first + 5).BindNull(first + 6);
    }
    s.Bind(first + 7, record.reviews).Bind(first + 8, record.lapses);
}

// The first name "<path>.damaged-YYYYMMDD-HHMMSS[-N]" that is free, with no
// -wal or -shm beside it either; the time is the local time now.
std::string AsideName(const std::string& path, const Environment& environment) {
    const LocalTime now = environment.LocalNow();
    // Local time is cut to whole seconds; the whole days give the date and the remainder the hour,
    // minute and second of the stamp.
    const auto local = std::chrono::floor<std::chrono::seconds>(now.Local());
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date(day);
    const std::chrono::hh_mm_ss time(local - day);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u-%02d%02d%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    const std::string base = path + ".damaged-" + stamp;
    std::error_code ignored;
    // Tries the bare name first, then -1, -2 and so on; the loop ends only when a name is found
    // that neither a file nor its -wal uses.
    for (int n = 0;; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (!std::filesystem::exists(name, ignored) &&
            !std::filesystem::exists(name + "-wal", ignored)) {
            return name;
        }
    }
}

// Renames the database and its -wal and -shm files aside; the new name of
// the database.
Result<std::string> RenameAside(const std::string& path, const Environment& environment) {
    const std::string aside = AsideName(path, environment);
    // A database that cannot be moved is an error, since Open would otherwise go on with the
    // unreadable file.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        return Status::Error(ErrorKind::kUnwritable, "cannot rename " + path + " to " + aside +
                                                         ": " + std::strerror(errno));
    }
    // The -wal and -shm follow the database so SQLite does not pair them with the new file at the
    // old path; a failed rename here is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (::access(from.c_str(), F_OK) == 0) {
            std::rename(from.c_str(), (aside + suffix).c_str());
        }
    }
    return aside;
}

// Whether the file is missing, empty, or begins as every SQLite database
// does. Anything else is renamed aside before SQLite opens it: SQLite would
// otherwise take a -wal beside it for its own and remove it.
bool MayBeDatabase(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that cannot be opened counts as missing: SQLite then creates it, or its own open
    // fails and Open reports that.
    if (file == nullptr) {
        return true;
    }
    char header[16] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // A file of 1 to 15 bytes is not a database. The 16 bytes compared include the literal's
    // terminating NUL, as the SQLite header has.
    return got == 0 || (got == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0);
}

// What Open needs to tell a new empty file, a file of this program and another program's database
// apart.
struct FileIdentity {
    std::int32_t applicationId = 0;
    int userVersion = 0;
    int objects = 0;  // tables, indexes, ... in the schema
};

// Counts schema objects first: a file that is damaged or not a database fails there, and Open
// treats a kMalformed failure as damage.
Result<FileIdentity> ReadIdentity(CSqliteDatabase& db) {
    FileIdentity identity;
    // Runs a one-value query; a query that yields no row gives 0.
    const auto one = [&db](std::string_view sql) -> Result<std::int64_t> {
        Result<CSqliteStatement> s = CSqliteStatement::Prepare(db, sql);
        if (!s) {
            return s.GetStatus();
        }
        Result<bool> row = s->Step();
        if (!row) {
            return row.GetStatus();
        }
        return *row ? s->Int(0) : 0;
    };
    Result<std::int64_t> objects = one("SELECT count(*) FROM sqlite_schema");
    if (!objects) {
        return objects.GetStatus();
    }
    Result<std::int64_t> application = one("PRAGMA application_id");
    Result<std::int64_t> version = one("PRAGMA user_version");
    if (!application || !version) {
        return (!application ? application : version).GetStatus();
    }
    identity.objects = static_cast<int>(*objects);
    identity.applicationId = static_cast<std::int32_t>(*application);
    identity.userVersion = static_cast<int>(*version);
    return identity;
}

// Seventeen significant digits are enough for strtod in LoadSettings to read back the very same
// double.
std::string FormatDouble(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

}  // namespace

const char* CardStateName(CardState state) {
    switch (state) {
        case CardState::kNew:
            return "New";
        case CardState::kLearning:
            return "Learning";
        case CardState::kReview:
            return "Review";
        case CardState::kRelearning:
            return "Relearning";
    }
    // Reached only for a value outside the enum's four cases.
    return "New";
}

// XDG_DATA_HOME counts only when it is an absolute path; otherwise HOME/.local/share is used. With
// no HOME the empty string is returned, which Open reports as kNotFound.
std::string StudyStorePath() {
    std::string base;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            return "";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/taldoru-cht/study.sqlite";
}

// Takes over the connection; the statement slots start empty and are prepared on first use by
// Cached.
CStudyStore::CStudyStore(CSqliteDatabase database) : database_(std::move(database)) {}

// Any new statement slot that Cached fills belongs in this list as well.
CStudyStore::~CStudyStore() {
    // Statements go before the connection.
    findCard_.reset();
    insertCard_.reset();
    cardId_.reset();
    updateCard_.reset();
    insertReview_.reset();
}

// Opens or creates the plan at `path` with at most two connections: if the first file proves
// foreign or damaged it is renamed aside and a fresh file is made on the second pass; if that one
// also fails the checks, Open gives up with kMalformed. The returned notice says a file was moved
// aside and is empty otherwise.
Result<CStudyStore::Opened> CStudyStore::Open(const std::string& path,
                                              const Environment& environment, int busyTimeoutMs) {
    if (path.empty()) {
        return Status::Error(ErrorKind::kNotFound, "no folder for the study plan (HOME is unset)");
    }
    std::error_code error;
    // A failure to make the folder is ignored here; it shows when SQLite cannot open the file.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);

    std::string notice;
    // Closes the connection, if any, before renaming so SQLite holds no handle on the files being
    // moved; sets `notice` only when the rename succeeds.
    const auto renameAside = [&](CSqliteDatabase* db) -> Status {
        if (db != nullptr) {
            db->Close();
        }
        Result<std::string> moved = RenameAside(path, environment);
        if (!moved) {
            return moved.GetStatus();
        }
        notice = "The study plan " + path +
                 " could not be read: it is damaged or was not written by Taldoru. It was "
                 "renamed to " +
                 *moved + " and a new study plan was started.";
        return {};
    };
    // A file that fails the header test is moved aside before the loop, so the first pass already
    // opens a fresh file.
    if (!MayBeDatabase(path)) {
        if (Status moved = renameAside(nullptr); !moved.Ok()) {
            return moved;
        }
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        Result<CSqliteDatabase> opened = CSqliteDatabase::Open(path);
        if (!opened) {
            return opened.GetStatus();
        }
        CSqliteDatabase db = std::move(*opened);
        // Waits up to busyTimeoutMs for another process's lock rather than failing at once.
        db.SetBusyTimeout(busyTimeoutMs);

        Result<FileIdentity> identity = ReadIdentity(db);
        // The identity sorts the file: unreadable schema (damaged), a foreign application id on a
        // file that is not new and empty (not ours), or a schema version above kSchemaVersion
        // (left alone). Id 0 with no objects and version 0 is a new empty file and falls through
        // to Migrate.
        bool aside = false;
        if (!identity) {
            // Only kMalformed means damage; other errors, such as a lock held too long, are
            // returned without touching the file.
            if (identity.Kind() != ErrorKind::kMalformed) {
                return identity.GetStatus();
            }
            aside = true;
        } else if (identity->applicationId != kApplicationId &&
                   (identity->applicationId != 0 || identity->objects > 0 ||
                    identity->userVersion != 0)) {
            aside = true;  // a database, but not ours
        } else if (identity->userVersion > kSchemaVersion) {
            // A newer schema is neither migrated nor moved, so the file stays readable by the
            // program that wrote it.
            return Status::Error(ErrorKind::kUnsupported,
                                 path + " was written by a newer Taldoru (schema " +
                                     std::to_string(identity->userVersion) +
                                     "); it is left as it is");
        }
        // Only a file already marked as ours is checked; a new empty file has no pages to check.
        if (!aside && identity->applicationId == kApplicationId) {
            // Damage inside the pages shows here, not when the file opens.
            Result<CSqliteStatement> check = CSqliteStatement::Prepare(db, "PRAGMA quick_check(1)");
            if (!check) {
                if (check.Kind() != ErrorKind::kMalformed) {
                    return check.GetStatus();
                }
                aside = true;
            } else {
                Result<bool> row = check->Step();
                if (!row) {
                    if (row.Kind() != ErrorKind::kMalformed) {
                        return row.GetStatus();
                    }
                    aside = true;
                } else if (*row && check->Text(0) != "ok") {
                    aside = true;
                }
            }
        }
        if (aside) {
            // On the second pass the file was just made new, so failing again stops here and no
            // further file is moved.
            if (attempt > 0) {
                return Status::Error(ErrorKind::kMalformed, "cannot make a new " + path);
            }
            if (Status moved = renameAside(&db); !moved.Ok()) {
                return moved;
            }
            continue;
        }

        // With WAL, synchronous=NORMAL skips a sync at each commit while the file stays consistent
        // after a crash; foreign_keys holds per connection, so it is set on every open, and it
        // makes the ON DELETE CASCADE of lesson_cards apply.
        Status wal = db.Execute(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
            "PRAGMA foreign_keys=ON;");
        if (!wal.Ok()) {
            return wal;
        }
        // The store is built before Migrate, which uses its Rollback and Commit.
        std::unique_ptr<CStudyStore> store(new CStudyStore(std::move(db)));
        // A new file reports user_version 0, so every step runs.
        Status migrated = store->Migrate(identity->userVersion);
        if (!migrated.Ok()) {
            return migrated;
        }
        return Opened{std::move(store), notice};
    }
    // Not reached: the second pass returns in every case.
    return Status::Error(ErrorKind::kInternal, "cannot open " + path);
}

// Brings the schema from `version` to kSchemaVersion by running each later step in order, then
// marks the file with the application id and the new version, all in one IMMEDIATE transaction; a
// file already at the version is left untouched.
Status CStudyStore::Migrate(int version) {
    if (version >= kSchemaVersion) {
        return {};
    }
    // One write transaction for all steps: a kill leaves the old version.
    Status begun = database_.Execute("BEGIN IMMEDIATE");
    if (!begun.Ok()) {
        return begun;
    }
    // Another process may have migrated meanwhile.
    Result<CSqliteStatement> current = CSqliteStatement::Prepare(database_, "PRAGMA user_version");
    // If the re-read fails the version Open read is kept; a step that then fails rolls everything
    // back.
    if (current) {
        Result<bool> row = current->Step();
        if (row && *row) {
            // Example: Open read 0, but another process has since brought the file to 2; the loop
            // then runs no steps and only the marks are written again.
            version = static_cast<int>(current->Int(0));
        }
    }
    current = CSqliteStatement();
    for (int step = version; step < kSchemaVersion; ++step) {
        // Each step is a script of several statements, run whole through Execute.
        Status done = database_.Execute(kSchemaSteps[step]);
        if (!done.Ok()) {
            Rollback();
            return done;
        }
    }
    // Set in the same transaction, so the version never claims steps that did not commit.
    Status marked = database_.Execute("PRAGMA application_id = " + std::to_string(kApplicationId) +
                                      "; PRAGMA user_version = " + std::to_string(kSchemaVersion));
    if (!marked.Ok()) {
        Rollback();
        return marked;
    }
    return Commit();
}

Status CStudyStore::Begin() {
    // IMMEDIATE takes the write lock at once, so a busy file fails here, after the busy timeout,
    // rather than part way through the writes.
    return database_.Execute("BEGIN IMMEDIATE");
}

Status CStudyStore::Commit() {
    // A failed COMMIT can leave the transaction open, so it is rolled back here; the caller still
    // gets the commit error.
    Status committed = database_.Execute("COMMIT");
    if (!committed.Ok()) {
        Rollback();
    }
    return committed;
}

void CStudyStore::Rollback() {
    // ROLLBACK only when a transaction is open: SQLite rolls back by itself on some errors, and
    // ROLLBACK outside a transaction would fail.
    if (!sqlite3_get_autocommit(database_.Handle())) {
        database_.Execute("ROLLBACK");
    }
}

// Prepares `sql` into `slot` on first use and keeps it for the store's life; `sql` is ignored once
// the slot is filled. Each call resets the statement so it runs from the start again.
Result<CSqliteStatement*> CStudyStore::Cached(std::unique_ptr<CSqliteStatement>& slot,
                                              std::string_view sql) {
    if (!slot) {
        Result<CSqliteStatement> prepared = CSqliteStatement::Prepare(database_, sql);
        if (!prepared) {
            return prepared.GetStatus();
        }
        slot = std::make_unique<CSqliteStatement>(std::move(*prepared));
    }
    slot->Reset();
    return slot.get();
}

// Looks a card up by characters and reading; no row gives an empty optional, a card never seen.
Result<std::optional<CardRecord>> CStudyStore::FindCard(const CardKey& key) {
    Result<CSqliteStatement*> s =
        Cached(findCard_, std::string("SELECT ") + kCardColumns +
                              " FROM cards WHERE characters = ?1 AND reading = ?2");
    if (!s) {
        return s.GetStatus();
    }
    (*s)->Bind(1, key.characters).Bind(2, key.reading);
    Result<bool> row = (*s)->Step();
    if (!row) {
        return row.GetStatus();
    }
    std::optional<CardRecord> record;
    if (*row) {
        record = ReadCardRecord(**s, 0);
    }
    (*s)->Reset();
    return record;
}

// Gives the card's id, making a row with default columns if the pair is new; for a known pair
// INSERT OR IGNORE meets UNIQUE(characters, reading) and changes no row.
Result<std::int64_t> CStudyStore::CardId(const CardKey& key) {
    Result<CSqliteStatement*> insert =
        Cached(insertCard_, "INSERT OR IGNORE INTO cards(characters, reading) VALUES(?1, ?2)");
    if (!insert) {
        return insert.GetStatus();
    }
    (*insert)->Bind(1, key.characters).Bind(2, key.reading);
    Status inserted = (*insert)->Run();
    if (!inserted.Ok()) {
        return inserted;
    }
    // sqlite3_changes counts the rows of the last statement on this connection: 1 means the insert
    // made the row and the last rowid is its id; 0 means the card existed and is looked up.
    if (sqlite3_changes(database_.Handle()) > 0) {
        return static_cast<std::int64_t>(sqlite3_last_insert_rowid(database_.Handle()));
    }
    Result<CSqliteStatement*> find =
        Cached(cardId_, "SELECT id FROM cards WHERE characters = ?1 AND reading = ?2");
    if (!find) {
        return find.GetStatus();
    }
    (*find)->Bind(1, key.characters).Bind(2, key.reading);
    Result<bool> row = (*find)->Step();
    if (!row) {
        return row.GetStatus();
    }
    if (!*row) {
        // The ignored insert met this row a moment ago, so its absence is reported as internal.
        return Status::Error(ErrorKind::kInternal, "a card vanished from " + Path());
    }
    const std::int64_t id = (*find)->Int(0);
    (*find)->Reset();
    return id;
}

// Writes one review in a single transaction: the card's row, made if new, is set to `after`, and
// the review is appended to the log. The review's id is returned so TakeBackReview can undo it.
Result<std::int64_t> CStudyStore::RecordReview(const CardKey& key, const CardRecord& after,
                                               const ReviewLogEntry& review) {
    Status begun = Begin();
    if (!begun.Ok()) {
        return begun;
    }
    const auto fail = [this](Status status) {
        Rollback();
        return status;
    };
    Result<std::int64_t> id = CardId(key);
    if (!id) {
        return fail(id.GetStatus());
    }
    Result<CSqliteStatement*> update = Cached(
        updateCard_,
        "UPDATE cards SET state = ?2, stability = ?3, difficulty = ?4, due = ?5, interval = ?6, "
        "last_review = ?7, last_day = ?8, reviews = ?9, lapses = ?10 WHERE id = ?1");
    if (!update) {
        return fail(update.GetStatus());
    }
    (*update)->Bind(1, *id);
    BindCardRecord(**update, 2, after);
    Status updated = (*update)->Run();
    if (!updated.Ok()) {
        return fail(updated);
    }
    Result<CSqliteStatement*> insert =
        Cached(insertReview_,
               "INSERT INTO reviews(time, day, card, rating, state, elapsed_days, interval, black, "
               "blue, red, missing, mode, lesson, duration) "
               "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    if (!insert) {
        return fail(insert.GetStatus());
    }
    CSqliteStatement& s = **insert;
    // The state logged is the one before this review; LimitsLeft counts a logged 0 as a new card
    // and any other state as a review.
    s.Bind(1, review.timeMs)
        .Bind(2, review.day)
        .Bind(3, *id)
        .Bind(4, RatingNumber(review.rating))
        .Bind(5, static_cast<int>(review.stateBefore))
        .Bind(6, review.elapsedDays)
        .Bind(7, review.interval)
        .Bind(8, review.strokes.black)
        .Bind(9, review.strokes.blue)
        .Bind(10, review.strokes.red)
        .Bind(11, review.strokes.missing)
        .Bind(12, review.mode)
        .Bind(13, review.lesson)
        .Bind(14, review.durationMs);
    Status logged = s.Run();
    if (!logged.Ok()) {
        return fail(logged);
    }
    // Read before Commit, while the log insert is still the last insert on the connection.
    const std::int64_t reviewId = sqlite3_last_insert_rowid(database_.Handle());
    Status committed = Commit();
    if (!committed.Ok()) {
        // Commit has already rolled back on failure.
        return committed;
    }
    return reviewId;
}

// Undoes a review in one transaction: deletes its log row and puts the card back to `before`. With
// no `before` the card gets a default record and reads as never reviewed; the card row itself
// stays.
Status CStudyStore::TakeBackReview(std::int64_t reviewId, const CardKey& key,
                                   const std::optional<CardRecord>& before) {
    Status begun = Begin();
    if (!begun.Ok()) {
        return begun;
    }
    Result<CSqliteStatement> remove =
        CSqliteStatement::Prepare(database_, "DELETE FROM reviews WHERE id = ?1");
    if (!remove) {
        Rollback();
        return remove.GetStatus();
    }
    remove->Bind(1, reviewId);
    Status removed = remove->Run();
    Result<CSqliteStatement> update = CSqliteStatement::Prepare(
        database_,
        "UPDATE cards SET state = ?3, stability = ?4, difficulty = ?5, due = ?6, interval = ?7, "
        "last_review = ?8, last_day = ?9, reviews = ?10, lapses = ?11 "
        "WHERE characters = ?1 AND reading = ?2");
    // A failed delete is reported ahead of a failed prepare, and the update is not run.
    if (!removed.Ok() || !update) {
        Rollback();
        return !removed.Ok() ? removed : update.GetStatus();
    }
    update->Bind(1, key.characters).Bind(2, key.reading);
    // Parameters 1 and 2 name the card; the record takes 3 .. 11.
    BindCardRecord(*update, 3, before.value_or(CardRecord{}));
    Status updated = update->Run();
    if (!updated.Ok()) {
        Rollback();
        return updated;
    }
    return Commit();
}

// Whether lesson_cards already holds this file's cards: the row for its path must match the file's
// size, modification time and type.
Result<bool> CStudyStore::LessonIsListed(const LessonFile& file) {
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_, "SELECT file_size, file_time, type FROM lessons WHERE path = ?1");
    if (!s) {
        return s.GetStatus();
    }
    s->Bind(1, file.path);
    Result<bool> row = s->Step();
    if (!row) {
        return row.GetStatus();
    }
    // A file of unknown size, -1 like the column's default, is never listed, so its cards are
    // always listed again.
    return *row && s->Int(0) == file.size && s->Int(1) == file.modifiedNs &&
           s->Int(2) == LessonTypeCode(file.type) && file.size >= 0;
}

// Records the lesson and its cards in one transaction: the lessons row is made or updated by path,
// and its lesson_cards rows are replaced by `keys` in order, each key made a card through CardId.
// Afterwards LessonIsListed holds for the same file.
Status CStudyStore::ListLesson(const LessonFile& file, const std::vector<CardKey>& keys,
                               std::int64_t nowMs) {
    Status begun = Begin();
    if (!begun.Ok()) {
        return begun;
    }
    const auto fail = [this](Status status) {
        Rollback();
        return status;
    };
    // RETURNING gives the row's id both when it is inserted and when the conflict updates it,
    // which the last insert rowid would not on update.
    Result<CSqliteStatement> upsert = CSqliteStatement::Prepare(
        database_,
        "INSERT INTO lessons(path, type, last_opened, file_size, file_time) "
        "VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(path) DO UPDATE SET type = excluded.type, "
        "last_opened = excluded.last_opened, file_size = excluded.file_size, "
        "file_time = excluded.file_time RETURNING id");
    if (!upsert) {
        return fail(upsert.GetStatus());
    }
    upsert->Bind(1, file.path)
        .Bind(2, LessonTypeCode(file.type))
        .Bind(3, nowMs)
        .Bind(4, file.size)
        .Bind(5, file.modifiedNs);
    Result<bool> row = upsert->Step();
    if (!row || !*row) {
        return fail(!row ? row.GetStatus()
                         : Status::Error(ErrorKind::kInternal, "no lesson row in " + Path()));
    }
    const std::int64_t lessonId = upsert->Int(0);
    upsert->Reset();
    // The upsert is released so no step of it stays pending during the writes below.
    upsert = CSqliteStatement();

    // Old positions go first: otherwise a shorter file would leave its tail listed, and reused
    // positions would clash with the key (lesson, position).
    Result<CSqliteStatement> clear =
        CSqliteStatement::Prepare(database_, "DELETE FROM lesson_cards WHERE lesson = ?1");
    if (!clear) {
        return fail(clear.GetStatus());
    }
    clear->Bind(1, lessonId);
    if (Status cleared = clear->Run(); !cleared.Ok()) {
        return fail(cleared);
    }
    Result<CSqliteStatement> add = CSqliteStatement::Prepare(
        database_, "INSERT INTO lesson_cards(lesson, position, card) VALUES(?1, ?2, ?3)");
    if (!add) {
        return fail(add.GetStatus());
    }
    // Position is the key's index, so keys a, b, a give positions 0, 1, 2 with card a at two of
    // them.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        Result<std::int64_t> id = CardId(keys[i]);
        if (!id) {
            return fail(id.GetStatus());
        }
        add->Reset();
        add->Bind(1, lessonId).Bind(2, static_cast<std::int64_t>(i)).Bind(3, *id);
        if (Status added = add->Run(); !added.Ok()) {
            return fail(added);
        }
    }
    return Commit();
}

// Marks the lesson opened at nowMs; a path with no row changes nothing and is no error.
Status CStudyStore::TouchLesson(const std::string& path, std::int64_t nowMs) {
    Result<CSqliteStatement> s =
        CSqliteStatement::Prepare(database_, "UPDATE lessons SET last_opened = ?2 WHERE path = ?1");
    if (!s) {
        return s.GetStatus();
    }
    s->Bind(1, path).Bind(2, nowMs);
    return s->Run();
}

// Most recently opened first, the higher id first on a tie; DueCards uses the same order to choose
// a card's lesson.
Result<std::vector<std::string>> CStudyStore::LessonPaths() {
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_, "SELECT path FROM lessons ORDER BY last_opened DESC, id DESC");
    if (!s) {
        return s.GetStatus();
    }
    std::vector<std::string> paths;
    for (;;) {
        Result<bool> row = s->Step();
        if (!row) {
            return row.GetStatus();
        }
        if (!*row) {
            return paths;
        }
        paths.push_back(s->Text(0));
    }
}

// What is left of today's limits, counted from the log: a card reviewed several times today counts
// once, against new cards if its logged state was 0 and against reviews otherwise. Example:
// reviewsPerDay 200 with 3 distinct review cards today leaves 197; a negative remainder is held at
// 0.
Result<DailyLimits> CStudyStore::LimitsLeft(int today, const StudySettings& settings) {
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_,
        "SELECT count(DISTINCT CASE WHEN state = 0 THEN card END), "
        "count(DISTINCT CASE WHEN state <> 0 THEN card END) FROM reviews WHERE day = ?1");
    if (!s) {
        return s.GetStatus();
    }
    s->Bind(1, today);
    Result<bool> row = s->Step();
    if (!row) {
        return row.GetStatus();
    }
    const int newDone = *row ? static_cast<int>(s->Int(0)) : 0;
    const int reviewsDone = *row ? static_cast<int>(s->Int(1)) : 0;
    return DailyLimits{std::max(0, settings.reviewsPerDay - reviewsDone),
                       std::max(0, settings.newCardsPerDay - newDone)};
}

Result<DayCounts> CStudyStore::CountsToday(int today, const StudySettings& settings) {
    Result<DailyLimits> left = LimitsLeft(today, settings);
    if (!left) {
        return left.GetStatus();
    }
    // Each count stops at the day's limit: no more cards need be looked at.
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_,
        "SELECT (SELECT count(*) FROM (SELECT 1 FROM cards c WHERE c.due <= ?1 "
        "AND c.stability IS NOT NULL AND EXISTS (SELECT 1 FROM lesson_cards lc "
        "WHERE lc.card = c.id) LIMIT ?2)), "
        "(SELECT count(*) FROM (SELECT DISTINCT lc.card FROM lesson_cards lc "
        "JOIN cards c ON c.id = lc.card WHERE c.reviews = 0 LIMIT ?3))");
    if (!s) {
        return s.GetStatus();
    }
    // LIMIT takes what LimitsLeft leaves, so a used-up limit counts 0. The counts cover every
    // lesson; DueCards may give fewer when limited to some lessons.
    s->Bind(1, today).Bind(2, left->reviews).Bind(3, left->newCards);
    Result<bool> row = s->Step();
    if (!row) {
        return row.GetStatus();
    }
    DayCounts counts;
    if (*row) {
        counts.due = static_cast<int>(s->Int(0));
        counts.newCards = static_cast<int>(s->Int(1));
    }
    return counts;
}

// Builds the day's queue: due reviews first, up to limits.reviews, then new cards up to
// limits.newCards. A non-empty `lessons` restricts both to those paths. `seen` keeps a due card
// from coming again as new, and a new card listed in several lessons, or twice in one, to one
// entry.
Result<std::vector<DueCard>> CStudyStore::DueCards(int today, const DailyLimits& limits,
                                                   const CFsrs& fsrs,
                                                   const std::vector<std::string>& lessons) {
    const std::set<std::string> only(lessons.begin(), lessons.end());
    std::vector<DueCard> due;
    std::set<std::int64_t> seen;

    // Reviews due: every due card's recall from its memory alone (one pass
    // over the due index), lowest first; then the lesson of each, in that
    // order, until the day's limit is reached. A card in several lessons
    // comes from the one opened last; a card in none is left out.
    struct Candidate {
        std::int64_t id;
        double retrievability;
        int dueDay;
    };
    std::vector<Candidate> candidates;
    {
        Result<CSqliteStatement> s =
            CSqliteStatement::Prepare(database_,
                                      "SELECT id, stability, last_day, due FROM cards "
                                      "WHERE due <= ?1 AND stability IS NOT NULL");
        if (!s) {
            return s.GetStatus();
        }
        s->Bind(1, today);
        for (;;) {
            Result<bool> row = s->Step();
            if (!row) {
                return row.GetStatus();
            }
            if (!*row) {
                break;
            }
            // Days since the last review, never negative: last reviewed on day 100 with today 103
            // gives 3; recall comes from this and stability alone.
            const int elapsed = std::max(0, today - static_cast<int>(s->Int(2)));
            candidates.push_back(
                {s->Int(0), fsrs.Retrievability(elapsed, s->Real(1)), static_cast<int>(s->Int(3))});
        }
    }
    // Only the first cards of the order are wanted: those are sorted first,
    // the rest only when cards without a lesson leave the day short.
    const auto lower = [](const Candidate& a, const Candidate& b) {
        return a.retrievability < b.retrievability ||
               (a.retrievability == b.retrievability && a.id < b.id);
    };
    // Twice the review limit is sorted first, a margin for candidates whose lesson is missing or
    // filtered out. Example: limit 50 with 10,000 due cards fully orders the lowest 100 and leaves
    // the rest unsorted.
    std::size_t sorted =
        std::min(candidates.size(), static_cast<std::size_t>(std::max(limits.reviews, 0)) * 2);
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(sorted),
                      candidates.end(), lower);
    // A limit of 0 or no due card skips the lesson lookups.
    if (limits.reviews > 0 && !candidates.empty()) {
        Result<CSqliteStatement> where = CSqliteStatement::Prepare(
            database_,
            "SELECT l.path, l.type, lc.position, c.characters, c.reading FROM lesson_cards lc "
            "JOIN lessons l ON l.id = lc.lesson JOIN cards c ON c.id = lc.card "
            "WHERE lc.card = ?1 ORDER BY l.last_opened DESC, l.id DESC, lc.position");
        if (!where) {
            return where.GetStatus();
        }
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (static_cast<int>(due.size()) >= limits.reviews) {
                break;
            }
            // Past the sorted front, the rest is sorted once and the walk goes on in full order.
            if (i == sorted) {
                std::sort(candidates.begin() + static_cast<std::ptrdiff_t>(i), candidates.end(),
                          lower);
                sorted = candidates.size();
            }
            const Candidate& candidate = candidates[i];
            where->Reset();
            where->Bind(1, candidate.id);
            // Rows come newest-opened lesson first; the first row that passes the filter is taken.
            // A card with no passing row is left out and does not count toward the limit.
            for (;;) {
                Result<bool> row = where->Step();
                if (!row) {
                    return row.GetStatus();
                }
                if (!*row) {
                    break;
                }
                std::string path = where->Text(0);
                if (!only.empty() && only.count(path) == 0) {
                    continue;
                }
                DueCard card;
                card.key = {where->Text(3), where->Text(4)};
                card.dueDay = candidate.dueDay;
                card.retrievability = candidate.retrievability;
                card.lessonPath = std::move(path);
                card.lessonType = StoredLessonType(where->Int(1), card.lessonPath);
                card.position = static_cast<int>(where->Int(2));
                due.push_back(std::move(card));
                seen.insert(candidate.id);
                break;
            }
        }
    }
    if (limits.newCards <= 0) {
        return due;
    }
    // New cards lesson by lesson, each in file order (the primary key's
    // order: no sort over every new card).
    Result<CSqliteStatement> lessonsInOrder = CSqliteStatement::Prepare(
        database_, "SELECT id, path, type FROM lessons ORDER BY last_opened DESC, id DESC");
    if (!lessonsInOrder) {
        return lessonsInOrder.GetStatus();
    }
    Result<CSqliteStatement> fresh = CSqliteStatement::Prepare(
        database_,
        "SELECT c.id, c.characters, c.reading, lc.position FROM lesson_cards lc "
        "JOIN cards c ON c.id = lc.card WHERE lc.lesson = ?1 AND c.reviews = 0 "
        "ORDER BY lc.position");
    if (!fresh) {
        return fresh.GetStatus();
    }
    // The outer loop walks lessons newest-opened first, the inner one a lesson's new cards by
    // position; both stop when the limit is reached.
    int wanted = limits.newCards;
    while (wanted > 0) {
        Result<bool> lessonRow = lessonsInOrder->Step();
        if (!lessonRow) {
            return lessonRow.GetStatus();
        }
        if (!*lessonRow) {
            break;
        }
        const std::string path = lessonsInOrder->Text(1);
        if (!only.empty() && only.count(path) == 0) {
            continue;
        }
        // One statement serves every lesson, reset and rebound while lessonsInOrder stays on its
        // row.
        fresh->Reset();
        fresh->Bind(1, lessonsInOrder->Int(0));
        while (wanted > 0) {
            Result<bool> row = fresh->Step();
            if (!row) {
                return row.GetStatus();
            }
            if (!*row) {
                break;
            }
            // A card already queued, as due or from an earlier lesson or position, is skipped
            // without using up the limit.
            if (!seen.insert(fresh->Int(0)).second) {
                continue;
            }
            DueCard card;
            card.key = {fresh->Text(1), fresh->Text(2)};
            card.isNew = true;
            card.dueDay = today;
            card.lessonPath = path;
            card.lessonType = StoredLessonType(lessonsInOrder->Int(2), path);
            card.position = static_cast<int>(fresh->Int(3));
            due.push_back(std::move(card));
            --wanted;
        }
    }
    return due;
}

// Gathers the statistics in one read transaction: the forecast of due reviews, reviews per day by
// rating, retention in the review state, card counts by state, counts per lesson, and today's
// counts from CountsToday. The first failing query skips the rest, and its error is returned after
// the transaction ends.
Result<StudyStatistics> CStudyStore::Statistics(int today, const StudySettings& settings) {
    StudyStatistics stats;
    stats.today = today;
    // Prepares `sql`, binds `values` to ?1, ?2 and so on in order, and hands each row to `take`.
    const auto each = [this](std::string_view sql, const std::vector<std::int64_t>& values,
                             const std::function<void(const CSqliteStatement&)>& take) -> Status {
        Result<CSqliteStatement> s = CSqliteStatement::Prepare(database_, sql);
        if (!s) {
            return s.GetStatus();
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            s->Bind(static_cast<int>(i + 1), values[i]);
        }
        for (;;) {
            Result<bool> row = s->Step();
            if (!row) {
                return row.GetStatus();
            }
            if (!*row) {
                return {};
            }
            take(*s);
        }
    };
    // One read transaction: the figures agree with each other.
    Status begun = database_.Execute("BEGIN");
    if (!begun.Ok()) {
        return begun;
    }
    // Overdue cards count on today through max(due, ?1), so index 0 holds today and every overdue
    // card. Example: today 100, a card due on 97 adds to forecast[0], one due on 104 to
    // forecast[4]; the range ends before today + kForecastDays.
    Status status = each(
        "SELECT max(due, ?1), count(*) FROM cards WHERE due IS NOT NULL AND due < ?2 "
        "AND stability IS NOT NULL GROUP BY 1",
        {today, today + kForecastDays}, [&](const CSqliteStatement& s) {
            const auto i = static_cast<std::size_t>(s.Int(0) - today);
            stats.forecast[i] += static_cast<int>(s.Int(1));
        });
    if (status.Ok()) {
        status = each(
            "SELECT day, rating, count(*) FROM reviews WHERE day > ?1 AND day <= ?2 "
            "GROUP BY day, rating",
            {today - kReviewHistoryDays, today}, [&](const CSqliteStatement& s) {
                // For a window of N days, day today - N + 1 maps to 0 and today to N - 1.
                const auto day =
                    static_cast<std::size_t>(s.Int(0) - (today - kReviewHistoryDays + 1));
                const std::int64_t rating = s.Int(1);
                // Rows outside the array or with a rating outside 1 .. 4 are dropped.
                if (day < stats.reviewsPerDay.size() && rating >= 1 && rating <= 4) {
                    stats.reviewsPerDay[day][static_cast<std::size_t>(rating - 1)] +=
                        static_cast<int>(s.Int(2));
                }
            });
    }
    if (status.Ok()) {
        // Only answers given in the review state (2) count, passed when the rating is above 1.
        status = each(
            "SELECT count(*), coalesce(sum(rating > 1), 0) FROM reviews "
            "WHERE day > ?1 AND day <= ?2 AND state = 2",
            {today - kRetentionDays, today}, [&](const CSqliteStatement& s) {
                stats.retentionAnswered = static_cast<int>(s.Int(0));
                stats.retentionPassed = static_cast<int>(s.Int(1));
            });
    }
    if (status.Ok()) {
        // Only cards in review are split into young and mature by kMatureInterval; states 1 and 3
        // count as learning and any other state as new.
        status = each("SELECT state, interval >= ?1, count(*) FROM cards GROUP BY 1, 2",
                      {kMatureInterval}, [&](const CSqliteStatement& s) {
                          const int n = static_cast<int>(s.Int(2));
                          switch (s.Int(0)) {
                              case 1:
                              case 3:
                                  stats.learning += n;
                                  break;
                              case 2:
                                  (s.Int(1) != 0 ? stats.mature : stats.young) += n;
                                  break;
                              default:
                                  stats.newCards += n;
                                  break;
                          }
                      });
    }
    if (status.Ok()) {
        // Per lesson: its listed cards, those due by today with memory, and the mature ones; a
        // card listed twice in a lesson counts twice, and lessons with no cards drop out of the
        // joins.
        status = each(
            "SELECT l.path, count(*), coalesce(sum(c.due <= ?1 AND c.stability IS NOT NULL), 0), "
            "coalesce(sum(c.state = 2 AND c.interval >= ?2), 0) FROM lessons l "
            "JOIN lesson_cards lc ON lc.lesson = l.id JOIN cards c ON c.id = lc.card "
            "GROUP BY l.id ORDER BY l.path",
            {today, kMatureInterval}, [&](const CSqliteStatement& s) {
                stats.lessons.push_back({s.Text(0), static_cast<int>(s.Int(1)),
                                         static_cast<int>(s.Int(2)), static_cast<int>(s.Int(3))});
            });
    }
    if (status.Ok()) {
        // Run inside the same transaction, so today's counts agree with the figures above.
        Result<DayCounts> counts = CountsToday(today, settings);
        if (counts) {
            stats.dueToday = counts->due;
            stats.newToday = counts->newCards;
        } else {
            status = counts.GetStatus();
        }
    }
    // Ends the read transaction on every path; its own result is not used.
    database_.Execute("COMMIT");
    if (!status.Ok()) {
        return status;
    }
    return stats;
}

// Writes the review log as CSV through `write`: a header, then one line per review in time order,
// the id breaking ties. Times and durations go out as stored, in milliseconds. A false from
// `write` stops at once with kUnwritable.
Status CStudyStore::ExportReviews(const std::function<bool(std::string_view)>& write) {
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_, "SELECT card, time, rating, state, duration FROM reviews ORDER BY time, id");
    if (!s) {
        return s.GetStatus();
    }
    if (!write("card_id,review_time,review_rating,review_state,review_duration\n")) {
        return Status::Error(ErrorKind::kUnwritable, "the review log could not be written");
    }
    for (;;) {
        Result<bool> row = s->Step();
        if (!row) {
            return row.GetStatus();
        }
        if (!*row) {
            return {};
        }
        const std::string line = std::to_string(s->Int(0)) + "," + std::to_string(s->Int(1)) + "," +
                                 std::to_string(s->Int(2)) + "," + std::to_string(s->Int(3)) + "," +
                                 std::to_string(s->Int(4)) + "\n";
        if (!write(line)) {
            return Status::Error(ErrorKind::kUnwritable, "the review log could not be written");
        }
    }
}

// Reads the settings table over the StudySettings defaults: a missing, non-numeric, partly numeric
// or non-finite value keeps the default, and weights that do not parse keep theirs. Counts are
// clamped before the cast to int, so 1e300 becomes 1e9 rather than overflowing; Clamped then
// applies its own ranges.
Result<StudySettings> CStudyStore::LoadSettings() {
    Result<CSqliteStatement> s =
        CSqliteStatement::Prepare(database_, "SELECT name, value FROM settings");
    if (!s) {
        return s.GetStatus();
    }
    std::map<std::string, std::string> values;
    for (;;) {
        Result<bool> row = s->Step();
        if (!row) {
            return row.GetStatus();
        }
        if (!*row) {
            break;
        }
        values[s->Text(0)] = s->Text(1);
    }
    StudySettings settings;
    const auto number = [&values](const char* name, double& out) {
        const auto it = values.find(name);
        if (it == values.end()) {
            return;
        }
        char* end = nullptr;
        const double value = std::strtod(it->second.c_str(), &end);
        // The whole string must be a number, so 12x leaves the setting as it was.
        if (end != it->second.c_str() && *end == '\0' && std::isfinite(value)) {
            out = value;
        }
    };
    double retention = settings.desiredRetention;
    double maximum = settings.maximumInterval;
    double newCards = settings.newCardsPerDay;
    double reviews = settings.reviewsPerDay;
    // fuzz is read as a number; any non-zero value turns it on.
    double fuzz = settings.fuzz ? 1 : 0;
    number("desired_retention", retention);
    number("maximum_interval", maximum);
    number("new_cards_per_day", newCards);
    number("reviews_per_day", reviews);
    number("fuzz", fuzz);
    settings.desiredRetention = retention;
    settings.maximumInterval = static_cast<int>(std::clamp(maximum, 1.0, 1e9));
    settings.newCardsPerDay = static_cast<int>(std::clamp(newCards, 0.0, 1e9));
    settings.reviewsPerDay = static_cast<int>(std::clamp(reviews, 0.0, 1e9));
    settings.fuzz = fuzz != 0;
    if (const auto it = values.find("weights"); it != values.end()) {
        if (Result<FsrsWeights> weights = ParseFsrsWeights(it->second)) {
            settings.weights = *weights;
        }
    }
    return Clamped(settings);
}

// Writes the clamped settings as text, one row per name, replacing earlier values in one
// transaction; names not in this list stay in the table.
Status CStudyStore::SaveSettings(const StudySettings& settingsIn) {
    const StudySettings settings = Clamped(settingsIn);
    Status begun = Begin();
    if (!begun.Ok()) {
        return begun;
    }
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(
        database_, "INSERT OR REPLACE INTO settings(name, value) VALUES(?1, ?2)");
    if (!s) {
        Rollback();
        return s.GetStatus();
    }
    const std::pair<const char*, std::string> values[] = {
        {"desired_retention", FormatDouble(settings.desiredRetention)},
        {"maximum_interval", std::to_string(settings.maximumInterval)},
        {"new_cards_per_day", std::to_string(settings.newCardsPerDay)},
        {"reviews_per_day", std::to_string(settings.reviewsPerDay)},
        {"fuzz", settings.fuzz ? "1" : "0"},
        {"weights", FormatFsrsWeights(settings.weights)},
    };
    for (const auto& [name, value] : values) {
        s->Reset();
        // The statement is reset before each row, as it runs again with new values.
        s->Bind(1, std::string_view(name)).Bind(2, value);
        if (Status done = s->Run(); !done.Ok()) {
            Rollback();
            return done;
        }
    }
    return Commit();
}

// Runs the full integrity_check, which reads every page, unlike the quick check Open makes. A
// single row of ok passes; anything else goes into the kMalformed message, one problem per line.
Status CStudyStore::CheckIntegrity() {
    Result<CSqliteStatement> s = CSqliteStatement::Prepare(database_, "PRAGMA integrity_check");
    if (!s) {
        return s.GetStatus();
    }
    std::string found;
    for (;;) {
        Result<bool> row = s->Step();
        if (!row) {
            return row.GetStatus();
        }
        if (!*row) {
            break;
        }
        found += s->Text(0) + "\n";
    }
    if (found == "ok\n") {
        return {};
    }
    return Status::Error(ErrorKind::kMalformed, Path() + " fails its integrity check: " + found);
}
