// Settings, placement and the hand-over value in the settings store.

#include <gtest/gtest.h>

#include <QFile>

#include "app/settingsio.h"
#include "gui/settingsfixture.h"
#include "platform/settingsstore.h"

TEST(ReadSettings, AFreshStoreGivesTheDefaults) {
    FreshSettings fresh;
    EXPECT_EQ(ReadSettings(), Settings());
}

// A stored flag counts as set only when it reads as exactly 1. So "2" and "11" turn meaning off
// although its default is on, while "x", which is no number, leaves each flag at its default:
// meaning on, kanji off.
TEST(ReadSettings, AFlagIsSetOnlyWhenItIsExactlyOne) {
    struct Case {
        const char* stored;
        bool meaning;  // default on
        bool kanji;    // default off
    };
    const Case cases[] = {
        {"1", true, true},    {"0", false, false}, {"2", false, false},
        {"11", false, false}, {"x", true, false},  // not a number: the default stays
    };
    for (const Case& c : cases) {
        // Each case gets a fresh store, so no value from the case before can leak into this one.
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("meaning"), QString::fromLatin1(c.stored));
        fresh.SetRaw(QStringLiteral("kanji"), QString::fromLatin1(c.stored));
        const Settings s = ReadSettings();
        EXPECT_EQ(s.showMeaning, c.meaning) << c.stored;
        EXPECT_EQ(s.showHanzi, c.kanji) << c.stored;
    }
}

// Mode names match exactly, case and spaces included. Lower case, a trailing blank, a missing
// space, empty text, a name padded to 50 characters and a bare number all give kNormal.
// ModeFromText must agree with ReadSettings in every case.
TEST(ReadSettings, ModeTextMustBeAModeNameExactly) {
    struct Case {
        QString stored;
        DrillMode mode;
    };
    const Case cases[] = {
        {QStringLiteral("Normal"), DrillMode::kNormal},
        {QStringLiteral("Quiz 25"), DrillMode::kQuiz25},
        {QStringLiteral("Quiz 50"), DrillMode::kQuiz50},
        {QStringLiteral("Review"), DrillMode::kReview},
        {QStringLiteral("review"), DrillMode::kNormal},
        {QStringLiteral("Review "), DrillMode::kNormal},
        {QStringLiteral("Quiz25"), DrillMode::kNormal},
        {QStringLiteral(""), DrillMode::kNormal},
        {QStringLiteral("Review") + QString(44, QLatin1Char(' ')), DrillMode::kNormal},  // 50 long
        {QStringLiteral("122"), DrillMode::kNormal},
    };
    for (const Case& c : cases) {
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("mode"), c.stored);
        EXPECT_EQ(ReadSettings().mode, c.mode) << c.stored.toStdString();
        EXPECT_EQ(ModeFromText(c.stored), c.mode);
    }
}

// The tip number comes back unchanged as an unsigned 32-bit value. 4000000000 lies beyond a signed
// int, so reading it through int would fail this case.
TEST(ReadSettings, TipNumberIsTakenAsStored) {
    for (const std::uint32_t tip : {0u, 6u, 9u, 4000000000u}) {
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("tipnum"), QString::number(tip));
        EXPECT_EQ(ReadSettings().tipNumber, tip);
    }
}

// Only the lower-case names are taken. "Taiwan" and "1" fall back to kByLessonType, the default.
TEST(ReadSettings, StrokeOrderIsOneOfItsNames) {
    const std::pair<const char*, StrokeOrderSetting> cases[] = {
        {"taiwan", StrokeOrderSetting::kTaiwan},
        {"mainland", StrokeOrderSetting::kMainland},
        {"auto", StrokeOrderSetting::kByLessonType},
        {"Taiwan", StrokeOrderSetting::kByLessonType},  // not a name: the default
        {"1", StrokeOrderSetting::kByLessonType},
    };
    for (const auto& [stored, order] : cases) {
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("strokeOrder"), QString::fromLatin1(stored));
        EXPECT_EQ(ReadSettings().strokeOrder, order) << stored;
    }
}

