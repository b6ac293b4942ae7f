#pragma once
// CDrawAreaWithText: a drawing surface that shows a text over its strokes
// (the drill window's welcome text), black, centred and wrapped at word
// boundaries, 20 pixels in from the sides and 15 from the top. The text may
// cover the frame; strokes never do.

#include <QBrush>
#include <QString>
#include <optional>

#include "strokes/drawarea.h"

class CDrawAreaWithText : public CDrawArea {
  public:
    // Creates the "DrawAreaWithText" window at (0, 0), size 0 x 0, as a child
    // of `parent`, with `background` as its class background; no text.
    CDrawAreaWithText(QWidget* parent, const QBrush& background);

    // Paints as CDrawArea, then the text.
    void OnPaint(CDeviceContext& dc) override;

    // The text shown from the next paint on; nullopt shows none. The caller
    // repaints when it wants the change seen at once.
    void SetText(std::optional<QString> text) { text_ = std::move(text); }
    const std::optional<QString>& GetText() const { return text_; }

  private:
    std::optional<QString> text_;
};
