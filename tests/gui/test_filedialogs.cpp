// The file-type list of the Open and Multi-Open dialogs, extensions in any
// letter case, the QFileDialog made from a request, and what the program's
// dialogs give back when a file is chosen or the dialog is cancelled.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/filedialogs.h"
#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "support/tempdir.h"

namespace {

// The pattern part of a QFileDialog name filter: "Text (pattern)".
QString PatternOf(const QString& nameFilter) {
    // lastIndexOf takes the final parenthesised group, so a filter with two groups yields its
    // second pattern. For "All Files (*.*) (*)", 19 characters with the last '(' at 16, mid(17, 19
    // - 16 - 2) gives "*". Without any '(' the index is -1 and all but the last character comes
    // back.
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    return nameFilter.mid(open + 1, nameFilter.size() - open - 2);
}

}  // namespace

// Each display text keeps its extension in upper case, while the pattern that MatchesFilter uses
// is lower case; order and count are both checked.
TEST(FileFilter, SevenEntriesAsTheStringTableHasThem) {
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("KF Files (*.KF)"), QStringLiteral("*.kf")},
        {QStringLiteral("EUC Files (*.EUC)"), QStringLiteral("*.euc")},
        {QStringLiteral("JIS Files (*.JIS)"), QStringLiteral("*.jis")},
        {QStringLiteral("BIG5 Files (*.B5)"), QStringLiteral("*.b5")},
        {QStringLiteral("GB Files (*.GB)"), QStringLiteral("*.gb")},
        {QStringLiteral("EUC-K Files (*.EUK)"), QStringLiteral("*.euk")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
    const std::vector<FileTypeFilter> filters = BuildFilter();
    // ASSERT rather than EXPECT, so a shorter list stops the test before the loop indexes past its
    // end.
    ASSERT_EQ(filters.size(), expected.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].text, expected[i].first);
        EXPECT_EQ(filters[i].pattern, expected[i].second);
    }
    // kInitialFilterIndex counts from 1, so subtracting 1 lands on the fourth entry, BIG5.
    EXPECT_EQ(filters[kInitialFilterIndex - 1].text, QStringLiteral("BIG5 Files (*.B5)"));
}

TEST(FileFilter, ExtensionsMatchInAnyLetterCase) {
    const std::vector<FileTypeFilter> filters = BuildFilter();
    struct Case {
        int entry;  // from 1
        const char* name;
        bool matches;
    };
    // "lesson.b5.st" shows the extension must end the name, and "b5" shows a dot is needed. Entry
    // 7 matches "README", which has no dot at all, so All Files is not the literal wildcard "*.*".
    const Case cases[] = {
        {4, "lesson.b5", true},     {4, "LESSON.B5", true},  {4, "Lesson.B5", true},
        {4, "lesson.b5.st", false}, {4, "lesson.gb", false}, {4, "b5", false},
        {1, "japanese.KF", true},   {2, "x.Euc", true},      {3, "x.JIS", true},
        {5, "simplified.GB", true}, {6, "korean.EuK", true}, {6, "korean.euc", false},
        {7, "README", true},        {7, "any.thing", true},
    };
    for (const Case& c : cases) {
        // The case's entry is 1-based, so it is shifted down by one before indexing.
        const FileTypeFilter& filter = filters[static_cast<std::size_t>(c.entry - 1)];
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(MatchesFilter(name, filter), c.matches) << c.entry << " " << c.name;
        // The name filter handed to QFileDialog matches the same way even where
        // the file system compares names case-sensitively.
        const QRegularExpression caseSensitive(
            QRegularExpression::wildcardToRegularExpression(PatternOf(NameFilterFor(filter))));
        EXPECT_EQ(caseSensitive.match(name).hasMatch(), c.matches) << c.entry << " " << c.name;
    }
}

TEST(FileFilter, NameFiltersKeepTheirTexts) {
    const std::vector<FileTypeFilter> filters = BuildFilter();
    // NameFilterFor keeps the table text and appends a second group with a bracket pair for each
    // letter; a digit such as 5 stays as it is.
    EXPECT_EQ(NameFilterFor(filters[3]), QStringLiteral("BIG5 Files (*.B5) (*.[bB]5)"));
    EXPECT_EQ(NameFilterFor(filters[5]), QStringLiteral("EUC-K Files (*.EUK) (*.[eE][uU][kK])"));
    // All Files gets "*", which is why the dotless "README" case above matches.
    EXPECT_EQ(NameFilterFor(filters[6]), QStringLiteral("All Files (*.*) (*)"));
}

