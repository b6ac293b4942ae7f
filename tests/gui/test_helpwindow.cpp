// The help book along the search path, its window, and the message naming what
// is missing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>

#include "app/helpbook.h"
#include "app/helpwindow.h"
#include "gui/guitestsupport.h"
#include "support/tempdir.h"

TEST(HelpWindow, ShowsTheBookFromTheFirstFolderThatHasIt) {
    TempDir empty, first, second;
    first.Write(kHelpBookName, "<html><body><h1>First book</h1></body></html>");
    second.Write(kHelpBookName, "<html><body><h1>Second book</h1></body></html>");
    QWidget owner;
    CHelpWindow* window = ShowHelp(&owner, {empty.path(), first.path(), second.path()});
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Taldoru CHT Help"));
    EXPECT_EQ(window->Browser()->toPlainText().trimmed(), QStringLiteral("First book"));
    // A second request raises the same window.
    EXPECT_EQ(ShowHelp(&owner, {second.path()}), window);
    window->close();
}

TEST(HelpWindow, WithoutTheBookAMessageNamesItAndTheFolders) {
    TempDir a, b;
    const SearchPath path = {a.path(), b.path()};
    const QString message = MissingHelpMessage(path);
    EXPECT_TRUE(message.contains(QStringLiteral("TaldoruCHT.html")));
    EXPECT_TRUE(message.contains(QString::fromStdString(a.path())));
    EXPECT_TRUE(message.contains(QString::fromStdString(b.path())));

    QString shown;
    // The message box is modal, so ShowHelp does not return while it is open; this zero-delay
    // timer runs inside the box's event loop, records and snapshots its text, then accepts it so
    // that ShowHelp can return.
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            guitest::SaveSnapshot(guitest::Grab(box), QStringLiteral("help-missing"));
            box->accept();
        }
    });
    // With no folder holding the book, ShowHelp shows the message and returns no window.
    EXPECT_EQ(ShowHelp(nullptr, path), nullptr);
    EXPECT_EQ(shown, message);
}

TEST(HelpWindow, TheBuildCarriesTheBook) {
    // The build copies the book into share/taldoru-cht beside bin/.
    const auto dir = FindHelpDir(BuildSearchPath(std::nullopt, ExecutableDir(), "/nonexistent"));
    ASSERT_TRUE(dir);
    const std::string book = ReadText(*dir + "/" + kHelpBookName);
    // Each topic must occur somewhere in the book's text; a failure prints the topic that was
    // missing.
    for (const char* topic : {"Opening a lesson", "Where the lessons are", "Modes", "canvas",
                              "animation", "Preferences", "lesson file", "taldoru-tool"}) {
        EXPECT_NE(book.find(topic), std::string::npos) << topic;
    }
    QWidget owner;
    CHelpWindow* window = ShowHelp(&owner, {*dir});
    ASSERT_NE(window, nullptr);
    // A fixed size keeps the snapshots comparable between runs.
    window->resize(640, 560);
    // Pending layout and paint events must run before the grab, or the snapshot shows the window
    // before it was drawn.
    QCoreApplication::processEvents();
    guitest::SaveSnapshot(guitest::Grab(window), QStringLiteral("help"));
    // Scrolling to the "lessons" anchor gives a second snapshot of that part of the book.
    window->Browser()->scrollToAnchor(QStringLiteral("lessons"));
    QCoreApplication::processEvents();
    guitest::SaveSnapshot(guitest::Grab(window), QStringLiteral("help-lessons"));
    window->close();
}
