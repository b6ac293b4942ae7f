/*
 * Speaks readings by running the program that FindSpeechProgram found in the constructor, one
 * QProcess per reading. Say stops the previous process before starting the next, so process_ holds
 * at most one. Stop kills a running process and parks it in stopped_, where a later Stop frees it
 * once it has ended and the destructor waits for it. Failures reach onFailure_ through Failed, but
 * only while failureReported_ is unset.
 */
#include "app/readingspeaker.h"

#include <QProcess>
#include <QStringList>

namespace {

// How long the destructor waits for a killed program.
constexpr int kStopWaitMs = 1000;

// Trims the whole text before cutting, so blank leading lines are skipped: a blank line followed
// by "bad voice" gives "bad voice".
QString FirstLine(const QByteArray& text) {
    const QString all = QString::fromLocal8Bit(text).trimmed();
    return all.section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

CReadingSpeaker::CReadingSpeaker(SpeechEnvironment environment)
    : environment_(std::move(environment)) {
    if (const Result<std::string> found = FindSpeechProgram(environment_)) {
        program_ = *found;
    } else {
        problem_ = found.Message();
    }
}

CReadingSpeaker::~CReadingSpeaker() {
    Stop();
    // Waits up to kStopWaitMs for each killed process, so none is destroyed while it still runs.
    for (const std::unique_ptr<QProcess>& process : stopped_) {
        process->waitForFinished(kStopWaitMs);
    }
}

bool CReadingSpeaker::Say(const SpokenReading& reading) {
    if (!Available()) {
        return false;
    }
    Stop();
    // An empty outputFile keeps the default target; otherwise the speech goes to that WAV file.
    const SpeechTarget target = environment_.outputFile.empty()
                                    ? SpeechTarget{}
                                    : SpeechTarget{SpeechOutput::kWavFile, environment_.outputFile};
    lastCommand_ = SpeechCommandLine(program_, reading, target);
    QStringList arguments;
    for (std::size_t i = 1; i < lastCommand_.size(); ++i) {
        arguments << QString::fromStdString(lastCommand_[i]);
    }
    process_ = std::make_unique<QProcess>();
    QProcess* process = process_.get();
    process->setProgram(QString::fromStdString(lastCommand_.front()));
    process->setArguments(arguments);
    // Only standard error stays piped, so the finished handler can read it.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(
        process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                Failed(QString::fromStdString(program_) + QStringLiteral(" could not be started"));
            }
        });
    QObject::connect(process, &QProcess::finished, process,
                     [this, process](int exitCode, QProcess::ExitStatus status) {
                         const QByteArray errors = process->readAllStandardError();
                         // A crash, a nonzero exit or any text on standard error counts as a
                         // failure; only the first line of that text is reported.
                         if (status != QProcess::NormalExit || exitCode != 0 || !errors.isEmpty()) {
                             const QString line = FirstLine(errors);
                             Failed(line.isEmpty() ? QStringLiteral("espeak-ng failed") : line);
                         }
                     });
    // Say returns true once the start is asked for; a start that fails is reported later through
    // errorOccurred.
    process->start(QIODevice::ReadOnly);
    return true;
}

bool CReadingSpeaker::Speaking() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

bool CReadingSpeaker::WaitForFinished(int milliseconds) {
    if (!Speaking()) {
        return true;
    }
    return process_->waitForFinished(milliseconds);
}

void CReadingSpeaker::Stop() {
    // Those stopped before that have ended go now (never inside their own
    // signals).
    std::erase_if(stopped_, [](const std::unique_ptr<QProcess>& process) {
        return process->state() == QProcess::NotRunning;
    });
    if (!process_) {
        return;
    }
    // Disconnecting first means a killed process reports no failure.
    process_->disconnect();
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        stopped_.push_back(std::move(process_));
    }
    process_.reset();
}

void CReadingSpeaker::Failed(const QString& what) {
    if (failureReported_) {
        return;
    }
    failureReported_ = true;
    if (onFailure_) {
        onFailure_(what);
    }
}