TEST(FileDialogs, OpenAndMultiOpenRequests) {
    const OpenFileRequest open = OpenRequest();
    EXPECT_EQ(open.nameFilters.size(), 7);
    // selectedFilter is zero-based, so 3 is the same BIG5 entry as kInitialFilterIndex.
    EXPECT_EQ(open.selectedFilter, 3);
    EXPECT_TRUE(open.nameFilters[open.selectedFilter].startsWith(QStringLiteral("BIG5 Files")));
    EXPECT_EQ(open.initialFolder, QStringLiteral("cards"));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("b5"));
    EXPECT_FALSE(open.multiple);

    const OpenFileRequest multi = MultiOpenRequest();
    // Both requests share one filter list; only the default suffix and the multiple flag tell them
    // apart.
    EXPECT_EQ(multi.nameFilters, open.nameFilters);
    EXPECT_EQ(multi.selectedFilter, 3);
    EXPECT_EQ(multi.initialFolder, QStringLiteral("cards"));
    EXPECT_EQ(multi.defaultSuffix, QStringLiteral("txt"));
    EXPECT_TRUE(multi.multiple);
}

// The dialogs start in cards of the current directory, else in the lessons
// installed along the data-file search path, else in the current directory.
TEST(FileDialogs, TheQtDialogStartsInTheLessonsFolderWithBig5Selected) {
    TempDir dir;
    TempDir data;  // an installed data folder
    const QString root = QString::fromStdString(dir.path());
    // ChangeDir makes the temporary folder the current directory, which the "." entry of the
    // search path below refers to.
    ChangeDir here(dir.path());
    const SearchPath searchPath{".", data.path()};
    enum class Lessons { kNone, kInstalled, kHere };
    // The stages only add folders, so kHere runs with the installed cards still present and proves
    // the local cards folder takes precedence over them.
    for (const Lessons lessons : {Lessons::kNone, Lessons::kInstalled, Lessons::kHere}) {
        if (lessons == Lessons::kInstalled) {
            std::filesystem::create_directory(data.File("cards"));
            for (const char* name : {"beginner.b5", "vocabulary.b5", "simplified.gb"}) {
                data.Write(std::string("cards/") + name, "x");
            }
        }
        if (lessons == Lessons::kHere) {
            QDir(root).mkdir(QStringLiteral("cards"));
        }
        const QString expected = lessons == Lessons::kNone ? root
                                 : lessons == Lessons::kInstalled
                                     ? QString::fromStdString(data.File("cards"))
                                     : root + QStringLiteral("/cards");
        // Each request is taken by value, so setting searchPath on the copy leaves OpenRequest's
        // result untouched.
        for (OpenFileRequest request : {OpenRequest(), MultiOpenRequest()}) {
            request.searchPath = &searchPath;
            // The dialog has no parent, so the unique_ptr alone owns and deletes it.
            const std::unique_ptr<QFileDialog> dialog(CreateFileDialog(nullptr, request));
            EXPECT_EQ(dialog->nameFilters(), request.nameFilters);
            // The list shows the string table's own texts.
            EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("BIG5 Files (*.B5)"));
            EXPECT_EQ(dialog->fileMode(),
                      request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            EXPECT_EQ(dialog->defaultSuffix(), request.defaultSuffix);
            // Both sides go through canonicalPath so that symbolic links in the temporary path do
            // not make equal folders compare unequal.
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(expected).canonicalPath());
            if (lessons == Lessons::kInstalled && !request.multiple) {
                // A picture of Open in the installed lessons.
                dialog->setOption(QFileDialog::DontUseNativeDialog);
                dialog->show();
                auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
                ASSERT_NE(view, nullptr);
                // The file system model fills in the background, so the grab waits until at least
                // two files are listed.
                guitest::ProcessEventsUntil(
                    [view] { return view->model()->rowCount(view->rootIndex()) >= 2; });
                guitest::SaveSnapshot(guitest::Grab(dialog.get()),
                                      QStringLiteral("open-dialog-installed"));
            }
        }
    }
}

