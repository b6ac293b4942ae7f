#pragma once
// COptionParser: the command-line options of every tool, declared one a line
// and parsed from the arguments into the caller's variables.
//
//   bool json = false;
//   std::optional<std::string> mode;
//   COptionParser options;
//   options.Flag("--json", &json);
//   options.Value("--mode", &mode, "--mode needs normal, quiz25, quiz50 or review");
//   const Result<std::vector<std::string>> rest = options.Parse(args);
//
// Options may stand anywhere among the other arguments. A value follows its
// option as the next argument ("--mode review"), whatever it looks like, or
// after '=' ("--mode=review"); given twice, the last one counts (unless
// Once()). An argument that looks like an option ("-x", "--name"; a lone "-"
// is an argument; with LongOptionsOnly() only "--name") but is not declared
// is an error "unknown option ARG", or, with KeepUnknown(), an argument like
// any other. With EndOfOptions(), "--" ends the options and every argument
// after it is taken as it is.
//
// Parse gives the other arguments in their order, or a kInvalid error whose
// message the tool prints as it stands: the option's own text for a value
// that is missing ("NAME needs a value" when none was declared), or "unknown
// option ARG".

#include <optional>
#include <string>
#include <vector>

#include "common/status.h"

class COptionParser {
  public:
    // `given` (borrowed) becomes true when the flag is given.
    COptionParser& Flag(std::string name, bool* given);
    // `value` (borrowed) takes the option's value when it is given.
    // `missing`: the message when the option stands last without its value.
    COptionParser& Value(std::string name, std::optional<std::string>* value,
                         std::string missing = {});

    // Arguments that look like options but are not declared are arguments.
    COptionParser& KeepUnknown();
    // "--" ends the options.
    COptionParser& EndOfOptions();
    // An option given twice is an error "NAME given twice".
    COptionParser& Once();
    // Only arguments that start with "--" look like options ("-x.b5" is a
    // file's name).
    COptionParser& LongOptionsOnly();

    Result<std::vector<std::string>> Parse(const std::vector<std::string>& args) const;
    // argv[first] to argv[argc - 1].
    Result<std::vector<std::string>> Parse(int argc, const char* const* argv, int first = 1) const;

  private:
    bool LooksLikeOption(const std::string& argument) const;

    struct Option {
        std::string name;
        bool* flag = nullptr;
        std::optional<std::string>* value = nullptr;
        std::string missing;
    };
    const Option* Find(const std::string& name) const;

    std::vector<Option> options_;
    bool keepUnknown_ = false;
    bool endOfOptions_ = false;
    bool once_ = false;
    bool longOnly_ = false;
};
