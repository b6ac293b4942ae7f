#pragma once
// CReadingSpeaker: says a card's reading through espeak-ng without blocking
// the window. Each request starts the program (QProcess, asynchronous) with
// the argument vector of SpeechCommandLine; a new request stops the one still
// speaking. What espeak-ng writes is kept from the terminal: a run that writes
// to its error stream or fails (on a machine without a sound device espeak-ng
// says so there) is reported once to the failure handler, with espeak-ng's
// first line. With an output file in the environment the program writes the
// audio there as WAV instead of playing it.
//
// Lifetime: the running program is stopped when the object goes.

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lesson/speechcommand.h"
#include "lesson/spokenreading.h"

class QProcess;

class CReadingSpeaker {
  public:
    // Finds the program once, now.
    explicit CReadingSpeaker(SpeechEnvironment environment);
    ~CReadingSpeaker();
    CReadingSpeaker(const CReadingSpeaker&) = delete;
    CReadingSpeaker& operator=(const CReadingSpeaker&) = delete;

    // Whether the speech program was found.
    bool Available() const { return !program_.empty(); }
    // Why not, naming the package to install; empty when available.
    const std::string& Problem() const { return problem_; }

    // Starts saying `reading` and returns; false when nothing started (no
    // program, or it could not be started).
    bool Say(const SpokenReading& reading);
    // Whether a request is still running.
    bool Speaking() const;
    // Waits at most `milliseconds` for the running request to end (tests);
    // true when none runs any more.
    bool WaitForFinished(int milliseconds);
    // The argument vector last started (empty before the first).
    const std::vector<std::string>& LastCommand() const { return lastCommand_; }

    // Called with espeak-ng's first line (or what went wrong) when a run
    // fails; once per speaker: a learner without sound hears of it once.
    void SetFailureHandler(std::function<void(const QString&)> handler) {
        onFailure_ = std::move(handler);
    }

  private:
    // Stops the running request without waiting for it to end; its process
    // object is kept until then (and freed at the next request or with the
    // speaker).
    void Stop();
    void Failed(const QString& what);

    SpeechEnvironment environment_;
    std::string program_;
    std::string problem_;
    std::unique_ptr<QProcess> process_;
    std::vector<std::unique_ptr<QProcess>> stopped_;  // killed, perhaps not ended yet
    std::vector<std::string> lastCommand_;
    std::function<void(const QString&)> onFailure_;
    bool failureReported_ = false;
};
