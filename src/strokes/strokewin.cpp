/*
 * Runs the stroke popup. RunStrokeWin creates a CStrokeWinDialog and sends it WM_INITDIALOG, and
 * the dialog's event handler does all the work inside that one call. Play places the popup over
 * the owner and creates the inner CStrokeWin. It then reads the character's record from the
 * request's file and passes each cell, scaled to pixels by CellAt, to FillCell. FillCell paints
 * the cell at once and keeps it for later repaints. When playback ends, the inner window is
 * destroyed and released, and the dialog destroys itself before the handler returns.
 */
#include "strokes/strokewin.h"

#include "common/environment.h"
#include "platform/devicecontext.h"
#include "platform/metrics.h"
#include "strokes/storablecelllist.h"
#include "strokes/storablestrokelist.h"
#include "strokes/strokeplayback.h"
#include "window/message.h"
#include "window/windowfunctions.h"

namespace {

// Cell sizes of the two grids in the 48 x 48 area.
constexpr int kLargeCellSize = 2;   // 24 x 24
constexpr int kNormalCellSize = 3;  // 16 x 16

// Maps a grid cell to its pixel square: with size 3, cell (2, 4) gives {11, 17, 14, 20}.
Rect CellAt(const CCell& cell, int size) {
    const int left = kStrokeWinOrigin + size * cell.x;
    const int top = kStrokeWinOrigin + size * cell.y;
    return {left, top, left + size, top + size};
}

}  // namespace

CStrokeWin::CStrokeWin(QWidget* parent) {
    Init(0, 0, kStrokeWinSize, kStrokeWinSize, parent, QStringLiteral("StrokeWin"));
}

void CStrokeWin::PaintFrame() {
    // Paints straight away through PaintNow instead of waiting for OnPaint.
    PaintNow(GetWindow(), {0, 0, kStrokeWinSize, kStrokeWinSize}, true,
             [this](CDeviceContext& dc) { DrawFrame(dc, true); });
}

void CStrokeWin::FillCell(const Rect& cell) {
    // The cell is kept before it is painted, so a repaint arriving at any later point, including
    // during a pause, draws it again with the others.
    cells_.push_back(cell);
    PaintNow(GetWindow(), cell, true,
             [cell](CDeviceContext& dc) { dc.FillRect(cell, GetSysColorBrush(COLOR_WINDOWTEXT)); });
}

// Rebuilds the whole window: the frame first, then every kept cell in fill order, so the cells lie
// over the frame's interior.
void CStrokeWin::OnPaint(CDeviceContext& dc) {
    DrawFrame(dc, true);
    const QBrush ink = GetSysColorBrush(COLOR_WINDOWTEXT);
    for (const Rect& cell : cells_) {
        dc.FillRect(cell, ink);
    }
}

CStrokeWinDialog::CStrokeWinDialog(QWidget* owner, StrokeWinRequest request)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint), request_(std::move(request)) {
    setObjectName(QStringLiteral("StrokeWinDialog"));
    // The popup shows the animation only; the owner stays the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Placing measures the frame, which Qt knows only once the window exists.
    winId();
}

CStrokeWinDialog::~CStrokeWinDialog() = default;

bool CStrokeWinDialog::event(QEvent* event) {
    const CMessageEvent* message = CMessageEvent::From(event);
    // Every event other than the WM_INITDIALOG message goes to QDialog unchanged.
    if (message == nullptr || message->message != WM_INITDIALOG) {
        return QDialog::event(event);
    }
    event->accept();
    // Play blocks for the whole animation, so RunStrokeWin's SendMessage returns only after it and
    // DestroyWindow are done.
    Play();
    // Ends the popup from inside this handler; the widget is freed later.
    DestroyWindow(this);
    return true;
}

void CStrokeWinDialog::Play() {
    // The waits are those of the display that asked.
    const Environment& environment = request_.display != nullptr && request_.display->window
                                         ? request_.display->window->Env()
                                         : ProcessEnvironment();
    // The inner window has the dialog as its parent, and child_ owns it until the end of Play.
    child_ = std::make_unique<CStrokeWin>(this);
    // Without a parent widget the screen is the owner rectangle: on a 1920-pixel-wide screen the
    // popup's left is (1920 - 58) / 2 = 931, with its top at 48.
    Rect owner{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parentWidget() != nullptr) {
        owner = GetWindowRect(parentWidget());
    }
    SetWindowPos(this, HWND_TOP, owner.left + (owner.Width() - kStrokeWinSize) / 2,
                 owner.top + kStrokeWinTopOffset, kStrokeWinSize, kStrokeWinSize, SWP_FRAMECHANGED);
    ShowWindow(this, SW_SHOW);
    // The frame is painted before any cell, so the cells appear inside a visible frame.
    child_->PaintFrame();

    CFile& file = request_.file;
    // The pause always comes before each cell here, and request_.step is used as given.
    const StrokeTiming timing{request_.step, false};
    if (request_.large) {
        CStorableStrokeList strokes;
        // The record is read and the file closed before playback, so the file is not held open
        // through the animation.
        file.Seek(request_.offset);
        strokes.Read(file, false);
        file.Close();
        PlayStrokes(
            strokes, timing,
            [this](const CCell& cell) { child_->FillCell(CellAt(cell, kLargeCellSize)); },
            environment);
    } else {
        CStorableCellList cells;
        file.Seek(request_.offset);
        cells.Read(file, true);
        file.Close();
        PlayCells(
            cells, timing,
            [this](const CCell& cell) { child_->FillCell(CellAt(cell, kNormalCellSize)); },
            environment);
    }

    // The inner window is destroyed before child_ releases it, so the popup has no child left when
    // it destroys itself.
    DestroyWindow(child_->GetWindow());
    child_.reset();
}

void RunStrokeWin(QWidget* owner, StrokeWinRequest request) {
    // The dialog is owned by the owner's top-level window, or by nothing for a null owner. It is
    // heap-allocated because it outlives this function until Qt frees it.
    auto* popup =
        new CStrokeWinDialog(owner != nullptr ? owner->window() : nullptr, std::move(request));
    SendMessage(popup, WM_INITDIALOG, 0, 0);
    // The popup has destroyed itself; Qt frees it when the event loop turns.
}
