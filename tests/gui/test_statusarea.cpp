// The status line: the score text and where the score and the lesson name
// stand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>
#include <vector>

#include "gui/guitestsupport.h"
#include "platform/metrics.h"
#include "window/statusarea.h"
#include "window/windowfunctions.h"

namespace {

using guitest::PixelAt;

TEST(StatusAreaText, ScoreFormatPercentAndDone) {
    struct Case {
        int right, wrong, total;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {3, 1, 25, "  3 /   4 =  75% ( 25)"},
        {0, 0, 25, "  0 /   0 = 100% ( 25)"},  // no answers yet
        {2, 1, 3, "  2 /   3 =  66% (  3)"},   // truncated
        {7, 5, 0, "Done"},                     // whatever the counters hold
        {0, 0, 0, "Done"},
        {1000, 0, 1000, "1000 / 1000 = 100% (1000)"},
    };
    QWidget parent;
    CStatusArea status(&parent);
    for (const Case& c : cases) {
        status.right = c.right;
        status.wrong = c.wrong;
        status.total = c.total;
        EXPECT_EQ(status.ScoreText(), QString::fromLatin1(c.expected))
            << c.right << " " << c.wrong << " " << c.total;
    }
}

TEST(StatusAreaPaint, ScoreAtTheLeftNameAtTheRightInsideTheSunkenFrame) {
    QWidget parent;
    parent.resize(400, 100);
    CStatusArea status(&parent);
    MoveWindow(status.GetWindow(), 3, 60, 366, 24, true);
    status.right = 3;
    status.wrong = 1;
    status.total = 25;
    status.lessonName = QStringLiteral("lesson1.b5");
    const QImage image = guitest::Grab(status.GetWindow());
    guitest::SaveSnapshot(image, QStringLiteral("gui-status"));

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(PixelAt(image, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(image, 365, 23), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(image, 4, 12), face);

    // Text starts at unit x = 8 (the score's first ink after its two leading
    // blanks) and ends at W - unit x = 358; its top is (24 - unit y) / 2 = 4.
    const QRect inside(2, 2, 362, 20);
    const QRect ink = guitest::InkBounds(image, inside, face);
    ASSERT_FALSE(ink.isNull());
    const int blanks = QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("  "));
    EXPECT_GE(ink.left(), 8 + blanks);
    EXPECT_LE(ink.left(), 8 + blanks + 2);
    EXPECT_LE(ink.right(), 357);
    EXPECT_GE(ink.right(), 352);
    EXPECT_GE(ink.top(), 4);
    EXPECT_LE(ink.bottom(), 20);
    // Nothing between the score and the name.
    EXPECT_TRUE(guitest::InkBounds(image, QRect(200, 2, 60, 20), face).isNull());

    status.total = 0;
    status.lessonName.clear();
    const QImage done = guitest::Grab(status.GetWindow());
    const QRect doneInk = guitest::InkBounds(done, inside, face);
    EXPECT_LT(doneInk.width(), 60);
    EXPECT_GE(doneInk.left(), 8);
}

// A note stands where the name stands, cut short before the score; the study
// plan's line goes between them where it fits, else it is left out.
TEST(StatusAreaPaint, ANoteAndTheStudyLineNeverRunIntoEachOtherOrTheScore) {
    QWidget parent;
    parent.resize(400, 100);
    CStatusArea status(&parent);
    MoveWindow(status.GetWindow(), 3, 60, 366, 24, true);
    status.right = 3;
    status.wrong = 1;
    status.total = 25;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const QRect inside(2, 2, 362, 20);
    const int unitX = GetDialogBaseUnits().x;
    const int scoreRight =
        guitest::InkBounds(guitest::Grab(status.GetWindow()), inside, face).right();
    const QString study = QStringLiteral("Due today: 0, new: 2");

    struct Case {
        QString note;
        bool studyShown;
    };
    const Case cases[] = {
        {QStringLiteral("No sound"), true},
        {QStringLiteral("AR PL UKai TW is not installed: large characters are enlarged"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note.toStdString());
        status.note = c.note;
        status.studyText.clear();
        const QImage noteOnly = guitest::Grab(status.GetWindow());
        const QRect right(scoreRight + 1, 2, inside.right() - scoreRight, 20);
        const QRect noteInk = guitest::InkBounds(noteOnly, right, face);
        ASSERT_FALSE(noteInk.isNull());
        // A unit of room at least between the score and the note.
        EXPECT_GE(noteInk.left(), scoreRight + unitX);
        EXPECT_LE(noteInk.right(), 357);

        status.studyText = study;
        const QImage both = guitest::Grab(status.GetWindow());
        QRect changed;
        for (int y = 0; y < both.height(); ++y) {
            for (int x = 0; x < both.width(); ++x) {
                if (both.pixel(x, y) != noteOnly.pixel(x, y)) {
                    changed |= QRect(x, y, 1, 1);
                }
            }
        }
        EXPECT_EQ(!changed.isNull(), c.studyShown);
        if (!changed.isNull()) {
            EXPECT_GT(changed.left(), scoreRight);
            EXPECT_LT(changed.right(), noteInk.left());
        }
    }
}

}  // namespace
