// The drill window's settings, the main window's placement and the help book
// lookup: the Qt-free parts of the program.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/helpbook.h"
#include "app/placement.h"
#include "app/settings.h"
#include "support/tempdir.h"

// A default-constructed Settings must match a fresh start: normal mode, every boolean on except
// showHanzi, and tip number 0.
TEST(Settings, DefaultsAreThoseOfAFreshStart) {
    const Settings s;
    EXPECT_EQ(s.mode, DrillMode::kNormal);
    EXPECT_TRUE(s.showMeaning);
    EXPECT_TRUE(s.showReading);
    EXPECT_FALSE(s.showHanzi);
    EXPECT_TRUE(s.randomOrder);
    EXPECT_TRUE(s.largeStrokes);
    EXPECT_TRUE(s.feedback);
    EXPECT_TRUE(s.showCanvas);
    EXPECT_TRUE(s.showTips);
    EXPECT_EQ(s.tipNumber, 0u);
    EXPECT_EQ(s.strokeOrder, StrokeOrderSetting::kByLessonType);
    EXPECT_EQ(s.largeCharacters, LargeCharacters::kKai);  // handwriting
}

TEST(Settings, FlagsAreStoredUnderTheirNamesInOrder) {
    std::vector<std::string> names;
    for (const SettingsFlag& flag : kSettingsFlags) {
        names.emplace_back(flag.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"meaning", "reading", "kanji", "random", "lgStrokes",
                                               "feedback", "draw", "tips"}));
    // Each flag names its own field.
    for (const SettingsFlag& flag : kSettingsFlags) {
        Settings s;
        // flag.field is a pointer to a Settings member: flipping one flag and counting the fields
        // that differ from a default Settings must give exactly 1, so no two entries share a field
        // and none misses its own.
        s.*flag.field = !(s.*flag.field);
        int changed = 0;
        for (const SettingsFlag& other : kSettingsFlags) {
            changed += (s.*other.field != Settings().*other.field) ? 1 : 0;
        }
        EXPECT_EQ(changed, 1) << flag.name;
    }
}

TEST(Settings, ModeCodesAndTheirNameStrings) {
    // Casts of codes that name no mode must be rejected, while each named mode is accepted.
    EXPECT_FALSE(IsMode(static_cast<DrillMode>(119)));
    EXPECT_TRUE(IsMode(DrillMode::kNormal));
    EXPECT_TRUE(IsMode(DrillMode::kReview));
    EXPECT_FALSE(IsMode(static_cast<DrillMode>(124)));
    EXPECT_EQ(ModeNameString(DrillMode::kNormal), StringId::kNormalModeName);
    EXPECT_EQ(ModeNameString(DrillMode::kQuiz25), StringId::kQuiz25ModeName);
    EXPECT_EQ(ModeNameString(DrillMode::kQuiz50), StringId::kQuiz50ModeName);
    EXPECT_EQ(ModeNameString(DrillMode::kReview), StringId::kReviewModeName);
}

TEST(Placement, DefaultIsCentredByTheWorkAreaSize) {
    struct Case {
        int width, height;
        Placement expected;
    };
    const Case cases[] = {
        {1024, 738, {322, 94, 380, 550}},
        {1025, 739, {322, 94, 380, 550}},  // halves truncate
        {300, 500, {-40, -25, 380, 550}},  // smaller than the window: truncates toward zero
        {301, 501, {-39, -24, 380, 550}},
    };
    // The window is 380 by 550, placed at half the spare width and height: (1024 - 380) / 2 = 322
    // and (738 - 550) / 2 = 94; for 301 by 501 the spare is -79 and -49, giving -39 and -24 as the
    // halves truncate toward zero.
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultPlacement(c.width, c.height), c.expected) << c.width << "x" << c.height;
    }
}

TEST(Placement, WorkAreaChangeMovesOnlyRightAndBottomIn) {
    const ScreenRect work{0, 0, 1000, 700};
    struct Case {
        ScreenRect window;
        ScreenRect expected;
    };
    const Case cases[] = {
        // right edge 40 pixels outside: 40 narrower, left kept
        {{660, 100, 1040, 650}, {660, 100, 1000, 650}},
        {{100, 400, 480, 950}, {100, 400, 480, 700}},      // bottom moved in
        {{700, 500, 1200, 900}, {700, 500, 1000, 700}},    // both
        {{-50, -30, 330, 520}, {-50, -30, 330, 520}},      // left and top outside: kept
        {{100, 100, 480, 650}, {100, 100, 480, 650}},      // inside: unchanged
        {{1100, 100, 1480, 650}, {1100, 100, 1000, 650}},  // wholly right of it
    };
    for (const Case& c : cases) {
        // FitToWorkArea only pulls the right and bottom edges back to the work area's 1000 and
        // 700; left and top stay where they are, even outside it.
        EXPECT_EQ(FitToWorkArea(c.window, work), c.expected);
    }
}

TEST(HelpBook, FoundInTheFirstEntryThatHasIt) {
    TempDir first, second, third;
    third.Write(kHelpBookName, "<html></html>");
    second.Write(kHelpBookName, "<html></html>");
    // Directories are tried in list order, so second wins over third although both hold the book;
    // an empty list, or one without the book, gives nullopt.
    EXPECT_EQ(FindHelpDir({first.path(), second.path(), third.path()}), second.path());
    EXPECT_EQ(FindHelpDir({first.path()}), std::nullopt);
    EXPECT_EQ(FindHelpDir({}), std::nullopt);
}

TEST(HelpBook, AFolderOfThatNameDoesNotCount) {
    TempDir withFolder, good;
    ::mkdir(withFolder.File(kHelpBookName).c_str(), 0755);
    // The first directory holds a folder with the book's name, made by mkdir, and the lookup
    // passes over it to the regular file in good.
    good.Write(kHelpBookName, "x");
    EXPECT_EQ(FindHelpDir({withFolder.path(), good.path()}), good.path());
}
