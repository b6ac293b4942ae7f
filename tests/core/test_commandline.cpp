// The desktop program's command line: each form, its options in any order,
// "--" before a lesson named like an option, and what fits no form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commandline.h"

namespace {

// Puts "taldoru" in front as argv[0], so each case lists only the arguments after the program
// name; the vector outlives the ParseCommandLine call, so the pointers from data() stay valid for
// it.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "taldoru");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

// One accepted command line: its arguments and the whole CommandLine they must produce, compared
// field by field by ExpectSame.
struct Case {
    std::vector<const char*> arguments;
    CommandLine expected;
};

// Mode keeps its default-made value; splash true and quitWhenPainted false match a line with
// neither option, so Start("a.b5", false) stands for a line carrying --no-splash.
CommandLine Start(std::string lesson, bool splash = true, bool quitWhenPainted = false) {
    CommandLine line;
    line.lesson = std::move(lesson);
    line.splash = splash;
    line.quitWhenPainted = quitWhenPainted;
    return line;
}

// The defaults are what a screenshot line without --size, --press or --seed must give: a 380x550
// size, zero presses and no seed.
CommandLine Screenshot(std::string file, std::string lesson, LayoutSize size = {380, 550},
                       int presses = 0, std::optional<std::uint32_t> seed = std::nullopt) {
    CommandLine line;
    line.mode = ProgramMode::kScreenshot;
    line.screenshotFile = std::move(file);
    line.lesson = std::move(lesson);
    line.screenshotSize = size;
    line.presses = presses;
    line.seed = seed;
    return line;
}

// No default size, because a bare --layout is a usage error.
CommandLine Layout(LayoutSize size, bool noCanvas, std::string lesson) {
    CommandLine line;
    line.mode = ProgramMode::kLayout;
    line.layoutSize = size;
    line.noCanvas = noCanvas;
    line.lesson = std::move(lesson);
    return line;
}

// For --help and --version, where every other field must stay as a default-made CommandLine has
// it.
CommandLine Mode(ProgramMode mode) {
    CommandLine line;
    line.mode = mode;
    return line;
}

// Each field is compared on its own, so a failure names the field; a field added to CommandLine
// goes unchecked until it is listed here.
void ExpectSame(const CommandLine& actual, const CommandLine& expected) {
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.lesson, expected.lesson);
    EXPECT_EQ(actual.splash, expected.splash);
    EXPECT_EQ(actual.quitWhenPainted, expected.quitWhenPainted);
    EXPECT_EQ(actual.layoutSize, expected.layoutSize);
    EXPECT_EQ(actual.noCanvas, expected.noCanvas);
    EXPECT_EQ(actual.screenshotFile, expected.screenshotFile);
    EXPECT_EQ(actual.screenshotSize, expected.screenshotSize);
    EXPECT_EQ(actual.presses, expected.presses);
    EXPECT_EQ(actual.seed, expected.seed);
}

}  // namespace

TEST(CommandLine, EachFormWithItsOptions) {
    // Besides each form, the cases fix that options may stand before or after the lesson, that a
    // lesson starting with one dash needs no "--", that "--" makes the next argument the lesson
    // even when it reads as an option, and that --press takes 0 through 10000 and --seed 0 through
    // 4294967295.
    const Case cases[] = {
        {{}, Start("")},
        {{"cards/beginner.b5"}, Start("cards/beginner.b5")},
        {{"my cards/a b.b5"}, Start("my cards/a b.b5")},
        {{"-x.b5"}, Start("-x.b5")},
        {{"--no-splash", "a.b5"}, Start("a.b5", false)},
        {{"a.b5", "--no-splash"}, Start("a.b5", false)},
        {{"--quit-when-painted", "--no-splash"}, Start("", false, true)},
        {{"--", "--odd.b5"}, Start("--odd.b5")},
        {{"--no-splash", "--", "--no-splash"}, Start("--no-splash", false)},
        {{"--help"}, Mode(ProgramMode::kHelp)},
        {{"--version"}, Mode(ProgramMode::kVersion)},
        {{"--screenshot", "q.png", "a.b5"}, Screenshot("q.png", "a.b5")},
        {{"--screenshot", "q.png", "--size", "720x450", "--press", "2", "a.b5"},
         Screenshot("q.png", "a.b5", {720, 450}, 2)},
        {{"--screenshot", "q.png", "a.b5", "--press", "0", "--size", "1x1"},
         Screenshot("q.png", "a.b5", {1, 1}, 0)},
        {{"--screenshot", "q.png", "--press", "10000", "--", "--a.b5"},
         Screenshot("q.png", "--a.b5", {380, 550}, 10000)},
        {{"--screenshot", "q.png", "--seed", "0", "a.b5"},
         Screenshot("q.png", "a.b5", {380, 550}, 0, 0u)},
        {{"--screenshot", "q.png", "--seed", "4294967295", "--press", "1", "a.b5"},
         Screenshot("q.png", "a.b5", {380, 550}, 1, 4294967295u)},
        // A start's --no-splash is taken and changes nothing.
        {{"--screenshot", "q.png", "--no-splash", "a.b5"}, Screenshot("q.png", "a.b5")},
        {{"--screenshot", "q.png", "a.b5", "--no-splash", "--press", "1"},
         Screenshot("q.png", "a.b5", {380, 550}, 1)},
        {{"--layout", "372x496"}, Layout({372, 496}, false, "")},
        {{"--layout", "800x500", "--no-canvas", "a.b5"}, Layout({800, 500}, true, "a.b5")},
        {{"--layout", "800x500", "a.b5", "--no-canvas"}, Layout({800, 500}, true, "a.b5")},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* argument : c.arguments) {
            shown += std::string(argument) + " ";
        }
        // The cases have no names, so the joined arguments are attached to every failure
        // ExpectSame reports.
        SCOPED_TRACE(shown);
        ExpectSame(Parse(c.arguments), c.expected);
    }
}

