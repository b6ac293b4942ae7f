// The program's own artwork: sizes, the background pattern's colours, and
// snapshots to look at.

#include <gtest/gtest.h>

#include "gui/guitestsupport.h"
#include "resources/artwork.h"

TEST(Artwork, PatternFadesIntoPaleCyanOnTheUpperHalf) {
    const QImage pattern = LoadBitmapResource(IDB_PATTERN).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(pattern.size(), QSize(640, 10));
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF cyan = RGB(205, 255, 255);
    for (int y = 0; y < 10; ++y) {
        const bool upper = y < 5;
        EXPECT_EQ(guitest::PixelAt(pattern, 0, y), white) << y;
        EXPECT_EQ(guitest::PixelAt(pattern, 180, y), white) << y;
        EXPECT_EQ(guitest::PixelAt(pattern, 286, y), upper ? cyan : white) << y;
        EXPECT_EQ(guitest::PixelAt(pattern, 639, y), upper ? cyan : white) << y;
    }
    // The fade runs one way only: red falls, green and blue stay full.
    int lastRed = 255;
    for (int x = 0; x < 640; ++x) {
        const QColor c(pattern.pixel(x, 2));
        EXPECT_LE(c.red(), lastRed) << x;
        EXPECT_EQ(c.green(), 255);
        EXPECT_EQ(c.blue(), 255);
        lastRed = c.red();
    }
    const QColor middle(pattern.pixel(233, 0));
    EXPECT_GT(middle.red(), 205);
    EXPECT_LT(middle.red(), 255);
    guitest::SaveSnapshot(pattern.scaled(1280, 40), QStringLiteral("pattern126"));
}

TEST(Artwork, SplashAndIconsHaveTheirSizes) {
    const QImage splash = LoadBitmapResource(IDB_SPLASH);
    EXPECT_EQ(splash.size(), QSize(240, 240));
    guitest::SaveSnapshot(splash, QStringLiteral("splash124"));
    EXPECT_TRUE(LoadBitmapResource(125).isNull());

    for (const int id : {IDI_PROGRAM, IDI_ABOUT}) {
        const QIcon icon = LoadIconResource(id);
        ASSERT_FALSE(icon.isNull()) << id;
        // The drawn sizes, and sizes between and beyond them.
        for (const int size : {16, 32, 40, 48, 256, 300}) {
            EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << id;
        }
        EXPECT_EQ(icon.availableSizes().size(), 7) << id;
        // A size asked for is the drawn picture itself.
        EXPECT_EQ(icon.pixmap(48, 48).toImage(),
                  DrawIcon(id, 48).convertToFormat(icon.pixmap(48, 48).toImage().format()))
            << id;
        // Drawn, not empty: the middle is opaque.
        const QImage image = DrawIcon(id, 32);
        EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255) << id;
        guitest::SaveSnapshot(DrawIcon(id, 256), QStringLiteral("icon%1-256").arg(id));
        guitest::SaveSnapshot(DrawIcon(id, 32).scaled(128, 128),
                              QStringLiteral("icon%1-32x4").arg(id));
        guitest::SaveSnapshot(DrawIcon(id, 16).scaled(128, 128),
                              QStringLiteral("icon%1-16x8").arg(id));
    }
    EXPECT_TRUE(LoadIconResource(102).isNull());
}
