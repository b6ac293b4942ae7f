#pragma once
// CTemplateDialog: a modal dialog built in code from its template
// (resources/dialogtemplates.h): caption, client size and controls converted
// from dialog units with the dialog base units in force.
//
// Each control's object name is its id as a decimal number ("static" for
// controls without an id); Control(id) finds it. Buttons report their id to
// OnCommand; IDOK accepts and IDCANCEL rejects unless a dialog says otherwise.
// The Esc key and the close box reject, as IDCANCEL does. A work-area notice
// (WM_SETTINGCHANGE with SPI_SETWORKAREA, posted to every top-level window)
// calls OnWorkAreaChanged.

#include <QDialog>
#include <QRect>
#include <optional>

struct DialogTemplate;

// Dialog units to pixels: x * baseX / 4 across, y * baseY / 8 down (each value
// converted on its own, truncating).
QRect DialogUnitRect(int x, int y, int width, int height);

class CTemplateDialog : public QDialog {
    Q_OBJECT

  public:
    // `owner` is the window the dialog belongs to and is centred over (its
    // top-level window counts); it may be null.
    CTemplateDialog(int templateId, QWidget* owner);

    // The control with this id; null when there is none.
    QWidget* Control(int id) const;
    template <class T>
    T* ControlAs(int id) const {
        return qobject_cast<T*>(Control(id));
    }

    // Moves the dialog so that its frame is centred over its owner's window
    // frame; with `clampToZero` a negative x or y becomes 0. Without an owner
    // nothing moves. Before the dialog is first shown its frame is not known
    // yet: it is taken to be as thick as the owner's, and the dialog is
    // centred again by its real frame as it is shown, when the window system
    // has told it.
    void CentreOverOwner(bool clampToZero);

  public slots:
    // The desktop's work area changed: centre again, never above or left of 0.
    virtual void OnWorkAreaChanged();

  protected:
    // A button of the template was pressed.
    virtual void OnCommand(int id);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void AddControls(const DialogTemplate& dialog);

    // How the dialog was last centred, to centre it again once its frame is
    // known; unset when it never was.
    std::optional<bool> centredClamped_;
};
