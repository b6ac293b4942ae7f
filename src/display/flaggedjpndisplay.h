#pragma once
// CFlaggedJpnDisplay: a touchable display that also marks, under each
// character, the stroke data it lacks: a blue cross under the left half when it
// has no stroke-order data (flag bit 0 clear), an orange one under the right
// half when it has no stroke feedback data (bit 1 clear). The marks take the
// display's mark height under the glyphs. A reading row's flags are all 3.

#include "common/ptrarray.h"
#include "display/touchablejpndisplay.h"

class CFlaggedJpnDisplay : public CTouchableJpnDisplay {
  public:
    // As CTouchableJpnDisplay.
    CFlaggedJpnDisplay(CHBFTouchableFont* font, int width, int height, QWidget* parent,
                       const QString& largeStrokeDataFile, const QString& largeStrokeIndexFile,
                       const QString& strokeDataFile, const QString& strokeIndexFile,
                       const QBrush* background, int alignment, int markHeight);

    // SetChars, then a copy of the flag bytes (one per cell, the card's
    // characterFlags). A cell without a byte is drawn without marks.
    void SetCharsAndFlags(const JpnCharList& cells, const CByteArray& flags);
    const CByteArray& GetFlags() const { return flags_; }

    // The frame, then the row with its marks (DrawFlaggedChars).
    void OnPaint(CDeviceContext& dc) override;

  private:
    CByteArray flags_;
};
