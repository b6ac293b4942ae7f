#pragma once
// CTouchableJpnDisplay: a character display on which a tap on a character
// plays its stroke order (AnimateStrokes), slower the longer the button was
// held. A press and release that moved the mouse more than 3 pixels in all is a
// drag, not a tap.
//
// The hold time (the window's environment's GetTickCount) is limited to 450-3000 ms and
// gives the base pause hold / 15, doubled when large strokes are off and the
// glyphs are under 24 pixels, and whenever no large data file is named (so
// 60-400 ms with the main window's names). The character's key comes from its
// cell and the lesson type (StrokeKeyTextFor); a character without one plays
// nothing.

#include <QString>
#include <cstdint>
#include <functional>

#include "display/jpndisplay.h"
#include "lesson/lessontype.h"
#include "strokes/animatestrokes.h"

class CTouchableJpnDisplay : public CJpnDisplay {
  public:
    // The file names are bare names of stroke data found along the search path
    // (at most 349 characters are kept; empty opens nothing). The main window
    // gives empty large names and "strokescht.dat" / "strokescht.ind".
    CTouchableJpnDisplay(CHBFTouchableFont* font, int width, int height, QWidget* parent,
                         const QString& largeStrokeDataFile, const QString& largeStrokeIndexFile,
                         const QString& strokeDataFile, const QString& strokeIndexFile,
                         const QBrush* background, int alignment, int markHeight);

    // The "lgStrokes" setting: true plays in the popup.
    void SetLargeStrokes(bool largeStrokes) { largeStrokes_ = largeStrokes; }
    bool GetLargeStrokes() const { return largeStrokes_; }
    // The lesson type of the cells shown (LessonType::kBig5 ...): how a
    // character finds its stroke data. Big5 until set.
    void SetLessonType(LessonType lessonType) { lessonType_ = lessonType; }
    LessonType GetLessonType() const { return lessonType_; }
    const StrokeFileNames& GetStrokeFiles() const { return files_; }
    // Called instead on a tap that finds no two-byte character (between or
    // beside the glyphs, or on a one-byte cell); unset: such a tap does
    // nothing. The reading row says the reading.
    void SetTapWithoutCharacter(std::function<void()> handler) {
        tapWithoutCharacter_ = std::move(handler);
    }

    // The rectangle of cell `index` of the row shown, laid out in `box` with
    // the display's font: the glyph box of the fitted row (fonts/rowlayout.h)
    // with left offset 0. Needs a font.
    Rect CellRect(int index, const Rect& box, int alignment);
    // The first cell of the row whose CellRect holds (x, y), edges included;
    // -1 for none (also for an empty row or without a font).
    int FindCellAt(int x, int y, const Rect& box, int alignment);

    // Starts a press: the time and a fresh drag count.
    void OnLButtonDown(unsigned flags, int x, int y) override;
    // Ends the press; a tap on a character animates it before this returns.
    void OnLButtonUp(unsigned flags, int x, int y) override;

  protected:
    CTouchableJpnDisplay(DeferCreation, CHBFTouchableFont* font, const QString& largeStrokeDataFile,
                         const QString& largeStrokeIndexFile, const QString& strokeDataFile,
                         const QString& strokeIndexFile, int alignment, int markHeight);

  private:
    RowLayout LayOutIn(const Rect& box, int alignment);
    // The base pause of an animation after holding the button `held` ms.
    std::uint32_t DelayFor(std::uint32_t held);
    void Tap(int x, int y);

    std::uint32_t pressTime_ = 0;
    bool pressed_ = false;
    bool largeStrokes_ = true;
    LessonType lessonType_ = LessonType::kBig5;
    StrokeFileNames files_;
    std::function<void()> tapWithoutCharacter_;
};
