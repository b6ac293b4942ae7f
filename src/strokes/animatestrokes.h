#pragma once
// The stroke-order animation of one character: its grid cells filled one after
// another in the window-text colour, with pauses, either in place over the
// character in its display or in the "StrokeWin" popup (strokes/strokewin.h).
//
// It runs synchronously: the caller (a display's button release) gets control
// back when the animation is over. Meanwhile the wait cursor shows, every wait
// goes through the display's environment (CBaseWindow::Env; the program's
// Sleep, platform/timing.h, holds user input until the end while painting
// goes on), and each cell is painted at once (PaintNow), so it appears while
// the thread waits. The stroke data are found along the environment's search
// path.

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

class CBaseWindow;

// The stroke data files a display plays from: bare names found along the
// search path; an empty name opens nothing.
struct StrokeFileNames {
    std::string strokeData;  // normal data: one compact cell list, 16 x 16
    std::string strokeIndex;
    std::string largeStrokeData;  // large data: strokes of wide cells, 24 x 24
    std::string largeStrokeIndex;
};

// What the animation uses of the display that asks.
struct StrokeDisplay {
    CBaseWindow* window = nullptr;  // the display: its window, parent, bounds, frame
    int glyphWidth = 0;             // of the display's font
    int glyphHeight = 0;
    StrokeFileNames files;
};

// Plays the character whose key is `keyText` (four hexadecimal digits) for
// `display`. `delay` is the base pause in milliseconds; `large` the display's
// large-strokes flag; `rect` the character's cell in the display's client
// coordinates. The way:
// - large: the popup with large data at half the delay, else with normal data
//   at the delay;
// - not large, glyphs taller than 16 pixels: large data in place, else the
//   popup with normal data;
// - not large, glyphs of 16 pixels or less: normal data in place.
// A character without data shows nothing. Pauses (milliseconds):
//   popup, large data:     15 steps first, a step before each cell, 15 after each stroke
//   popup, normal data:    a step before each cell
//   in place, large data:  15 steps first, a step after each cell, 15 after each stroke
//   in place, normal data: the delay before each cell
// with step = delay / 2 for large data.
void AnimateStrokes(const std::string& keyText, const StrokeDisplay& display, std::uint32_t delay,
                    bool large, const Rect& rect);
