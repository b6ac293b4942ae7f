/*
 * Keeps the scroll state (min_, max_, page_, pos_) apart from QScrollBar's own and pushes it into
 * the widget through Apply, which every setter calls. User actions never change pos_: OnAction,
 * OnMoved and OnReleased turn them into WM_VSCROLL messages to the parent, after which the slider
 * goes back to pos_. The press and release overrides bracket one gesture. sentSincePress_ records
 * whether any code went out, so that one SB_ENDSCROLL follows. releasing_ tells OnAction that a
 * SliderMove comes from within the release.
 */
#include "window/scrollbarcontrol.h"

#include <QMouseEvent>
#include <algorithm>

#include "window/message.h"

CScrollBarControl::CScrollBarControl(QWidget* window) : QScrollBar(Qt::Vertical, window) {
    setFocusPolicy(Qt::NoFocus);
    // Wheel turns stop here; the window hands its own wheel turns here.
    setAttribute(Qt::WA_NoMousePropagation);
    // The value moves only when the window sets it; while the thumb is
    // dragged only the slider position follows the mouse.
    setTracking(false);
    setSingleStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &CScrollBarControl::OnAction);
    connect(this, &QAbstractSlider::sliderMoved, this, &CScrollBarControl::OnMoved);
    connect(this, &QAbstractSlider::sliderReleased, this, &CScrollBarControl::OnReleased);
    Apply();
}

int CScrollBarControl::SetInfo(const ScrollInfo& info) {
    if (info.mask & SIF_RANGE) {
        min_ = info.min;
        // A max below min collapses the range to the single value min.
        max_ = std::max(info.min, info.max);
    }
    if (info.mask & SIF_PAGE) {
        // The page is kept between 0 and the number of positions in the range: min 0 and max 9
        // allow a page of 0 to 10.
        page_ = std::clamp(info.page, 0, max_ - min_ + 1);
    }
    if (info.mask & SIF_POS) {
        pos_ = info.pos;
    }
    Apply();
    return pos_;
}

ScrollInfo CScrollBarControl::GetInfo() const {
    ScrollInfo info;
    info.min = min_;
    info.max = max_;
    info.page = page_;
    info.pos = pos_;
    info.trackPos = isSliderDown() ? sliderPosition() : pos_;
    return info;
}

int CScrollBarControl::SetPos(int pos) {
    const int former = pos_;
    pos_ = pos;
    Apply();
    return former;
}

void CScrollBarControl::Apply() {
    // The highest reachable position: min 0, max 99 and page 10 give 90, and a page of 0 gives max
    // itself. It is never below min, so the clamp that follows always has a valid range.
    const int highest = std::max(min_, page_ > 0 ? max_ - page_ + 1 : max_);
    pos_ = std::clamp(pos_, min_, highest);
    // Blocks signals so that setting the range and value here does not come back as actions or
    // moves that send WM_VSCROLL.
    const QSignalBlocker blocker(this);
    setRange(min_, highest);
    setPageStep(page_);
    setValue(pos_);
    setSliderPosition(pos_);
    // With page 10 over the range 0..9, highest is 0, which equals min, so the bar is shown
    // disabled.
    setEnabled(highest > min_);
}

void CScrollBarControl::OnAction(int action) {
    // Read before anything resets the slider; for SliderMove it holds where the wheel wants the
    // bar to go.
    const int wanted = sliderPosition();
    switch (action) {
        case SliderSingleStepSub:
            Send(SB_LINEUP, 0);
            break;
        case SliderSingleStepAdd:
            Send(SB_LINEDOWN, 0);
            break;
        case SliderPageStepSub:
            Send(SB_PAGEUP, 0);
            break;
        case SliderPageStepAdd:
            Send(SB_PAGEDOWN, 0);
            break;
        case SliderToMinimum:
            Send(SB_TOP, 0);
            break;
        case SliderToMaximum:
            Send(SB_BOTTOM, 0);
            break;
        case SliderMove:
            if (isSliderDown()) {
                return;  // the thumb follows the mouse (OnMoved)
            }
            // While releasing_ is set, the move belongs to the thumb's release, which OnReleased
            // reports. Otherwise only the direction counts: one line up or down, however far the
            // wheel moved.
            if (!releasing_ && wanted != pos_) {
                Send(wanted < pos_ ? SB_LINEUP : SB_LINEDOWN, 0);  // the wheel
            }
            break;
        default:
            return;
    }
    // The bar goes where the window put it, not where the action would.
    setSliderPosition(pos_);
}

void CScrollBarControl::OnMoved(int position) {
    Send(SB_THUMBTRACK, position);
}

void CScrollBarControl::OnReleased() {
    Send(SB_THUMBPOSITION, sliderPosition());
    // The thumb returns to the position the window chose while it handled SB_THUMBPOSITION.
    setSliderPosition(pos_);
}

void CScrollBarControl::mousePressEvent(QMouseEvent* event) {
    sentSincePress_ = false;
    QScrollBar::mousePressEvent(event);
}

void CScrollBarControl::mouseReleaseEvent(QMouseEvent* event) {
    // Set only around the base class release, so a SliderMove it triggers is not taken for a wheel
    // turn.
    releasing_ = event->button() == Qt::LeftButton && isSliderDown();
    QScrollBar::mouseReleaseEvent(event);
    releasing_ = false;
    // A press after which no code was sent ends without SB_ENDSCROLL.
    if (sentSincePress_) {
        sentSincePress_ = false;
        Send(SB_ENDSCROLL, 0);
    }
}

void CScrollBarControl::Send(int code, int position) {
    if (code != SB_ENDSCROLL) {
        sentSincePress_ = true;
    }
    SendMessage(parentWidget(), WM_VSCROLL,
                MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(position)), 0);
}
