/*
 * Helpers shared by the two combo rows: the button's size from the dialog base units, the hidden
 * "..." button, its place at the right end of the row, and the width left to the row.
 */
#include "display/combolayout.h"

#include "platform/metrics.h"
#include "window/buttoncontrol.h"
#include "window/windowfunctions.h"

ComboButtonSize ComboButtonSizeNow() {
    const int unit = GetDialogBaseUnits().x;
    // For example, a base unit of 8 gives a width of 24 and a gap of 2, because the division is
    // integer.
    return {3 * unit, unit / 3};
}

CButtonControl* MakeComboButton(QWidget* window, unsigned id) {
    auto* button = new CButtonControl(QStringLiteral("..."), BS_PUSHBUTTON, id, window);
    // Made hidden; each row's layout decides when it shows.
    button->hide();
    return button;
}

void PlaceComboButton(QWidget* button, const Rect& rowBounds, int buttonWidth) {
    MoveWindow(button, rowBounds.Width() - buttonWidth, 0, buttonWidth, rowBounds.Height(), true);
}

int ComboRowWidth(int rowWidth, bool withButton, int buttonWidth, int buttonGap) {
    // The row and the button together use the whole width: the gap lies between them.
    return withButton ? rowWidth - buttonGap - buttonWidth : rowWidth;
}
