#pragma once
// The program's own artwork, drawn in code: the splash picture, the program
// icon, the About box icon and the background pattern. Everything is drawn on
// demand; an icon keeps each size it has drawn.

#include <QIcon>
#include <QImage>

constexpr int IDI_PROGRAM = 101;  // the program icon (window, desktop entry)
constexpr int IDB_SPLASH = 124;   // the splash picture, 240 x 240
constexpr int IDB_PATTERN = 126;  // the background pattern, 640 x 10
constexpr int IDI_ABOUT = 1038;   // the About box icon

// The bitmap resource `id` (124 or 126); a null image for any other id.
QImage LoadBitmapResource(int id);

// The icon resource `id` (101 or 1038) at the sizes 16, 24, 32, 48, 64, 128
// and 256, each drawn the first time it is asked for (other sizes are scaled
// from the next larger one); a null icon for any other id.
QIcon LoadIconResource(int id);

// One image of an icon resource at `size` x `size` pixels.
QImage DrawIcon(int id, int size);

// 640 x 10: the upper five rows white at the left, fading between x = 180 and
// x = 286 into pale cyan RGB(205, 255, 255) up to the right edge; the lower
// five rows white.
QImage DrawPatternBitmap();

// 240 x 240: the character 中 with its stroke order on a seal, the program's
// name below. Text needs a QGuiApplication.
QImage DrawSplashPicture();