// Only "Kai" and "Ming" match. Any other text, an empty value among them, gives Kai.
TEST(ReadSettings, LargeCharactersMustBeAStyleNameExactly) {
    struct Case {
        QString stored;
        LargeCharacters style;
    };
    const Case cases[] = {
        {QStringLiteral("Kai"), LargeCharacters::kKai},
        {QStringLiteral("Ming"), LargeCharacters::kMing},
        {QStringLiteral("ming"), LargeCharacters::kKai},
        {QStringLiteral("Ming "), LargeCharacters::kKai},
        {QStringLiteral("1"), LargeCharacters::kKai},
        {QString(), LargeCharacters::kKai},
    };
    for (const Case& c : cases) {
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("largeChars"), c.stored);
        EXPECT_EQ(ReadSettings().largeCharacters, c.style) << c.stored.toStdString();
    }
}

// Every field is set away from its default, so a value that was never written would show up. Flags
// are stored as 0 or 1 under short keys. "reading" is 1 because s leaves it at its default. The
// last check proves the full round trip.
TEST(WriteSettings, WritesEveryValueAndReadsBack) {
    FreshSettings fresh;
    Settings s;
    s.mode = DrillMode::kQuiz50;
    s.showMeaning = false;
    s.showHanzi = true;
    s.randomOrder = false;
    s.largeStrokes = false;
    s.feedback = false;
    s.showCanvas = false;
    s.showTips = false;
    s.tipNumber = 5;
    s.strokeOrder = StrokeOrderSetting::kMainland;
    s.largeCharacters = LargeCharacters::kMing;
    ASSERT_TRUE(WriteSettings(s));

    EXPECT_EQ(fresh.Raw(QStringLiteral("mode")).toString(), QStringLiteral("Quiz 50"));
    const std::pair<const char*, int> flags[] = {
        {"meaning", 0},   {"reading", 1},  {"kanji", 1}, {"random", 0},
        {"lgStrokes", 0}, {"feedback", 0}, {"draw", 0},  {"tips", 0},
    };
    for (const auto& [name, value] : flags) {
        EXPECT_EQ(fresh.Raw(QString::fromLatin1(name)).toInt(), value) << name;
    }
    EXPECT_EQ(fresh.Raw(QStringLiteral("tipnum")).toInt(), 5);
    EXPECT_EQ(fresh.Raw(QStringLiteral("strokeOrder")).toString(), QStringLiteral("mainland"));
    EXPECT_EQ(fresh.Raw(QStringLiteral("largeChars")).toString(), QStringLiteral("Ming"));
    EXPECT_EQ(ReadSettings(), s);
}

// In an empty store sayReading reads off and hintAfter reads 3.
TEST(ReadSettings, SayingTheReadingAndTheHintAfterMissesStandAfterTheTipNumber) {
    {
        FreshSettings fresh;
        const Settings s = ReadSettings();
        EXPECT_FALSE(s.sayReading);
        EXPECT_EQ(s.hintAfter, 3);
    }
    const struct {
        QString say;
        QString hint;
        bool sayReading;
        int hintAfter;
    } cases[] = {
        {QStringLiteral("1"), QStringLiteral("0"), true, 0},
        {QStringLiteral("2"), QStringLiteral("5"), false, 5},    // a flag is set only by 1
        {QStringLiteral("0"), QStringLiteral("400"), false, 9},  // at most 9
    };
    // hintAfter is capped: 400 reads as 9. As with the other flags, sayReading is on only for "1".
    for (const auto& c : cases) {
        FreshSettings fresh;
        fresh.SetRaw(QStringLiteral("sayReading"), c.say);
        fresh.SetRaw(QStringLiteral("hintAfter"), c.hint);
        const Settings s = ReadSettings();
        EXPECT_EQ(s.sayReading, c.sayReading) << c.say.toStdString();
        EXPECT_EQ(s.hintAfter, c.hintAfter) << c.hint.toStdString();
    }
    // The values written are 1 and 7, and they must read back equal to s.
    FreshSettings fresh;
    Settings s;
    s.sayReading = true;
    s.hintAfter = 7;
    ASSERT_TRUE(WriteSettings(s));
    EXPECT_EQ(fresh.Raw(QStringLiteral("sayReading")).toInt(), 1);
    EXPECT_EQ(fresh.Raw(QStringLiteral("hintAfter")).toInt(), 7);
    EXPECT_EQ(ReadSettings(), s);
}

