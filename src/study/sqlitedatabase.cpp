/*
 * Wraps one SQLite connection. Open creates or opens the file for reading and writing. The object
 * owns the handle and closes it on destruction or move assignment. Failures come back as Status
 * values whose kind is mapped from the SQLite result code.
 */
#include "study/sqlitedatabase.h"

#include <sqlite3.h>

#include <utility>

ErrorKind SqliteErrorKind(int code) {
    // Extended codes carry the primary code in their low byte, so a code such as
    // SQLITE_IOERR_SHORT_READ maps as SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorKind::kBusy;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return ErrorKind::kMalformed;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return ErrorKind::kUnwritable;
        case SQLITE_NOMEM:
        default:
            return ErrorKind::kInternal;
    }
}

Result<CSqliteDatabase> CSqliteDatabase::Open(const std::string& path) {
    CSqliteDatabase database;
    database.path_ = path;
    const int code = sqlite3_open_v2(
        path.c_str(), &database.db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (code != SQLITE_OK) {
        // When a handle came back, the connection's own message is used. That handle is closed by
        // the destructor of database when it goes out of scope.
        Status error = database.db_ != nullptr
                           ? database.LastError(code, "open")
                           : Status::Error(SqliteErrorKind(code), "cannot open " + path);
        return error;
    }
    // With extended codes on, SqliteErrorKind's low-byte mask is what maps them to kinds.
    sqlite3_extended_result_codes(database.db_, 1);
    return database;
}

CSqliteDatabase::~CSqliteDatabase() {
    Close();
}

// The moved-from object is left with a null handle, so its destructor closes nothing.
CSqliteDatabase::CSqliteDatabase(CSqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

CSqliteDatabase& CSqliteDatabase::operator=(CSqliteDatabase&& other) noexcept {
    if (this != &other) {
        // The current connection is closed before the other's is taken over, so it is not left
        // open.
        Close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

void CSqliteDatabase::Close() {
    if (db_ != nullptr) {
        // Statements are finalized by their owners first; v2 copes with any
        // left over.
        sqlite3_close_v2(db_);
        // Nulling the handle makes Close idempotent, so the later destructor call does nothing.
        db_ = nullptr;
    }
}

void CSqliteDatabase::SetBusyTimeout(int milliseconds) {
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

Status CSqliteDatabase::Execute(std::string_view sql) {
    if (db_ == nullptr) {
        return Status::Error(ErrorKind::kInternal, "no database is open");
    }
    // sqlite3_exec needs a NUL-terminated string, which a string_view does not guarantee; several
    // statements separated by semicolons run in this one call.
    const std::string text(sql);
    const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? Status() : LastError(code, "write to");
}

Status CSqliteDatabase::LastError(int code, std::string_view what) const {
    std::string message(what);
    message += " " + path_ + ": ";
    // Without a handle, the generic text for the code replaces the connection's last message.
    message += db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return Status::Error(SqliteErrorKind(code), message);
}
