// The file-type list of the Open and Multi-Open dialogs, extensions in any
// letter case, and the QFileDialog made from a request.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QRegularExpression>
#include <memory>

#include "app/filedialogs.h"
#include "gui/animationfixture.h"
#include "gui/guitestsupport.h"
#include "gui/scriptedfiledialogs.h"
#include "support/tempdir.h"

namespace {

// The pattern part of a QFileDialog name filter: "Text (pattern)".
QString PatternOf(const QString& nameFilter) {
    const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
    return nameFilter.mid(open + 1, nameFilter.size() - open - 2);
}

}  // namespace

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
    ASSERT_EQ(filters.size(), expected.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].text, expected[i].first);
        EXPECT_EQ(filters[i].pattern, expected[i].second);
    }
    EXPECT_EQ(filters[kInitialFilterIndex - 1].text, QStringLiteral("BIG5 Files (*.B5)"));
}

TEST(FileFilter, ExtensionsMatchInAnyLetterCase) {
    const std::vector<FileTypeFilter> filters = BuildFilter();
    struct Case {
        int entry;  // from 1
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {4, "lesson.b5", true},     {4, "LESSON.B5", true},  {4, "Lesson.B5", true},
        {4, "lesson.b5.st", false}, {4, "lesson.gb", false}, {4, "b5", false},
        {1, "japanese.KF", true},   {2, "x.Euc", true},      {3, "x.JIS", true},
        {5, "simplified.GB", true}, {6, "korean.EuK", true}, {6, "korean.euc", false},
        {7, "README", true},        {7, "any.thing", true},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(NameFilterFor(filters[3]), QStringLiteral("BIG5 Files (*.B5) (*.[bB]5)"));
    EXPECT_EQ(NameFilterFor(filters[5]), QStringLiteral("EUC-K Files (*.EUK) (*.[eE][uU][kK])"));
    EXPECT_EQ(NameFilterFor(filters[6]), QStringLiteral("All Files (*.*) (*)"));
}

TEST(FileDialogs, OpenAndMultiOpenRequests) {
    const OpenFileRequest open = OpenRequest();
    EXPECT_EQ(open.nameFilters.size(), 7);
    EXPECT_EQ(open.selectedFilter, 3);
    EXPECT_TRUE(open.nameFilters[open.selectedFilter].startsWith(QStringLiteral("BIG5 Files")));
    EXPECT_EQ(open.initialFolder, QStringLiteral("cards"));
    EXPECT_EQ(open.defaultSuffix, QStringLiteral("b5"));
    EXPECT_FALSE(open.multiple);

    const OpenFileRequest multi = MultiOpenRequest();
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
    ChangeDir here(dir.path());
    const animationtest::CSearchPathScope searchPath({".", data.path()});
    enum class Lessons { kNone, kInstalled, kHere };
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
        for (const OpenFileRequest& request : {OpenRequest(), MultiOpenRequest()}) {
            const std::unique_ptr<QFileDialog> dialog(CreateFileDialog(nullptr, request));
            EXPECT_EQ(dialog->nameFilters(), request.nameFilters);
            // The list shows the string table's own texts.
            EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("BIG5 Files (*.B5)"));
            EXPECT_EQ(dialog->fileMode(),
                      request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            EXPECT_EQ(dialog->defaultSuffix(), request.defaultSuffix);
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(expected).canonicalPath());
            if (lessons == Lessons::kInstalled && !request.multiple) {
                // A picture of Open in the installed lessons.
                dialog->setOption(QFileDialog::DontUseNativeDialog);
                dialog->show();
                auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
                ASSERT_NE(view, nullptr);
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
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(cards);
    dialog->selectNameFilter(request.nameFilters[3]);
    dialog->show();
    auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(view, nullptr);
    QStringList shown;
    guitest::ProcessEventsUntil([&] {
        shown.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            shown.append(view->model()->index(row, 0, root).data().toString());
        }
        return shown.size() >= 3;
    });
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("lower.b5"), QStringLiteral("mixed.B5"),
                                  QStringLiteral("upper.B5")}));
    guitest::SaveSnapshot(guitest::Grab(dialog.get()), QStringLiteral("open-dialog"));
}

TEST(FileDialogs, TheScriptedDoubleAnswersInTurnAndKeepsTheRequests) {
    CScriptedFileDialogs dialogs;
    dialogs.Answer({QStringLiteral("/l/a.b5")});
    dialogs.Cancel();
    IFileDialogs& seam = dialogs;
    EXPECT_EQ(seam.GetOpenFileNames(nullptr, OpenRequest()), QStringList{"/l/a.b5"});
    EXPECT_TRUE(seam.GetOpenFileNames(nullptr, MultiOpenRequest()).isEmpty());
    EXPECT_TRUE(seam.GetOpenFileNames(nullptr, OpenRequest()).isEmpty());
    ASSERT_EQ(dialogs.Requests().size(), 3u);
    EXPECT_TRUE(dialogs.Requests()[1].multiple);
}
