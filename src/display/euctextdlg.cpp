/*
 * Shows long text or a row of lesson cells in a modal, fixed-size dialog that holds a scrollable
 * text window. The caller constructs a CEUCTextDlg, which becomes the current viewer, then sets
 * text or a row, a font and a brush, and calls Run. Run builds the dialog window and calls
 * OnInitDialog, which places the dialog and creates the scroll window with the content. Run then
 * blocks in exec. Every event of the dialog, and the key presses of the scroll window, pass
 * through EUCTextDlgProc to the current viewer's handlers. Enter, Esc, the close box and losing
 * activation all close the dialog. The closing_ flag makes sure that only the first of these
 * closes it.
 */
#include "display/euctextdlg.h"

#include <QKeyEvent>
#include <algorithm>

#include "common/diag.h"
#include "display/eucwndscrollable.h"
#include "platform/metrics.h"
#include "resources/dialogtemplates.h"
#include "window/message.h"
#include "window/windowfunctions.h"

// The dialog's window title.
const char16_t* const CEUCTextDlg::kCaption = u"Taldoru Full-Text";

namespace {

// Class name passed to the scroll window's Create.
const QString kScrollWindowClass = QStringLiteral("EUCWNDSCROLLABLE");

// Shared by all dialogs: events always go to the viewer constructed most recently that still
// exists.
CEUCTextDlg* currentViewer = nullptr;

bool EUCTextDlgProc(QDialog* dialog, QEvent* event);

// The viewer's top-level window: a fixed-size dialog with a caption and a
// close box. Its events go to EUCTextDlgProc; so do the keys that reach the
// scroll window, as a dialog takes Enter and Esc before its controls.
class CEUCTextDialogWindow final : public QDialog {
  public:
    explicit CEUCTextDialogWindow(QWidget* owner) : QDialog(owner) {
        // A customized frame with only a title, a system menu and a close box.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        setWindowTitle(QString::fromUtf16(CEUCTextDlg::kCaption));
        const DialogBaseUnits units = GetDialogBaseUnits();
        // Dialog units become pixels: x per 4 units across, y per 8 down. For example, base units
        // 8 by 16 turn 200 by 100 units into 400 by 200 pixels.
        setFixedSize(CEUCTextDlg::kWidthUnits * units.x / 4,
                     CEUCTextDlg::kHeightUnits * units.y / 8);
        // The platform window, so that the frame is known when the dialog is
        // placed.
        create();
    }

    // After this, the scroll window's events pass through eventFilter first.
    void TakeKeysOf(QWidget* window) { window->installEventFilter(this); }

    // Enter on the dialog itself, and the close box.
    void accept() override { Command(IDOK); }
    // Routed through Command instead of QDialog's own handling, so the viewer learns of the close.
    void reject() override { Command(IDCANCEL); }