// Code 130 matches no mode name. The stored "Review" stays untouched, yet the call still succeeds
// and writes the other values: meaning, on by default, becomes 1.
TEST(WriteSettings, AnUnknownModeCodeWritesNoMode) {
    FreshSettings fresh;
    fresh.SetRaw(QStringLiteral("mode"), QStringLiteral("Review"));
    Settings s;
    s.mode = static_cast<DrillMode>(130);
    ASSERT_TRUE(WriteSettings(s));
    EXPECT_EQ(fresh.Raw(QStringLiteral("mode")).toString(), QStringLiteral("Review"));
    EXPECT_EQ(fresh.Raw(QStringLiteral("meaning")).toInt(), 1);
}

// The default is 380 x 550, centred: (1024 - 380) / 2 = 322 and (738 - 550) / 2 = 94. The work
// area at (50, 30) gives the same numbers, so only its size counts, not its offset.
TEST(Placement, FirstRunIsCentredOnTheWorkArea) {
    FreshSettings fresh;
    const CSettingsStore store;
    EXPECT_EQ(LoadPlacement(store, QRect(0, 0, 1024, 738)), (Placement{322, 94, 380, 550}));
    // Offset work areas do not move the default.
    EXPECT_EQ(LoadPlacement(store, QRect(50, 30, 1024, 738)), (Placement{322, 94, 380, 550}));
}

TEST(Placement, SavedRectangleComesBackAsPositionAndSize) {
    FreshSettings fresh;
    // QRect's right and bottom are inclusive, so (100, 50)-(599, 699) is 500 x 650. The keys
    // "right" and "bottom" hold that width and height, not edges.
    SavePlacement(QRect(QPoint(100, 50), QPoint(599, 699)));  // (100, 50)-(600, 700)
    EXPECT_EQ(fresh.Raw(QStringLiteral("left")).toInt(), 100);
    EXPECT_EQ(fresh.Raw(QStringLiteral("top")).toInt(), 50);
    EXPECT_EQ(fresh.Raw(QStringLiteral("right")).toInt(), 500);
    EXPECT_EQ(fresh.Raw(QStringLiteral("bottom")).toInt(), 650);
    const CSettingsStore store;
    EXPECT_EQ(LoadPlacement(store, QRect(0, 0, 1024, 738)), (Placement{100, 50, 500, 650}));

    // Negative positions are kept as they are, not pulled back onto the work area.
    SavePlacement(QRect(-20, -8, 380, 550));  // partly off the screen
    EXPECT_EQ(LoadPlacement(store, QRect(0, 0, 1024, 738)), (Placement{-20, -8, 380, 550}));
}

// Each missing key takes its own default. Left 7 and 400 under "bottom" are stored; top 94 and
// width 380 come from the centred default.
TEST(Placement, MissingValuesTakeTheirDefaultsOneByOne) {
    FreshSettings fresh;
    fresh.SetRaw(QStringLiteral("left"), 7);
    fresh.SetRaw(QStringLiteral("bottom"), 400);
    const CSettingsStore store;
    EXPECT_EQ(LoadPlacement(store, QRect(0, 0, 1024, 738)), (Placement{7, 94, 380, 400}));
}

TEST(Placement, WorkAreaChangeNarrowsAWindowThatStandsOut) {
    // The right edge 40 pixels outside the new work area: 40 narrower, left kept.
    EXPECT_EQ(FitWindowToWorkArea(QRect(700, 100, 364, 500), QRect(0, 0, 1024, 768)),
              QRect(700, 100, 324, 500));
    EXPECT_EQ(FitWindowToWorkArea(QRect(100, 300, 380, 550), QRect(0, 0, 1024, 800)),
              QRect(100, 300, 380, 500));
    EXPECT_EQ(FitWindowToWorkArea(QRect(-10, -10, 380, 550), QRect(0, 0, 1024, 800)),
              QRect(-10, -10, 380, 550));
}

// ReadToOpen does not clear the value. A second, new store sees it too, so the value lives in the
// backing settings and not in the object. A path with blanks and non-ASCII text comes back intact,
// and an empty store gives an empty string.
TEST(ToOpen, StaysStoredAfterReading) {
    FreshSettings fresh;
    CSettingsStore store;
    EXPECT_EQ(ReadToOpen(store), QString());
    StoreToOpen(store, QStringLiteral("/home/u/cards/Lektion 1 ü.b5"));
    EXPECT_EQ(ReadToOpen(store), QStringLiteral("/home/u/cards/Lektion 1 ü.b5"));
    EXPECT_EQ(ReadToOpen(CSettingsStore()), QStringLiteral("/home/u/cards/Lektion 1 ü.b5"));
}
