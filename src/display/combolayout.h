#pragma once
// What the two combo rows (display/comboeditdisplay.h, display/
// combojpndisplay.h) share: the "..." button, its size and the width left to
// the row beside it.

#include <QString>

#include "platform/wintypes.h"

class CButtonControl;
class QWidget;

struct ComboButtonSize {
    int width = 0;  // three horizontal dialog base units
    int gap = 0;    // a third of one, between the row and the button
};

// From the dialog base units in force.
ComboButtonSize ComboButtonSizeNow();

// The "..." push button with control id `id`, made hidden in `window`.
CButtonControl* MakeComboButton(QWidget* window, unsigned id);

// Places the button at the right end of a row with the given bounds, as high
// as the row.
void PlaceComboButton(QWidget* button, const Rect& rowBounds, int buttonWidth);

// The width the row window takes: the whole row, or less the button and the
// gap when the button shows.
int ComboRowWidth(int rowWidth, bool withButton, int buttonWidth, int buttonGap);