TEST(FileDialogs, TheQtDialogListsLessonsWhateverTheirCase) {
    TempDir dir;
    const QString cards = QString::fromStdString(dir.path());
    for (const char* name : {"upper.B5", "lower.b5", "mixed.B5", "other.gb", "notes.txt"}) {
        dir.Write(name, "x");
    }
    OpenFileRequest request = OpenRequest();
    request.initialFolder = cards;  // absolute: taken as it is
    std::unique_ptr<QFileDialog> dialog(CreateFileDialog(nullptr, request));
    // The directory is set again after switching to the widget dialog, so its list view reads the
    // folder.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(cards);
    dialog->selectNameFilter(request.nameFilters[3]);
    dialog->show();
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    QStringList shown;
    // The list is rebuilt on every poll, because rows arrive asynchronously and clearing stops
    // earlier polls adding duplicates.
    guitest::ProcessEventsUntil([&] {
        shown.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            shown.append(view->model()->index(row, 0, root).data().toString());
        }
        // Three rows means all the B5 files in any case; other.gb and notes.txt must stay hidden
        // by the BIG5 filter.
        return shown.size() >= 3;
    });
    // The model's row order is not relied on, so the names are sorted before comparing.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("lower.b5"), QStringLiteral("mixed.B5"),
                                  QStringLiteral("upper.B5")}));
    guitest::SaveSnapshot(guitest::Grab(dialog.get()), QStringLiteral("open-dialog"));
}

// The program's dialogs (CQtFileDialogs) as the learner ends them: the paths
// chosen, absolute, or none when the dialog is cancelled in any way.
TEST(FileDialogs, TheProgramsDialogsGiveTheChosenPathsOrNoneWhenCancelled) {
    TempDir dir;
    const QString root = QString::fromStdString(dir.path());
    ChangeDir here(dir.path());
    // The files sit in cards under the current directory, the first place the dialogs start in, so
    // the bare names typed below resolve there.
    QDir(root).mkdir(QStringLiteral("cards"));
    for (const char* name : {"cards/a.b5", "cards/b.B5", "cards/c.b5"}) {
        dir.Write(name, "x");
    }
    struct Case {
        const char* what;
        OpenFileRequest request;
        QString typed;  // into the file name field; empty: cancel
        std::function<void(QFileDialog*)> end;
        QStringList expected;
    };
    // press builds a closure that finds the dialog's button box by Qt's object name and clicks the
    // requested standard button.
    const auto press = [](QDialogButtonBox::StandardButton which) {
        return [which](QFileDialog* d) {
            auto* buttons = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            ASSERT_NE(buttons, nullptr);
            ASSERT_NE(buttons->button(which), nullptr);
            buttons->button(which)->click();
        };
    };
    const auto accept = press(QDialogButtonBox::Open);
    const Case cases[] = {
        {"Open, a file chosen",
         OpenRequest(),
         QStringLiteral("b.B5"),
         accept,
         {root + QStringLiteral("/cards/b.B5")}},
        {"Multi-Open, two chosen",
         MultiOpenRequest(),
         QStringLiteral("\"a.b5\" \"c.b5\""),
         accept,
         {root + QStringLiteral("/cards/a.b5"), root + QStringLiteral("/cards/c.b5")}},
        {"Open, Cancel",
         OpenRequest(),
         QStringLiteral("b.B5"),
         press(QDialogButtonBox::Cancel),
         {}},
        {"Multi-Open, Esc",
         MultiOpenRequest(),
         QStringLiteral("a.b5"),
         [](QFileDialog* d) {
             // Escape sent to the dialog rejects it, as Cancel does.
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &esc);
         },
         {}},
        {"Open, closed",
         OpenRequest(),
         QStringLiteral("a.b5"),
         [](QFileDialog* d) { d->close(); },
         {}},
    };
    for (const Case& c : cases) {
        bool ran = false;
        // GetOpenFileNames blocks in the modal dialog's event loop, so a zero-delay timer is what
        // reaches the dialog once it is shown.
        QTimer::singleShot(0, [&c, &ran] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT here leaves only the lambda, so ran stays false and the check after
            // the call still reports it.
            ASSERT_NE(dialog, nullptr) << c.what;
            ran = true;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            c.end(dialog);
        });
        CQtFileDialogs dialogs;
        const QStringList paths = dialogs.GetOpenFileNames(nullptr, c.request);
        // Without ran, an empty result from a dialog that never appeared would pass the cancel
        // cases.
        EXPECT_TRUE(ran) << c.what;
        // Expected paths are absolute, built from the root of the temporary folder, though only
        // bare names were typed.
        EXPECT_EQ(paths, c.expected) << c.what;
    }
}
