#pragma once
// Status and Result<T>: the one way a reader, writer or tool helper at a file
// or process boundary says that it failed.
//
// A Status is either ok or an error with a kind (what a caller may branch on)
// and a message (what a user reads, naming the file where there is one). A
// Result<T> holds either a T or an error Status. Both are plain values: no
// exceptions cross a module boundary, and a failure is never reported as
// success (a Result made from an ok Status holds an internal error).

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

enum class ErrorKind {
    kNotFound,     // no such file or entry
    kUnreadable,   // exists, but cannot be opened or read (permissions, I/O error)
    kMalformed,    // read, but its content is not what the format says
    kUnsupported,  // a valid input this build cannot handle (an encoding, a version)
    kUnwritable,   // cannot be created, written or committed
    kBusy,         // held by someone else (a lock); may succeed later
    kInvalid,      // a caller's argument or a user's option is wrong
    kInternal,     // anything else
};

// A short English name of the kind ("not found", "malformed", ...).
std::string_view ErrorKindName(ErrorKind kind);

class Status {
  public:
    // Success.
    Status() = default;

    static Status Error(ErrorKind kind, std::string message) {
        return Status(kind, std::move(message));
    }

    bool Ok() const { return !kind_.has_value(); }
    explicit operator bool() const { return Ok(); }

    // The kind of an error; kInternal for an ok status (ask Ok() first).
    ErrorKind Kind() const { return kind_.value_or(ErrorKind::kInternal); }
    // The user's text of an error; empty for an ok status.
    const std::string& Message() const { return message_; }

    // The same error with "prefix" put before its message; ok stays ok.
    Status WithPrefix(std::string_view prefix) const {
        if (Ok()) {
            return *this;
        }
        return Status(*kind_, std::string(prefix) + message_);
    }

  private:
    Status(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

    std::optional<ErrorKind> kind_;
    std::string message_;
};

template <typename T>
class Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
    // An error. An ok status here is a programming error and becomes kInternal.
    Result(Status error)  // NOLINT: implicit, so `return Status::Error(...)` reads naturally
        : state_(std::in_place_index<1>,
                 error.Ok() ? Status::Error(ErrorKind::kInternal, "no value") : std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value; only when Ok().
    T& Value() & {
        assert(Ok());
        return std::get<0>(state_);
    }
    const T& Value() const& {
        assert(Ok());
        return std::get<0>(state_);
    }
    T&& Value() && {
        assert(Ok());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T&& operator*() && { return std::move(*this).Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    T ValueOr(T fallback) const& { return Ok() ? std::get<0>(state_) : std::move(fallback); }
    T ValueOr(T fallback) && { return Ok() ? std::get<0>(std::move(state_)) : std::move(fallback); }

    // Ok for a value, else the error.
    Status GetStatus() const { return Ok() ? Status() : std::get<1>(state_); }
    // The error's kind and message (see Status); only meaningful when !Ok().
    ErrorKind Kind() const { return Ok() ? ErrorKind::kInternal : std::get<1>(state_).Kind(); }
    const std::string& Message() const {
        static const std::string kNone;
        return Ok() ? kNone : std::get<1>(state_).Message();
    }

  private:
    std::variant<T, Status> state_;
};
