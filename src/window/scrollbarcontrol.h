#pragma once
// CScrollBarControl: a window's own vertical scroll bar (WS_VSCROLL), with the
// Win32 contract: the bar does not move itself. Every use of it sends
// WM_VSCROLL to its window with MAKEWPARAM(code, position) and lParam 0, and
// the window moves the bar with SetScrollPos or SetScrollInfo
// (window/windowfunctions.h) if it wants to:
// - the arrows: SB_LINEUP / SB_LINEDOWN (repeated while held);
// - the track beside the thumb: SB_PAGEUP / SB_PAGEDOWN (repeated while held);
// - dragging the thumb: SB_THUMBTRACK with the thumb's position while it moves
//   (the thumb follows the mouse), SB_THUMBPOSITION with the final position on
//   release; the thumb then goes where the window put the bar;
// - the mouse wheel over the bar or its window: SB_LINEUP / SB_LINEDOWN;
// - every release of the mouse button after one of these: SB_ENDSCROLL.
// Positions and ranges are those of SCROLLINFO: a range min..max with a page,
// so the highest position is max - page + 1. A bar with nothing to scroll
// (page larger than the range) is shown disabled.

#include <QScrollBar>

constexpr int SB_VERT = 1;

// WM_VSCROLL codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;

// SCROLLINFO fields to set or get.
constexpr unsigned SIF_RANGE = 0x01;
constexpr unsigned SIF_PAGE = 0x02;
constexpr unsigned SIF_POS = 0x04;
constexpr unsigned SIF_TRACKPOS = 0x10;
constexpr unsigned SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct ScrollInfo {
    unsigned mask = SIF_ALL;
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;  // the thumb's position while dragged (get only)
};

class CScrollBarControl final : public QScrollBar {
  public:
    // A vertical bar that sends its messages to `window`, its parent.
    explicit CScrollBarControl(QWidget* window);

    // Sets the fields named in info.mask; the position is kept within the
    // range. Returns the position.
    int SetInfo(const ScrollInfo& info);
    ScrollInfo GetInfo() const;
    // Returns the former position.
    int SetPos(int pos);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void OnAction(int action);
    void OnMoved(int position);
    void OnReleased();
    void Send(int code, int position);
    void Apply();

    int min_ = 0;
    int max_ = 0;
    int page_ = 0;
    int pos_ = 0;
    bool releasing_ = false;  // inside the thumb's release
    bool sentSincePress_ = false;
};
