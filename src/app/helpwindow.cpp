/*
 * Shows the help book in one shared browser window. OpenWindow holds it in a QPointer, which turns
 * null once the window, deleted on close, is gone. ShowHelp then builds a new window, and
 * otherwise reuses and raises the existing one. Without the book, ShowHelp warns with a list of
 * every folder searched.
 */
#include "app/helpwindow.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/helpbook.h"
#include "platform/metrics.h"
#include "resources/artwork.h"
#include "resources/stringtable.h"

namespace {

// The window's size in dialog base units.
constexpr int kWidthUnits = 80;
constexpr int kHeightUnits = 36;

QPointer<CHelpWindow>& OpenWindow() {
    static QPointer<CHelpWindow> window;
    return window;
}

}  // namespace

CHelpWindow::CHelpWindow(const QString& bookPath, QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadString(StringId::kHelpTitle));
    setWindowIcon(LoadIconResource(IDI_PROGRAM));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    browser_->setOpenExternalLinks(true);
    browser_->setSource(QUrl::fromLocalFile(bookPath));

    const DialogBaseUnits units = GetDialogBaseUnits();
    const QRect work = GetWorkArea();
    // The window is sized in dialog base units but never beyond the work area; base units of 8 by
    // 16 would give 640 by 576.
    resize(std::min(kWidthUnits * units.x, work.width()),
           std::min(kHeightUnits * units.y, work.height()));
}

QString MissingHelpMessage(const SearchPath& path) {
    QStringList folders;
    for (const std::string& dir : path) {
        // One folder per line, each indented by two spaces.
        folders.append(QStringLiteral("  ") + QFile::decodeName(QByteArray::fromStdString(dir)));
    }
    return LoadString(StringId::kHelpMissing)
        .arg(QString::fromLatin1(kHelpBookName), folders.join(QLatin1Char('\n')));
}

CHelpWindow* ShowHelp(QWidget* owner, const SearchPath& path) {
    const auto dir = FindHelpDir(path);
    if (!dir) {
        QMessageBox::warning(owner, LoadString(StringId::kProgramName), MissingHelpMessage(path));
        return nullptr;
    }
    QPointer<CHelpWindow>& window = OpenWindow();
    // A later call with another owner or path still reuses the open window as it was built.
    if (window.isNull()) {
        const QString book = QFile::decodeName(QByteArray::fromStdString(*dir)) + QLatin1Char('/') +
                             QString::fromLatin1(kHelpBookName);
        window = new CHelpWindow(QFileInfo(book).absoluteFilePath(), owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
