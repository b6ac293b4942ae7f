/*
 * Builds a fixed-size QDialog from a DialogTemplate found by id. The constructor sets the window
 * flags, caption and size, then AddControls makes one child widget per control template. Each
 * control is named by its id, so Control and ControlAs can find it again. Button clicks reach the
 * virtual OnCommand, which subclasses override. Placement is done in two steps: CentreOverOwner
 * centres the dialog and records how in centredClamped_, and showEvent repeats that once the
 * window system has given the dialog its frame. event() passes the work-area message on to
 * OnWorkAreaChanged.
 */
#include "app/templatedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVariant>

#include "platform/metrics.h"
#include "resources/artwork.h"
#include "resources/dialogtemplates.h"
#include "window/message.h"

namespace {

// The closed height of a drop-down list; its template height is the open list's.
constexpr int kDropDownClosedHeight = 12;
// The work-area notice: WM_SETTINGCHANGE (0x001A) with SPI_SETWORKAREA (0x2F).
constexpr unsigned kSettingChangeMessage = 0x001A;
constexpr WPARAM kWorkAreaChanged = 0x002F;
// Icons are shown at the system icon size.
constexpr int kIconPixels = 32;

// Converts by explicit length, so the view needs no terminating null.
QString Text(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// IDC_STATIC maps to "static" and any other id to its decimal form, so 1001 becomes "1001".
// Control looks widgets up through the same mapping.
QString ObjectName(int id) {
    return id == IDC_STATIC ? QStringLiteral("static") : QString::number(id);
}

}  // namespace

// Each value is scaled on its own. For example, with base units (7, 15), a width of 3 gives 21/4 =
// 5 pixels and a y of 12 gives 180/8 = 22.
QRect DialogUnitRect(int x, int y, int width, int height) {
    const DialogBaseUnits units = GetDialogBaseUnits();
    return QRect(x * units.x / 4, y * units.y / 8, width * units.x / 4, height * units.y / 8);
}

CTemplateDialog::CTemplateDialog(int templateId, QWidget* owner) : QDialog(owner) {
    const DialogTemplate* dialog = FindDialogTemplate(templateId);
    // For an unknown template id the dialog is left with its default flags and size, and with no
    // controls.
    if (dialog == nullptr) {
        return;
    }
    // A title bar without minimise or maximise boxes; the system menu and close box are added only
    // when the template asks for them.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog->systemMenu) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags);
    setWindowTitle(Text(dialog->caption));
    // The template's size is converted from dialog units at the origin, and the dialog is fixed at
    // that size so it cannot be resized.
    setFixedSize(DialogUnitRect(0, 0, dialog->width, dialog->height).size());
    AddControls(*dialog);
}

void CTemplateDialog::AddControls(const DialogTemplate& dialog) {
    // Every control is a child of the dialog and is placed in its client coordinates.
    for (const ControlTemplate& c : dialog.controls) {
        QWidget* control = nullptr;
        QRect rect = DialogUnitRect(c.x, c.y, c.width, c.height);
        switch (c.kind) {
            case ControlKind::kLabel: {
                auto* label = new QLabel(Text(c.text), this);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                label->setWordWrap(true);
                control = label;
                break;
            }
            case ControlKind::kDropDownList: {
                auto* list = new QComboBox(this);
                // Only the height is replaced. For example, with base unit y = 16, a template
                // height of 100 would give 200 pixels, while the closed height of 12 gives 24.
                rect.setHeight(DialogUnitRect(0, 0, 0, kDropDownClosedHeight).height());
                control = list;
                break;
            }
            case ControlKind::kCheckBox:
                control = new QCheckBox(Text(c.text), this);
                break;
            case ControlKind::kDefaultButton:
            case ControlKind::kButton: {
                auto* button = new QPushButton(Text(c.text), this);
                // Default buttons and plain buttons take the same path; only the default flag
                // differs.
                button->setDefault(c.kind == ControlKind::kDefaultButton);
                const int id = c.id;
                // The id is copied into the lambda, so each button reports its own id to
                // OnCommand.
                connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
                control = button;
                break;
            }
            case ControlKind::kReadOnlyEdit: {
                auto* edit = new QPlainTextEdit(this);
                edit->setReadOnly(true);
                edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
                edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                control = edit;
                break;
            }
            case ControlKind::kNumber: {
                auto* number = new QSpinBox(this);
                // For number controls, the template's resource field serves as the maximum.
                number->setRange(0, c.resource);
                control = number;
                break;
            }
            case ControlKind::kDecimal: {
                auto* number = new QDoubleSpinBox(this);
                number->setDecimals(2);
                number->setSingleStep(0.01);
                control = number;
                break;
            }
            case ControlKind::kEdit:
                control = new QLineEdit(this);
                break;
            case ControlKind::kIcon: {
                auto* icon = new QLabel(this);
                icon->setPixmap(LoadIconResource(c.resource).pixmap(kIconPixels, kIconPixels));
                // The icon's size is fixed at 32 by 32 pixels, whatever size the template gives.
                rect.setSize(QSize(kIconPixels, kIconPixels));
                control = icon;
                break;
            }
        }
        control->setObjectName(ObjectName(c.id));
        // The controlId property keeps the numeric id, IDC_STATIC included, alongside the object
        // name.
        control->setProperty("controlId", c.id);
        control->setGeometry(rect);
    }
}

QWidget* CTemplateDialog::Control(int id) const {
    // Controls without an id all share the name "static", so none of them is returned for
    // IDC_STATIC.
    if (id == IDC_STATIC) {
        return nullptr;
    }
    // Only the dialog's direct children are searched, so widgets inside a control are never
    // matched.
    return findChild<QWidget*>(ObjectName(id), Qt::FindDirectChildrenOnly);
}

void CTemplateDialog::CentreOverOwner(bool clampToZero) {
    // The owner counts through its top-level window, so a child widget passed as owner still
    // centres the dialog over the whole window.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner == nullptr) {
        return;
    }
    // Recorded only when there is an owner; showEvent centres again only when this has been set.
    centredClamped_ = clampToZero;
    const QRect ownerRect = owner->frameGeometry();
    QSize ownSize = frameGeometry().size();
    // Before the window system has framed the dialog, its frame size equals its client size, which
    // is how an unknown frame is detected here.
    if (!testAttribute(Qt::WA_WState_Visible) && ownSize == size()) {
        // No frame known yet: the owner's frame is the best guess.
        ownSize += ownerRect.size() - owner->size();
    }
    // For example, an owner frame at (100, 50) sized 800 by 600 and a dialog frame of 300 by 200
    // give x = 100 + 250 = 350 and y = 50 + 200 = 250. A dialog wider than its owner can come out
    // negative, which is where clamping applies.
    int x = ownerRect.left() + (ownerRect.width() - ownSize.width()) / 2;
    int y = ownerRect.top() + (ownerRect.height() - ownSize.height()) / 2;
    if (clampToZero) {
        x = std::max(x, 0);
        y = std::max(y, 0);
    }
    // A top-level window's position is that of its frame.
    move(x, y);
}

void CTemplateDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window exists now; where the window system has given it its frame,
    // that frame is centred.
    if (centredClamped_ && !event->spontaneous() && frameGeometry().size() != size()) {
        CentreOverOwner(*centredClamped_);
    }
}

void CTemplateDialog::OnWorkAreaChanged() {
    CentreOverOwner(true);
}

bool CTemplateDialog::event(QEvent* event) {
    // Every CMessageEvent is consumed here. Only the work-area notice acts and sets its result to
    // 1; all other messages return true with nothing done.
    if (event->type() == CMessageEvent::EventType()) {
        auto* message = static_cast<CMessageEvent*>(event);
        if (message->message == kSettingChangeMessage && message->wParam == kWorkAreaChanged) {
            OnWorkAreaChanged();
            message->result = 1;
        }
        return true;
    }
    return QDialog::event(event);
}

void CTemplateDialog::OnCommand(int id) {
    // Any other id is ignored here; subclasses handle their own ids before passing the rest on.
    if (id == IDOK) {
        accept();
    } else if (id == IDCANCEL) {
        reject();
    }
}
