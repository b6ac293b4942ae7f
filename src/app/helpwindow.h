#pragma once
// The help window: the help book (TaldoruCHT.html, found along the data-file
// search path) in a QTextBrowser. One window serves every request.

#include <QWidget>

#include "common/searchpath.h"

class QTextBrowser;

class CHelpWindow : public QWidget {
    Q_OBJECT

  public:
    // A top-level window belonging to `owner`, showing the book at `bookPath`.
    CHelpWindow(const QString& bookPath, QWidget* owner);

    QTextBrowser* Browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
};

// The message shown when no entry of `path` has the help book: the book's
// name and every folder looked in.
QString MissingHelpMessage(const SearchPath& path);

// Shows the help book over `owner` (raising the open help window, if any) and
// returns its window; without the book, shows MissingHelpMessage in a message
// box and returns null.
CHelpWindow* ShowHelp(QWidget* owner, const SearchPath& path);
