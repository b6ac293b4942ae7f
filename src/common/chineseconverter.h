#pragma once
// CChineseConverter: Chinese text between the simplified and the traditional
// script through OpenCC. To traditional: Taiwan forms and Taiwan phrases
// (OpenCC's "s2twp": 电脑 -> 電腦, 软件 -> 軟體); where one simplified form
// has several traditional ones OpenCC's choice by phrase stands. To
// simplified: the characters only (OpenCC's "tw2s"; Taiwan variants too), so
// the words stay the same words.

#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

enum class ChineseScript { kTraditional, kSimplified };

class CChineseConverter {
  public:
    // Opens OpenCC's configuration for converting into `target`; a kUnsupported
    // error, saying why, when OpenCC cannot.
    static Result<CChineseConverter> Open(ChineseScript target);
    ~CChineseConverter();
    CChineseConverter(CChineseConverter&& other) noexcept;
    CChineseConverter& operator=(CChineseConverter&& other) noexcept;
    CChineseConverter(const CChineseConverter&) = delete;
    CChineseConverter& operator=(const CChineseConverter&) = delete;

    // `utf8` in the target script; nullopt when the text is not UTF-8 or
    // holds a zero byte (neither of which reaches OpenCC).
    std::optional<std::string> Convert(std::string_view utf8) const;

  private:
    explicit CChineseConverter(void* handle) : handle_(handle) {}

    void* handle_ = nullptr;  // opencc_t; null once moved from
};
