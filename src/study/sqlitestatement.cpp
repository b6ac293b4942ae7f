/*
 * Wraps one SQLite prepared statement. Prepare compiles the SQL against a CSqliteDatabase, the
 * Bind calls fill its parameters and return the statement for chaining, Step or Run execute it,
 * the column readers read the current row, and Reset readies it for new values. Each object owns
 * its handle alone: moves hand it over and null the source, and the destructor finalizes it.
 * Failures become Status values through the database's LastError.
 */
#include "study/sqlitestatement.h"

#include <sqlite3.h>

#include <utility>

Result<CSqliteStatement> CSqliteStatement::Prepare(const CSqliteDatabase& database,
                                                   std::string_view sql) {
    CSqliteStatement statement;
    statement.database_ = &database;
    // SQLITE_PREPARE_PERSISTENT hints to SQLite that the statement will be kept and reused. On
    // failure the statement being built goes out of scope, and its destructor finalizes whatever
    // handle it holds.
    const int code = sqlite3_prepare_v3(database.Handle(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement.statement_, nullptr);
    if (code != SQLITE_OK) {
        return database.LastError(code, "read");
    }
    return statement;
}

CSqliteStatement::~CSqliteStatement() {
    sqlite3_finalize(statement_);
}

CSqliteStatement::CSqliteStatement(CSqliteStatement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr)) {}

CSqliteStatement& CSqliteStatement::operator=(CSqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        database_ = other.database_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

CSqliteStatement& CSqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

CSqliteStatement& CSqliteStatement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

Result<bool> CSqliteStatement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return true;
    }
    if (code == SQLITE_DONE) {
        return false;
    }
    Status error = database_->LastError(code, "use");
    // Resetting after an error leaves the statement ready to step again.
    sqlite3_reset(statement_);
    return error;
}

Status CSqliteStatement::Run() {
    for (;;) {
        Result<bool> row = Step();
        if (!row) {
            return row.GetStatus();
        }
        if (!*row) {
            return Status();
        }
    }
}

std::int64_t CSqliteStatement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double CSqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

std::string CSqliteStatement::Text(int column) const {
    // The text is fetched before its byte count, so the count is that of the converted text. A
    // NULL column gives a null pointer and so an empty string.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return text != nullptr
               ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
               : std::string();
}

bool CSqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

void CSqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}
