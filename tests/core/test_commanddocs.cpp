// What is said about the commands besides --help says what --help says: the
// man pages of taldoru and taldoru-tool name every command and option, none
// that --help lacks, with the version the programs print (as the AppStream
// metainfo does); taldoru-tool's bash completion offers the same commands and
// options, the values of options and the lesson files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/commandline.h"
#include "support/testpaths.h"
#include "support/toolrun.h"

namespace {

const std::string kResources = std::string(testpaths::SourceDir()) + "/src/resources";

// A man page's source with roff's escaped minus signs as plain hyphens.
std::string ManPage(const std::string& name) {
    std::string text = ReadText(kResources + "/man/" + name);
    EXPECT_FALSE(text.empty()) << name;
    return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// Every long option named in a text ("--no-splash", "--data-dir"; "--" alone
// is no option).
std::set<std::string> LongOptions(const std::string& text) {
    std::set<std::string> options;
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// The lines of a man page section, from its .SH line to the next one.
std::string Section(const std::string& page, const std::string& title) {
    const std::size_t start = page.find("\n.SH " + title + "\n");
    if (start == std::string::npos) {
        ADD_FAILURE() << "no section " << title;
        return "";
    }
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// taldoru-tool's commands in its help, each with its line of arguments.
std::vector<std::pair<std::string, std::string>> HelpCommands(const std::string& help) {
    std::vector<std::pair<std::string, std::string>> commands;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (std::regex_match(line, match, std::regex(R"(  ([a-z]+)( .*)?)"))) {
            commands.emplace_back(match[1].str(), match[2].str());
        }
    }
    return commands;
}

// What the bash completion offers for the words of a command line (the last
// one being completed), run in `folder`.
std::set<std::string> Complete(const std::vector<std::string>& words,
                               const std::string& folder = ".") {
    TempDir capture;
    std::string command =
        "cd " + ShellQuote(folder) + " && bash -c " +
        ShellQuote("source " + ShellQuote(kResources + "/completion/taldoru-tool") +
                   "; COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
                   "_taldoru_tool; printf '%s\\n' \"${COMPREPLY[@]}\"") +
        " _";
    for (const std::string& word : words) {
        command += " " + ShellQuote(word);
    }
    command += " >" + ShellQuote(capture.File("out")) + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::set<std::string> offered;
    std::istringstream lines(ReadText(capture.File("out")));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            offered.insert(line);
        }
    }
    return offered;
}

// The version in a man page's .TH line: `.TH NAME 1 DATE "Taldoru CHT X" ...`.
std::string ManVersion(const std::string& page) {
    std::smatch match;
    std::regex_search(page, match, std::regex(R"re(\n\.TH \S+ 1 \S+ "Taldoru CHT ([0-9.]+)")re"));
    return match.size() > 1 ? match[1].str() : "";
}

}  // namespace

TEST(ManPages, TaldoruNamesTheOptionsOfItsHelp) {
    const std::string page = ManPage("taldoru.1");
    EXPECT_EQ(LongOptions(page), LongOptions(HelpText()));
    // Each option has its own entry in OPTIONS.
    const std::string options = Section(page, "OPTIONS");
    for (const std::string& option : LongOptions(HelpText())) {
        EXPECT_TRUE(std::regex_search(options, std::regex("\n\\.BI? " + option + "[ \n]")))
            << option;
    }
    EXPECT_EQ(ManVersion(page), kProgramVersion);
}

TEST(ManPages, TaldoruToolNamesEveryCommandAndOptionOfItsHelp) {
    const ToolRun help = RunTool({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string page = ManPage("taldoru-tool.1");

    // "  NAME ARGS" lines in the help; ".TP\n.B NAME ..." entries in COMMANDS.
    std::set<std::string> helpCommands;
    for (const auto& [name, arguments] : HelpCommands(help.out)) {
        helpCommands.insert(name);
    }
    ASSERT_GE(helpCommands.size(), 10u);
    std::set<std::string> pageCommands;
    const std::string commands = Section(page, "COMMANDS");
    const std::regex entry(R"(\n\.TP\n\.B ([a-z]+)[ \n])");
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), entry);
         it != std::sregex_iterator(); ++it) {
        pageCommands.insert((*it)[1].str());
    }
    EXPECT_EQ(pageCommands, helpCommands);

    std::set<std::string> helpOptions = LongOptions(help.out);
    helpOptions.insert("--help");  // the help's own option, which it does not list
    EXPECT_EQ(LongOptions(page), helpOptions);
    EXPECT_EQ(ManVersion(page), kProgramVersion);
}

TEST(ManPages, TheMetainfoReleaseIsTheProgramsVersion) {
    const std::string metainfo = ReadText(kResources + "/desktop/org.taldoru.cht.metainfo.xml");
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(metainfo, match, std::regex(R"re(<release version="([^"]+)")re")));
    EXPECT_EQ(match[1].str(), kProgramVersion);
}

TEST(BashCompletion, OffersTheCommandsAndOptionsOfTheHelp) {
    const ToolRun help = RunTool({"--help"});
    ASSERT_EQ(help.status, 0);
    std::set<std::string> commands = {"--help"};
    for (const auto& [name, arguments] : HelpCommands(help.out)) {
        commands.insert(name);
        EXPECT_EQ(Complete({"taldoru-tool", name, "--"}), LongOptions(arguments)) << name;
    }
    EXPECT_EQ(Complete({"taldoru-tool", ""}), commands);
    EXPECT_EQ(Complete({"taldoru-tool", "ch"}), (std::set<std::string>{"check"}));
}

TEST(BashCompletion, OffersTheValuesOfOptionsAndLessonFiles) {
    struct Case {
        std::vector<std::string> words;
        std::set<std::string> offered;
    };
    const Case values[] = {
        {{"taldoru-tool", "drill", "--mode", ""}, {"normal", "quiz25", "quiz50", "review"}},
        {{"taldoru-tool", "drill", "--order", "r"}, {"random"}},
        {{"taldoru-tool", "import", "--delimiter", ""}, {"tab", "comma", "semicolon"}},
        {{"taldoru-tool", "strokes", "--type", "e"}, {"euk"}},
        {{"taldoru-tool", "drill", "--seed", ""}, {}},
    };
    for (const Case& c : values) {
        EXPECT_EQ(Complete(c.words), c.offered) << c.words[c.words.size() - 2];
    }

    // Lessons in any letter case and folders; fonts for glyph; any file to import.
    TempDir dir;
    for (const char* name : {"a.b5", "B.GB", "c d.kf", "notes.txt", "dxib5p.hbf"}) {
        dir.Write(name, "x");
    }
    std::filesystem::create_directory(dir.File("more"));
    const Case files[] = {
        {{"taldoru-tool", "check", ""}, {"a.b5", "B.GB", "c d.kf", "more"}},
        {{"taldoru-tool", "drill", "--no-save", "c"}, {"c d.kf"}},
        {{"taldoru-tool", "glyph", ""}, {"dxib5p.hbf", "more"}},
        {{"taldoru-tool", "import", "n"}, {"notes.txt"}},
        {{"taldoru-tool", "coverage", "--data-dir", ""}, {"more"}},
    };
    for (const Case& c : files) {
        EXPECT_EQ(Complete(c.words, dir.path()), c.offered) << c.words[1];
    }
}
