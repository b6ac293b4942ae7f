#pragma once
// The splash: bitmap 124 (240 x 240) in a window without frame, shown while
// the program starts.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "common/environment.h"

constexpr std::uint32_t kSplashMilliseconds = 3000;
constexpr int kSplashSize = 240;

// Where the splash goes: x = (work-area width - 240) / 2, y = (work-area
// height - 240) / 2 (by the work area's size alone, not offset by its left
// and top), 240 x 240.
QRect SplashRect(const QRect& workArea);

class CSplashWindow : public QWidget {
  public:
    // A top-level window at SplashRect(GetWorkArea()), not yet shown.
    CSplashWindow();

    const QImage& Picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

// Shows the splash and blocks for `milliseconds` (the environment's Sleep; the
// program's lets only painting go on meanwhile, input and posted messages
// wait), then hides and destroys it.
void ShowSplash(const Environment& environment, std::uint32_t milliseconds = kSplashMilliseconds);
