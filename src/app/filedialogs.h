#pragma once
// The Open and Multi-Open file dialogs behind a seam: the drill window asks an
// IFileDialogs for lesson paths with an OpenFileRequest; the program uses
// CQtFileDialogs (QFileDialog), tests a double that answers from a script.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/searchpath.h"

class QFileDialog;
class QWidget;

// One entry of the file-type list: its text and its pattern as the string
// table has them ("BIG5 Files (*.B5)", "*.b5").
struct FileTypeFilter {
    QString text;
    QString pattern;
};

// The seven entries in order: KF, EUC, JIS, BIG5, GB, EUC-K, All Files.
std::vector<FileTypeFilter> BuildFilter();

// The entry selected first, counted from 1 (BIG5).
constexpr int kInitialFilterIndex = 4;

// The entry as a QFileDialog name filter: its text, then its pattern with every
// letter matched in either case ("*.b5" -> "*.[bB]5"); "*.*" means any file.
QString NameFilterFor(const FileTypeFilter& filter);

// Whether a file name matches an entry's pattern, letters in any case.
bool MatchesFilter(const QString& fileName, const FileTypeFilter& filter);

// What the dialogs are asked for.
struct OpenFileRequest {
    QStringList nameFilters;  // NameFilterFor each BuildFilter() entry
    int selectedFilter = 0;   // index into nameFilters, from 0
    QString initialFolder;    // "cards": see FindLessonsFolder
    // Where the initial folder is looked for (borrowed); null: the process
    // environment's search path.
    const SearchPath* searchPath = nullptr;
    QString defaultSuffix;  // added to a typed name without one
    bool multiple = false;  // several files may be chosen
};

// Open: one file, default suffix "b5" (string kDefaultExtension). Multi-Open: several
// files, default suffix "txt".
OpenFileRequest OpenRequest();
OpenFileRequest MultiOpenRequest();

class IFileDialogs {
  public:
    virtual ~IFileDialogs() = default;
    // Runs a modal file dialog over `owner`; the absolute paths chosen, in the
    // dialog's order, or an empty list when it was cancelled or failed.
    virtual QStringList GetOpenFileNames(QWidget* owner, const OpenFileRequest& request) = 0;
};

class CQtFileDialogs : public IFileDialogs {
  public:
    QStringList GetOpenFileNames(QWidget* owner, const OpenFileRequest& request) override;
};

// The QFileDialog for a request, not yet shown. Its folder is the initial
// folder of the current directory when that exists, else the first folder of
// that name along the request's search path (the installed lessons), else the
// current directory.
QFileDialog* CreateFileDialog(QWidget* owner, const OpenFileRequest& request);
