/*
 * Builds the file-type list from the string table and turns it into OpenFileRequests and
 * QFileDialogs. BuildFilter loads the seven text/pattern pairs. BaseRequest converts each with
 * NameFilterFor, preselects the fourth and names the lessons folder, and OpenRequest and
 * MultiOpenRequest add a suffix and the multiple flag. CreateFileDialog configures a dialog from a
 * request, and CQtFileDialogs runs it modally and returns absolute paths.
 */
#include "app/filedialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <memory>
#include <utility>

#include "app/lessonsfolder.h"
#include "common/environment.h"
#include "resources/stringtable.h"

namespace {

// The filters' texts and patterns, in the order the dialogs offer them.
constexpr std::pair<StringId, StringId> kFilterStrings[] = {
    {StringId::kKfFilter, StringId::kKfPattern},
    {StringId::kEucFilter, StringId::kEucPattern},
    {StringId::kJisFilter, StringId::kJisPattern},
    {StringId::kBig5Filter, StringId::kBig5Pattern},
    {StringId::kGbFilter, StringId::kGbPattern},
    {StringId::kEucKrFilter, StringId::kEucKrPattern},
    {StringId::kAllFilesFilter, StringId::kAllFilesPattern},
};
const QString kInitialFolder = QString::fromLatin1(kLessonsFolderName);
const QString kMultiOpenSuffix = QStringLiteral("txt");

// A pattern that means "every file" on the dialogs' first platform.
bool MatchesEverything(const QString& pattern) {
    return pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*");
}

OpenFileRequest BaseRequest() {
    OpenFileRequest request;
    for (const FileTypeFilter& filter : BuildFilter()) {
        request.nameFilters.append(NameFilterFor(filter));
    }
    // kInitialFilterIndex counts from 1 and the request from 0, so 4 - 1 = 3 selects the BIG5
    // entry.
    request.selectedFilter = kInitialFilterIndex - 1;
    request.initialFolder = kInitialFolder;
    return request;
}

}  // namespace

std::vector<FileTypeFilter> BuildFilter() {
    std::vector<FileTypeFilter> filters;
    for (const auto& [text, pattern] : kFilterStrings) {
        filters.push_back({LoadString(text), LoadString(pattern)});
    }
    return filters;
}

QString NameFilterFor(const FileTypeFilter& filter) {
    QString pattern;
    // Catch-all patterns become a plain "*" rather than being bracketed letter by letter.
    if (MatchesEverything(filter.pattern)) {
        pattern = QStringLiteral("*");
    } else {
        for (const QChar c : filter.pattern) {
            // Only letters with distinct cases get a bracket, so "*.b5" becomes "*.[bB]5";
            // caseless letters and symbols pass through unchanged.
            if (c.isLetter() && c.toLower() != c.toUpper()) {
                pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
            } else {
                pattern += c;
            }
        }
    }
    return filter.text + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

bool MatchesFilter(const QString& fileName, const FileTypeFilter& filter) {
    if (MatchesEverything(filter.pattern)) {
        return true;
    }
    // wildcardToRegularExpression anchors the pattern to the whole name, so "*.b5" matches
    // "lesson.B5" but not "lesson.b5.bak".
    const QRegularExpression expression(
        QRegularExpression::wildcardToRegularExpression(filter.pattern),
        QRegularExpression::CaseInsensitiveOption);
    return expression.match(fileName).hasMatch();
}

OpenFileRequest OpenRequest() {
    OpenFileRequest request = BaseRequest();
    request.defaultSuffix = LoadString(StringId::kDefaultExtension);
    return request;
}

OpenFileRequest MultiOpenRequest() {
    OpenFileRequest request = BaseRequest();
    request.defaultSuffix = kMultiOpenSuffix;
    request.multiple = true;
    return request;
}

QFileDialog* CreateFileDialog(QWidget* owner, const OpenFileRequest& request) {
    auto* dialog = new QFileDialog(owner);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // The list shows each entry's own text; the case-blind pattern stays hidden.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(request.nameFilters);
    // An index outside the list leaves the dialog's own default selection.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.nameFilters.size()) {
        dialog->selectNameFilter(request.nameFilters[request.selectedFilter]);
    }
    // The folder name is converted to the local 8-bit encoding for the Qt-free lookup, and the
    // found path is decoded back. With no lessons folder the dialog opens in the current
    // directory.
    const std::optional<std::string> folder = FindLessonsFolder(
        QFile::encodeName(request.initialFolder).toStdString(),
        request.searchPath != nullptr ? *request.searchPath : ProcessEnvironment().searchPath);
    dialog->setDirectory(folder ? QFile::decodeName(QByteArray::fromStdString(*folder))
                                : QDir::currentPath());
    dialog->setDefaultSuffix(request.defaultSuffix);
    return dialog;
}

QStringList CQtFileDialogs::GetOpenFileNames(QWidget* owner, const OpenFileRequest& request) {
    // Owning the dialog here deletes it as soon as the answer is read, rather than when the owner
    // goes.
    const std::unique_ptr<QFileDialog> dialog(CreateFileDialog(owner, request));
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    QStringList paths;
    for (const QString& path : dialog->selectedFiles()) {
        // Each chosen path goes through QFileInfo::absoluteFilePath, so callers get absolute
        // paths.
        paths.append(QFileInfo(path).absoluteFilePath());
    }
    return paths;
}
