#pragma once
// A file-dialog double: answers each request with the next scripted list of
// paths (an empty list, as a cancelled dialog, once the script runs out) and
// keeps every request it was given.

#include <deque>
#include <vector>

#include "app/filedialogs.h"

class CScriptedFileDialogs : public IFileDialogs {
  public:
    void Answer(QStringList paths) { answers_.push_back(std::move(paths)); }
    void Cancel() { answers_.push_back({}); }

    QStringList GetOpenFileNames(QWidget* /*owner*/, const OpenFileRequest& request) override {
        requests_.push_back(request);
        if (answers_.empty()) {
            return {};
        }
        QStringList paths = std::move(answers_.front());
        answers_.pop_front();
        return paths;
    }

    const std::vector<OpenFileRequest>& Requests() const { return requests_; }

  private:
    std::deque<QStringList> answers_;
    std::vector<OpenFileRequest> requests_;
};
