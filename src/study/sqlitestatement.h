#pragma once
// CSqliteStatement: one prepared SQL statement of a CSqliteDatabase, with its
// values bound by position (1-based) as parameters, never spliced into the
// text. Reset() makes it ready for the next use with new values. The
// database must outlive the statement.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/status.h"
#include "study/sqlitedatabase.h"

struct sqlite3_stmt;

class CSqliteStatement {
  public:
    static Result<CSqliteStatement> Prepare(const CSqliteDatabase& database, std::string_view sql);

    CSqliteStatement() = default;
    ~CSqliteStatement();
    CSqliteStatement(CSqliteStatement&& other) noexcept;
    CSqliteStatement& operator=(CSqliteStatement&& other) noexcept;
    CSqliteStatement(const CSqliteStatement&) = delete;
    CSqliteStatement& operator=(const CSqliteStatement&) = delete;

    bool IsPrepared() const { return statement_ != nullptr; }

    CSqliteStatement& Bind(int index, std::int64_t value);
    CSqliteStatement& Bind(int index, int value) { return Bind(index, std::int64_t{value}); }
    CSqliteStatement& Bind(int index, double value);
    CSqliteStatement& Bind(int index, std::string_view text);
    CSqliteStatement& BindNull(int index);

    // The next row: true with a row to read, false when the statement is done.
    Result<bool> Step();
    // Steps to the end (a statement that returns no rows).
    Status Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

    // Ready to run again; the bound values are cleared.
    void Reset();

  private:
    const CSqliteDatabase* database_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};