TEST(CommandLine, WhatFitsNoFormIsAUsageError) {
    // These cover a second lesson, a repeated option, an option from another form, an empty
    // argument, a missing file or value, a zero dimension, an upper-case X in a size, and --press
    // or --seed just outside its range.
    const std::vector<std::vector<const char*>> wrong = {
        {"a.b5", "b.b5"},
        {"--no-splash", "--no-splash"},
        {"--splash"},
        {"--help", "a.b5"},
        {"--version", "--help"},
        {"a.b5", "--help"},
        {""},
        {"--screenshot"},
        {"--screenshot", "q.png"},
        {"--screenshot", "--size", "10x10", "a.b5"},
        {"--screenshot", "q.png", "--size", "a.b5"},
        {"--screenshot", "q.png", "--size", "0x10", "a.b5"},
        {"--screenshot", "q.png", "--size", "10x10", "--size", "10x10", "a.b5"},
        {"--screenshot", "q.png", "--press", "-1", "a.b5"},
        {"--screenshot", "q.png", "--press", "10001", "a.b5"},
        {"--screenshot", "q.png", "--press", "1x", "a.b5"},
        {"--screenshot", "q.png", "--no-splash", "--no-splash", "a.b5"},
        {"--screenshot", "q.png", "a.b5", "b.b5"},
        {"--screenshot", "q.png", "--seed", "4294967296", "a.b5"},
        {"--screenshot", "q.png", "--seed", "-1", "a.b5"},
        {"--screenshot", "q.png", "--seed", "1", "--seed", "1", "a.b5"},
        {"--seed", "1", "a.b5"},
        {"--layout"},
        {"--layout", "372X496"},
        {"--layout", "0x496"},
        {"--layout", "372x496", "--wide"},
        {"--layout", "372x496", "a.b5", "b.b5"},
        {"--layout", "372x496", "--no-canvas", "--no-canvas"},
    };
    for (const auto& arguments : wrong) {
        std::string shown;
        for (const char* argument : arguments) {
            // Each argument is quoted so the empty-string case shows up as '' in the failure
            // message.
            shown += std::string("'") + argument + "' ";
        }
        // Only the mode is checked; the other fields of a usage error are left unconstrained.
        EXPECT_EQ(Parse(arguments).mode, ProgramMode::kUsageError) << shown;
    }
}

// Usage text must carry each form's synopsis, help text must contain the whole usage text and each
// option name, and the version text must match exactly, trailing newline included.
TEST(CommandLine, TextsNameEveryFormAndTheVersion) {
    const std::string usage = UsageText();
    for (const char* form : {"taldoru [--no-splash] [LESSON]", "--screenshot FILE",
                             "--layout WIDTHxHEIGHT", "--help | --version"}) {
        EXPECT_NE(usage.find(form), std::string::npos) << form;
    }
    const std::string help = HelpText();
    EXPECT_NE(help.find(usage), std::string::npos);
    for (const char* option :
         {"--no-splash", "--quit-when-painted", "--size", "--press", "--no-canvas"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(VersionText(), "Taldoru CHT 6.0.38932.1\n");
}