  protected:
    bool event(QEvent* event) override {
        // Events the procedure does not consume still reach QDialog.
        return EUCTextDlgProc(this, event) || QDialog::event(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses are routed; all other events of the watched window go on as usual.
        if (event->type() == QEvent::KeyPress && EUCTextDlgProc(this, event)) {
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

  private:
    void Command(int id) {
        // With a current viewer, its OnCommand closes the dialog and sets closing_; otherwise the
        // dialog ends directly.
        if (CEUCTextDlg* viewer = CEUCTextDlg::Current()) {
            viewer->OnCommand(this, id);
        } else {
            done(id);
        }
    }
};

bool EUCTextDlgProc(QDialog* dialog, QEvent* event) {
    OutputDiagnostic("EUCTextDlgProc:\t");
    CEUCTextDlg* viewer = CEUCTextDlg::Current();
    // Without a viewer, every event is left to Qt.
    if (viewer == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    // Return and Enter both give IDOK. Consuming the key stops QDialog from
                    // handling it a second time.
                    viewer->OnCommand(dialog, IDOK);
                    return true;
                case Qt::Key_Escape:
                    viewer->OnCommand(dialog, IDCANCEL);
                    return true;
                default:
                    return false;
            }
        case QEvent::WindowDeactivate:
            // These cases notify the viewer but return false, so Qt still handles the event.
            viewer->OnDeactivate(dialog);
            return false;
        case QEvent::Resize:
            viewer->OnSize(dialog);
            return false;
        case QEvent::Move:
            viewer->OnWindowPosChanged(dialog);
            return false;
        case QEvent::FocusIn:
            viewer->OnSetFocus(dialog);
            return false;
        case QEvent::Paint:
            viewer->OnPaint(dialog);
            return false;
        default:
            break;
    }
    CMessageEvent* message = CMessageEvent::From(event);
    // Only a change of the work area is handled: the dialog is fitted again, and the message is
    // answered with 1 and accepted.
    if (message != nullptr && message->message == WM_SETTINGCHANGE &&
        message->wParam == SPI_SETWORKAREA) {
        viewer->OnSettingChange(dialog);
        message->result = 1;
        message->accept();
        return true;
    }
    return false;
}

// Gives the dialog the outer rectangle (x, y, width, height).
void PlaceDialog(QDialog* dialog, int x, int y, int width, int height) {
    // The frame is the difference between the outer and client sizes; it is known because the
    // constructor created the platform window. For example, an outer size of 420 by 240 with a 20
    // by 40 frame gives a client of 400 by 200.
    const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
    dialog->setFixedSize(std::max(width - frame.width(), 0), std::max(height - frame.height(), 0));
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moves `start` back so that `length` from it ends within [low, high), then no
// further than `low`.
int KeepWithin(int start, int length, int low, int high) {
    // For example, start 900, length 300 and range [0, 1000) give 700. A length of 1200 gives
    // -200, which is then raised to 0, so the start never passes low.
    return std::max(std::min(start, high - length), low);
}

}  // namespace

CEUCTextDlg::CEUCTextDlg() {
    // A viewer constructed later takes over the events.
    currentViewer = this;
}

CEUCTextDlg::~CEUCTextDlg() {
    // Tears down any dialog and scroll window still left.
    DestroyWindow(dialog_.data());
    scrollWindow_.reset();
    if (currentViewer == this) {
        currentViewer = nullptr;
    }
}

CEUCTextDlg* CEUCTextDlg::Current() {
    return currentViewer;
}

void CEUCTextDlg::SetText(std::string_view text) {
    // Text after the first zero byte is dropped. The row is emptied so that OnInitDialog shows the
    // text.
    text_.assign(text.substr(0, text.find('\0')));
    row_ = JpnCharList();
}

void CEUCTextDlg::SetRow(const JpnCharList& cells, LessonType lessonType) {
    text_.clear();
    // The cells are copied. A non-empty row is shown in place of any text.
    row_ = cells;
    rowType_ = lessonType;
}

void CEUCTextDlg::SetFont(CHBFTouchableFont* font) {
    font_ = font;
}

void CEUCTextDlg::SetBrush(const QBrush* brush) {
    brush_ = brush;
}

int CEUCTextDlg::Run(QWidget* owner) {
    auto* dialog = new CEUCTextDialogWindow(owner);
    dialog_ = dialog;
    // The scroll window must exist before its keys are taken over.
    OnInitDialog(dialog);
    // Reset before exec, so that the first deactivation or command of this run closes the dialog.
    closing_ = false;
    if (scrollWindow_ != nullptr) {
        dialog->TakeKeysOf(scrollWindow_->GetWindow());
    }
    // Blocks until done is called; the result is the id passed to done.
    const int result = dialog->exec();
    // (The dialog is gone already if its owner was destroyed meanwhile.)
    DestroyWindow(dialog_.data());
    dialog_ = nullptr;
    scrollWindow_.reset();
    return result;
}

bool CEUCTextDlg::Close(QDialog* dialog, int result) {
    // Only the low 16 bits of the result reach done; IDOK and IDCANCEL pass unchanged.
    dialog->done(result & 0xFFFF);
    return true;
}

bool CEUCTextDlg::OnSize(QDialog* dialog) {
    if (scrollWindow_ == nullptr || scrollWindow_->GetWindow() == nullptr) {
        return false;
    }
    // The scroll window covers the dialog's whole client area.
    MoveWindow(scrollWindow_->GetWindow(), 0, 0, dialog->width(), dialog->height(), false);
    return true;
}

bool CEUCTextDlg::OnWindowPosChanged(QDialog* dialog) {
    // A move lays the window out the same way as a resize.
    return OnSize(dialog);
}

bool CEUCTextDlg::OnPaint(QDialog* /*dialog*/) {
    // EUCTextDlgProc ignores this result and returns false, so QDialog still paints.
    return true;
}

bool CEUCTextDlg::OnDestroy(QDialog* /*dialog*/) {
    return true;
}

void CEUCTextDlg::OnInitDialog(QDialog* dialog) {
    const Rect own = GetWindowRect(dialog);
    const QRect work = GetWorkArea();
    QWidget* owner = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    const Rect over = owner != nullptr ? GetWindowRect(owner)
                                       : Rect{work.left(), work.top(), work.left() + work.width(),
                                              work.top() + work.height()};
    // The dialog is never larger than the work area.
    const int width = std::min(own.Width(), work.width());
    const int height = std::min(own.Height(), work.height());
    // Centred over the owner, within the work area.
    const int x = KeepWithin(over.left + (over.Width() - width) / 2, width, work.left(),
                             work.left() + work.width());
    const int y = KeepWithin(over.top + (over.Height() - height) / 2, height, work.top(),
                             work.top() + work.height());

    scrollWindow_.reset();
    scrollWindow_ = std::make_unique<CEUCWndScrollable>();
    // Made at the client size the dialog has now, so that its scroll bar has
    // its width before the dialog is shown.
    scrollWindow_->Create(0, 0, dialog->width(), dialog->height(), dialog, font_, brush_,
                          kScrollWindowClass);
    PlaceDialog(dialog, x, y, width, height);
    // Fits the scroll window to the client size the placement produced.
    OnWindowPosChanged(dialog);
    // An empty row shows text_; after a SetRow with no cells, that text is empty too.
    if (row_.IsEmpty()) {
        scrollWindow_->SetText(text_, false);
    } else {
        scrollWindow_->SetRow(row_, false, rowType_);
    }
    // Key presses then reach the scroll window and pass through the dialog's event filter.
    SetFocus(scrollWindow_->GetWindow());
}

bool CEUCTextDlg::OnSetFocus(QDialog* /*dialog*/) {
    if (scrollWindow_ != nullptr) {
        // Focus that reaches the dialog is passed on to the scroll window.
        SetFocus(scrollWindow_->GetWindow());
    }
    return true;
}

void CEUCTextDlg::OnSettingChange(QDialog* dialog) {
    const Rect now = GetWindowRect(dialog);
    const QRect work = GetWorkArea();
    // The current position is kept where possible; the size shrinks to the new work area, and the
    // dialog is pulled inside it.
    const int width = std::min(now.Width(), work.width());
    const int height = std::min(now.Height(), work.height());
    PlaceDialog(dialog, KeepWithin(now.left, width, work.left(), work.left() + work.width()),
                KeepWithin(now.top, height, work.top(), work.top() + work.height()), width, height);
}

void CEUCTextDlg::OnCommand(QDialog* dialog, int id) {
    // Set before Close, so that the deactivation a close may bring does not close the dialog again
    // with IDCANCEL.
    closing_ = true;
    Close(dialog, id);
}

void CEUCTextDlg::OnDeactivate(QDialog* dialog) {
    // Losing activation closes the viewer with IDCANCEL, but only when no close is under way.
    if (closing_) {
        return;
    }
    closing_ = true;
    Close(dialog, IDCANCEL);
}
