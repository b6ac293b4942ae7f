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

enum class ChineseScript { Traditional, Simplified };

class CChineseConverter {
  public:
    // Opens OpenCC's configuration for converting into `target`; check
    // IsOpen(), and Problem() for why not.
    explicit CChineseConverter(ChineseScript target);
    ~CChineseConverter();
    CChineseConverter(const CChineseConverter&) = delete;
    CChineseConverter& operator=(const CChineseConverter&) = delete;

    bool IsOpen() const { return handle_ != nullptr; }
    const std::string& Problem() const { return problem_; }

    // `utf8` in the target script; nullopt when the converter is not open or
    // the text is not UTF-8 or holds a zero byte (none of which reaches OpenCC).
    std::optional<std::string> Convert(std::string_view utf8) const;

  private:
    void* handle_ = nullptr;  // opencc_t
    std::string problem_;
};
