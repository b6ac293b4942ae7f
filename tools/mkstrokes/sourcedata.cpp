/*
 * Reads the source package into memory: each directory entry whose name is one character plus
 * ".json" is read, its "medians" array parsed into polylines, and the result kept as a
 * SourceCharacter. CharacterOfFileName filters and decodes names, ParseMedians checks the JSON
 * shape, and ReadSourceDirectory ties them together and sorts the result by code point. Read and
 * parse failures skip the file and add to the caller's count rather than stop the run.
 */
#include "sourcedata.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "common/file.h"

std::optional<char32_t> CharacterOfFileName(const std::string& fileName) {
    const std::string suffix = ".json";
    if (fileName.size() <= suffix.size() ||
        fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::string text = fileName.substr(0, fileName.size() - suffix.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // One UTF-8 sequence of 1-4 bytes and nothing else.
    std::size_t length = s[0] < 0x80             ? 1
                         : (s[0] & 0xE0) == 0xC0 ? 2
                         : (s[0] & 0xF0) == 0xE0 ? 3
                         : (s[0] & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // A name of two characters, or a lone continuation byte (length 0), is rejected here, so only
    // one whole sequence passes.
    if (length == 0 || length != n) {
        return std::nullopt;
    }
    // The lead byte keeps 7 - length payload bits (masks 0x1F, 0x0F, 0x07). For "十", E5 8D 81:
    // 0xE5 & 0x0F = 5, then (5 << 6 | 0x0D) = 0x14D, then (0x14D << 6 | 0x01) = 0x5341.
    char32_t ch = length == 1 ? s[0] : s[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        // Each following byte must be 10xxxxxx; a short or broken sequence returns nullopt.
        if ((s[i] & 0xC0) != 0x80) {
            return std::nullopt;
        }
        ch = ch << 6 | (s[i] & 0x3F);
    }
    return ch;
}

Result<std::vector<Polyline>> ParseMedians(const std::string& json) {
    const auto malformed = [](const char* why) {
        return Status::Error(ErrorKind::kMalformed, why);
    };
    // The non-throwing parse returns a discarded value on bad JSON, so a corrupt file becomes a
    // kMalformed error rather than an exception.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        return malformed("not a JSON object");
    }
    const auto medians = root.find("medians");
    if (medians == root.end() || !medians->is_array()) {
        return malformed("no \"medians\" array");
    }
    std::vector<Polyline> strokes;
    for (const nlohmann::json& stroke : *medians) {
        // Empty strokes are rejected so later code can take the first, middle and last point of
        // every median.
        if (!stroke.is_array() || stroke.empty()) {
            return malformed("a median is not a non-empty array");
        }
        Polyline line;
        for (const nlohmann::json& point : stroke) {
            if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
                !point[1].is_number()) {
                return malformed("a median point is not [x, y]");
            }
            line.push_back({point[0].get<double>(), point[1].get<double>()});
        }
        strokes.push_back(std::move(line));
    }
    return strokes;
}

std::vector<SourceCharacter> ReadSourceDirectory(const std::string& directory, int& skipped) {
    namespace fs = std::filesystem;
    std::vector<SourceCharacter> characters;
    // The count is reset, so a caller's earlier value is not added to.
    skipped = 0;
    std::error_code ec;
    // If the directory cannot be opened, ec is set and the iterator is the end one, so the result
    // is empty, and Generate reports it.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, ec)) {
        const std::optional<char32_t> ch = CharacterOfFileName(entry.path().filename().string());
        // The name is checked first, so README and index files are never read; a directory named
        // like "十.json" is passed over without counting.
        if (!ch || !entry.is_regular_file()) {
            continue;
        }
        const Result<std::string> json = ReadWholeFile(entry.path());
        // A read failure carries its status into the same skip-and-count path as a parse failure.
        Result<std::vector<Polyline>> medians =
            json ? ParseMedians(*json) : Result<std::vector<Polyline>>(json.GetStatus());
        if (!medians) {
            std::fprintf(stderr, "mkstrokes: skipping %s: %s\n", entry.path().c_str(),
                         medians.Message().c_str());
            ++skipped;
            continue;
        }
        characters.push_back(SourceCharacter{*ch, std::move(*medians)});
    }
    // Sorting by code point makes the output independent of directory order; where characters
    // share a Big5 code, WriteStrokeData keeps the lowest code point.
    std::sort(characters.begin(), characters.end(),
              [](const SourceCharacter& a, const SourceCharacter& b) { return a.ch < b.ch; });
    return characters;
}
