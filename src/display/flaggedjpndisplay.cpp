/*
 * The base is built with DeferCreation and the window is made only in this constructor's body,
 * once the object is complete. The display keeps one flag byte per cell beside its cells and
 * paints both through the font.
 */
#include "display/flaggedjpndisplay.h"

#include "common/environment.h"

CFlaggedJpnDisplay::CFlaggedJpnDisplay(CHBFTouchableFont* font, int width, int height,
                                       QWidget* parent, const QString& largeStrokeDataFile,
                                       const QString& largeStrokeIndexFile,
                                       const QString& strokeDataFile,
                                       const QString& strokeIndexFile, const QBrush* background,
                                       int alignment, int markHeight)
    : CTouchableJpnDisplay(DeferCreation{}, font, largeStrokeDataFile, largeStrokeIndexFile,
                           strokeDataFile, strokeIndexFile, alignment, markHeight) {
    Create(background, width, height, parent);
}

void CFlaggedJpnDisplay::SetCharsAndFlags(const JpnCharList& cells, const CByteArray& flags) {
    SetChars(cells);
    // The former flags are dropped first, so a shorter flag list leaves later cells unmarked
    // rather than with stale bytes.
    flags_.RemoveAll();
    for (const std::uint8_t flag : flags) {
        flags_.Add(flag);
    }
}

void CFlaggedJpnDisplay::OnPaint(CDeviceContext& dc) {
    PaintRow(dc, [&](int width, int height) {
        Env().OutputDiagnostic("CFlaggedJpnDisplay::OnPaint\n");
        // The whole row is drawn from the origin at the size PaintRow passes. The flags,
        // alignment, mark height and scroll offset all go to the font.
        GetFont()->DrawFlaggedChars(dc, 0, 0, width, height, GetCells(), flags_, GetAlignment(),
                                    GetMarkHeight(), GetScrollOffset());
    });
}
