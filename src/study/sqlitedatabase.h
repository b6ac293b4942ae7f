#pragma once
// CSqliteDatabase: one open SQLite database (the library's connection),
// closed with the object. Failures are Status values whose kind tells a
// caller what it may do: kBusy (locked by another process beyond the busy
// timeout), kMalformed (damaged, or not a database at all), kUnwritable
// (cannot be created or written: permissions, a full disk, I/O errors).
//
// Statements with parameters go through CSqliteStatement (sqlitestatement.h);
// Execute() is for fixed SQL without any outside text in it (the schema,
// pragmas, transactions).

#include <string>
#include <string_view>

#include "common/status.h"

struct sqlite3;

class CSqliteDatabase {
  public:
    // Opens (and creates when missing) the database file read-write.
    static Result<CSqliteDatabase> Open(const std::string& path);

    CSqliteDatabase() = default;
    ~CSqliteDatabase();
    CSqliteDatabase(CSqliteDatabase&& other) noexcept;
    CSqliteDatabase& operator=(CSqliteDatabase&& other) noexcept;
    CSqliteDatabase(const CSqliteDatabase&) = delete;
    CSqliteDatabase& operator=(const CSqliteDatabase&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }
    const std::string& Path() const { return path_; }

    // How long a statement waits for another process's lock before it fails
    // with kBusy.
    void SetBusyTimeout(int milliseconds);

    // Runs fixed SQL (one or more statements, no parameters).
    Status Execute(std::string_view sql);

    // The error of the last failed call on this connection, with `what` (the
    // operation) and the file's path in its message.
    Status LastError(int code, std::string_view what) const;

    // Closes the connection now.
    void Close();

  private:
    sqlite3* db_ = nullptr;
    std::string path_;
};

// The kind of a SQLite result code's failure.
ErrorKind SqliteErrorKind(int code);
