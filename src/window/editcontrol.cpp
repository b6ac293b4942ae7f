/*
 * An edit control made of a QWidget holding a single QLineEdit or QPlainTextEdit; which one is
 * fixed at construction. The outer widget paints the background and the optional sunken edge
 * itself. The inner widget is transparent, so the brush the parent answers to WM_CTLCOLOREDIT or
 * WM_CTLCOLORSTATIC shows through. The text colour the parent sets on the context is copied into
 * the inner palette on each paint. Text changes and focus changes of the inner widget become
 * WM_COMMAND notifications to the parent.
 */
#include "window/editcontrol.h"

#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/colors.h"
#include "platform/metrics.h"
#include "platform/screendevicecontext.h"
#include "window/bevel.h"
#include "window/message.h"

namespace {

// The text widgets draw only their text: the control paints what is beneath.
void ShowTextOnly(QWidget* widget) {
    // Turning auto fill off and making the Base brush transparent leave the background to the
    // control's paintEvent.
    widget->setAutoFillBackground(false);
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Base, Qt::transparent);
    // SetTextColor later changes only the Active and Inactive groups, so this disabled colour
    // stays.
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(GetSysColor(COLOR_GRAYTEXT)));
    widget->setPalette(palette);
}

}  // namespace

CEditControl::CEditControl(const QString& text, unsigned style, unsigned extendedStyle,
                           unsigned controlId, QWidget* parent)
    : QWidget(parent),
      controlId_(controlId),
      readOnly_((style & ES_READONLY) != 0),
      clientEdge_((extendedStyle & WS_EX_CLIENTEDGE) != 0) {
    QWidget* shown = nullptr;
    if (style & ES_MULTILINE) {
        lines_ = new QPlainTextEdit(this);
        lines_->setFrameShape(QFrame::NoFrame);
        // ES_AUTOHSCROLL turns wrapping off; a horizontal bar is never shown either way.
        lines_->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap
                                                         : QPlainTextEdit::WidgetWidth);
        lines_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lines_->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        lines_->document()->setDocumentMargin(1);
        lines_->setReadOnly(readOnly_);
        // Both the viewport, which draws the text, and the frame around it get the transparent
        // palette.
        ShowTextOnly(lines_->viewport());
        ShowTextOnly(lines_);
        // settingText_ is true during SetText, so a multi-line control sends no EN_CHANGE for its
        // own SetText. The single-line connection below has no such check.
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            if (!settingText_) {
                Notify(EN_CHANGE);
            }
        });
        shown = lines_;
    } else {
        line_ = new QLineEdit(this);
        line_->setFrame(false);
        line_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line_->setReadOnly(readOnly_);
        ShowTextOnly(line_);
        connect(line_, &QLineEdit::textChanged, this, [this] { Notify(EN_CHANGE); });
        shown = line_;
    }
    // The filter turns focus changes of the inner widget into EN_SETFOCUS and EN_KILLFOCUS. As the
    // focus proxy, the inner widget also receives focus given to the control.
    shown->installEventFilter(this);
    setFocusProxy(shown);
    SetText(text);
}

void CEditControl::SetText(const QString& text) {
    QString plain = text;
    // Each "\r\n" pair becomes "\n"; a lone "\n" is kept. Example: "a\r\nb" becomes "a\nb".
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    settingText_ = true;
    if (lines_ != nullptr) {
        lines_->setPlainText(plain);
    } else {
        line_->setText(plain);
        // A new text shows from its start, the caret before its first character.
        line_->setCursorPosition(0);
    }
    settingText_ = false;
}

QString CEditControl::Text() const {
    if (lines_ != nullptr) {
        // Multi-line text comes back with "\r\n": "a\nb" returns as "a\r\nb". Single-line text is
        // returned unchanged.
        return lines_->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    return line_->text();
}

void CEditControl::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (lines_ != nullptr) {
        lines_->setReadOnly(readOnly);
    } else {
        line_->setReadOnly(readOnly);
    }
    // Repaint, because the read-only state decides which colour message paintEvent sends and which
    // default brush it uses.
    update();
}

QWidget* CEditControl::TextWidget() const {
    return lines_ != nullptr ? static_cast<QWidget*>(lines_) : line_;
}

bool CEditControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextWidget()) {
        if (event->type() == QEvent::FocusIn) {
            Notify(EN_SETFOCUS);
        } else if (event->type() == QEvent::FocusOut) {
            Notify(EN_KILLFOCUS);
        }
    }
    // Events are only observed, never consumed: the inner widget still receives them.
    return QWidget::eventFilter(watched, event);
}

void CEditControl::paintEvent(QPaintEvent* /*event*/) {
    // The parent chooses the colours on a context of its own for every paint.
    CScreenDeviceContext screen;
    CDeviceContext& colors = screen;  // the message carries the base's address
    // Read-only or disabled controls ask with WM_CTLCOLORSTATIC and default to COLOR_BTNFACE;
    // editable ones ask with WM_CTLCOLOREDIT and default to COLOR_WINDOW.
    const bool asStatic = readOnly_ || !isEnabled();
    const auto* chosen = reinterpret_cast<const QBrush*>(
        SendMessage(parentWidget(), asStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                    reinterpret_cast<WPARAM>(&colors), reinterpret_cast<LPARAM>(this)));
    const QBrush brush =
        chosen != nullptr ? *chosen : GetSysColorBrush(asStatic ? COLOR_BTNFACE : COLOR_WINDOW);
    // Only the text colour is read from the context; its background mode and background colour are
    // ignored.
    SetTextColor(ToQColor(colors.GetTextColor()));

    QPainter painter(this);
    const int edge = Edge();
    // Setting the brush origin at the inner corner of the edge makes a pattern brush start there.
    // The fill stays inside the edge, which the bevel then covers.
    painter.setBrushOrigin(edge, edge);
    painter.fillRect(rect().adjusted(edge, edge, -edge, -edge), brush);
    if (clientEdge_) {
        CDeviceContext dc(painter);
        DrawBevel({0, 0, width(), height()}, dc, true, false);
    }
}

void CEditControl::resizeEvent(QResizeEvent* /*event*/) {
    const int edge = Edge();
    // The inner widget covers the area inside the edge. Example: with a 1-pixel border and a
    // client edge, a 100 x 20 control places it at (2,2) at 96 x 16.
    TextWidget()->setGeometry(rect().adjusted(edge, edge, -edge, -edge));
}

void CEditControl::Notify(unsigned code) {
    SendMessage(parentWidget(), WM_COMMAND, MAKEWPARAM(controlId_, code),
                reinterpret_cast<LPARAM>(this));
}

void CEditControl::SetTextColor(const QColor& color) {
    QWidget* text = TextWidget();
    QPalette palette = text->palette();
    // If both groups already hold the colour, the method returns early, so the palette is not set
    // again on every paint.
    if (palette.color(QPalette::Active, QPalette::Text) == color &&
        palette.color(QPalette::Inactive, QPalette::Text) == color) {
        return;
    }
    palette.setColor(QPalette::Active, QPalette::Text, color);
    palette.setColor(QPalette::Inactive, QPalette::Text, color);
    text->setPalette(palette);
    if (lines_ != nullptr) {
        // The multi-line text is drawn in the viewport, which needs the colour too.
        lines_->viewport()->setPalette(palette);
    }
}

int CEditControl::Edge() const {
    // Two rings, each a border wide.
    return clientEdge_ ? 2 * std::max(GetSystemMetrics(SM_CXBORDER), 1) : 0;
}
