/*
 * Declared options are kept in declaration order, and Parse walks the arguments once, writing into
 * the caller's borrowed variables as it goes. An argument that looks like an option is matched by
 * its whole text first and only then, for a value option, by the part before '='. Settings such as
 * Once() or KeepUnknown() must be called before Parse, and the borrowed pointers must outlive each
 * Parse.
 */
#include "common/optionparser.h"

#include <utility>

COptionParser& COptionParser::Flag(std::string name, bool* given) {
    options_.push_back(Option{std::move(name), given, nullptr, {}});
    return *this;
}

COptionParser& COptionParser::Value(std::string name, std::optional<std::string>* value,
                                    std::string missing) {
    // An empty message means none was declared, so the default "NAME needs a value" is built from
    // the name before the name is moved.
    if (missing.empty()) {
        missing = name + " needs a value";
    }
    options_.push_back(Option{std::move(name), nullptr, value, std::move(missing)});
    return *this;
}

COptionParser& COptionParser::KeepUnknown() {
    keepUnknown_ = true;
    return *this;
}

COptionParser& COptionParser::EndOfOptions() {
    endOfOptions_ = true;
    return *this;
}

COptionParser& COptionParser::Once() {
    once_ = true;
    return *this;
}

COptionParser& COptionParser::LongOptionsOnly() {
    longOnly_ = true;
    return *this;
}

bool COptionParser::LooksLikeOption(const std::string& argument) const {
    // A lone "-" has size 1 and so is an argument; with LongOptionsOnly(), "-x" is an argument
    // too, while "--name" stays an option.
    return argument.size() > 1 && argument[0] == '-' && (!longOnly_ || argument[1] == '-');
}

// Linear search; if two options share a name, the first declared wins.
const COptionParser::Option* COptionParser::Find(const std::string& name) const {
    for (const Option& option : options_) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

Result<std::vector<std::string>> COptionParser::Parse(const std::vector<std::string>& args) const {
    const auto invalid = [](std::string message) {
        return Status::Error(ErrorKind::kInvalid, std::move(message));
    };
    std::vector<std::string> rest;
    std::vector<const Option*> seen;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (optionsEnded || !LooksLikeOption(argument)) {
            rest.push_back(argument);
            continue;
        }
        // Without EndOfOptions(), "--" looks like an option and, unless declared, gives an
        // unknown-option error or, with KeepUnknown(), is kept as an argument.
        if (endOfOptions_ && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--name=value" for an option with a value.
        const std::size_t equals = argument.find('=');
        // The whole argument is tried first, so a declared name that itself holds '=' still
        // matches exactly. For "--mode=review" that fails, equals is 6, "--mode" is found and
        // "review" becomes the value; a flag never takes the '=' form, so "--json=1" stays
        // unknown.
        const Option* option = Find(argument);
        std::optional<std::string> inlineValue;
        if (option == nullptr && equals != std::string::npos) {
            const Option* named = Find(argument.substr(0, equals));
            if (named != nullptr && named->value != nullptr) {
                option = named;
                inlineValue = argument.substr(equals + 1);
            }
        }
        if (option == nullptr) {
            if (!keepUnknown_) {
                return invalid("unknown option " + argument);
            }
            rest.push_back(argument);
            continue;
        }
        // seen holds each option matched so far and is filled only under Once(); without it, a
        // repeated value option overwrites the earlier value.
        if (once_) {
            for (const Option* before : seen) {
                if (before == option) {
                    return invalid(option->name + " given twice");
                }
            }
            seen.push_back(option);
        }
        // A value in the next argument is taken whatever it looks like, and that argument is
        // skipped; on an error, variables written for earlier arguments keep what they got.
        if (option->flag != nullptr) {
            *option->flag = true;
        } else if (inlineValue) {
            *option->value = std::move(*inlineValue);
        } else if (i + 1 < args.size()) {
            *option->value = args[++i];
        } else {
            return invalid(option->missing);
        }
    }
    return rest;
}

Result<std::vector<std::string>> COptionParser::Parse(int argc, const char* const* argv,
                                                      int first) const {
    std::vector<std::string> args;
    // A first at or beyond argc gives an empty list, which parses to an empty rest.
    for (int i = first; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}
