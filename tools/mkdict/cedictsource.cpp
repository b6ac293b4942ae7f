/*
 * Turns the text of a JavaScript module into dictionary entries. It cuts out the outermost JSON
 * object, checks that it holds an "all" array, and hands each well-formed entry to the writer. An
 * entry that has the wrong shape, or that the writer refuses, goes into the summary with its
 * position and a reason. Only an unparsable or wrongly shaped object fails the whole call.
 */
#include "cedictsource.h"

#include <nlohmann/json.hpp>

Status ReadCedictModule(std::string_view text, CDictionaryWriter& writer, CedictSummary& summary) {
    // "export default {...};": the object between the first '{' and the last '}'.
    const std::size_t open = text.find('{');
    const std::size_t close = text.rfind('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return Status::Error(ErrorKind::kMalformed, "no object in the module");
    }
    // Parsed with no callback and with exceptions off, so bad JSON yields a discarded value, which
    // the next check catches, instead of throwing.
    const nlohmann::json data =
        nlohmann::json::parse(text.substr(open, close - open + 1), nullptr, false);
    if (data.is_discarded() || !data.is_object() || !data.contains("all") ||
        !data["all"].is_array()) {
        return Status::Error(ErrorKind::kMalformed, "the module exports no {\"all\": [...]} list");
    }
    long index = 0;
    for (const nlohmann::json& e : data["all"]) {
        // Counted before any check, so the number in a skip note is the entry's 1-based position
        // in the list, with skipped entries included.
        ++index;
        const auto skip = [&](const std::string& why) {
            summary.skipped.push_back("entry " + std::to_string(index) + ": " + why);
        };
        if (!e.is_array() || e.size() < 4 || !e[0].is_string() || !e[1].is_string() ||
            !e[2].is_string()) {
            skip("not [traditional, simplified, pinyin, meaning, ...]");
            continue;
        }
        std::string meaning;
        if (e[3].is_string()) {
            meaning = e[3].get<std::string>();
        } else if (e[3].is_array()) {
            for (const nlohmann::json& sense : e[3]) {
                if (sense.is_string()) {
                    meaning += (meaning.empty() ? "" : "/") + sense.get<std::string>();
                }
            }
        }
        const Status added = writer.Add(e[0].get<std::string>(), e[1].get<std::string>(),
                                        e[2].get<std::string>(), meaning);
        if (!added) {
            skip(e[0].get<std::string>() + ": " + added.Message());
            continue;
        }
        ++summary.entries;
    }
    return Status();
}
