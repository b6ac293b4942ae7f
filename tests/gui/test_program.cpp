// The program as a learner starts it, in child processes on the offscreen
// platform with settings and runtime folder of their own: --help and
// --version, --screenshot, a start and close that store the placement and the
// progress, a second start that hands its lesson to the first (or gives up on
// one that does not answer), and a start after a first copy was killed.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/placement.h"
#include "support/tempdir.h"
#include "support/testpaths.h"

namespace {

// Two Big5 cards: 一 "yi1" "one", 二 "er4" "two".
const std::string kTwoCards = "\xA4\x40 [yi1]\r\none\r\n\xA4\x47 [er4]\r\ntwo\r\n";

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A first copy that takes connections and never answers (hung, or stopped
// in a debugger).
class CSilentCopy {
  public:
    explicit CSilentCopy(const std::string& socketPath)
        : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~CSilentCopy() {
        for (const int fd : accepted_) {
            ::close(fd);
        }
        ::close(fd_);
    }
    CSilentCopy(const CSilentCopy&) = delete;
    CSilentCopy& operator=(const CSilentCopy&) = delete;

    bool Listening() const { return listening_; }

    // Takes the next connection and waits until its message header has come:
    // the second start is waiting for the answer then.
    bool TakeMessage(int timeoutMs) {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, timeoutMs) != 1) {
            return false;
        }
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        accepted_.push_back(fd);
        char header[12];
        std::size_t got = 0;
        while (got < sizeof header) {
            pollfd readable{fd, POLLIN, 0};
            if (::poll(&readable, 1, timeoutMs) != 1) {
                return false;
            }
            const ssize_t n = ::recv(fd, header + got, sizeof header - got, 0);
            if (n <= 0) {
                return false;
            }
            got += static_cast<std::size_t>(n);
        }
        return std::memcmp(header, "TLDR", 4) == 0;
    }

  private:
    int fd_;
    bool listening_ = false;
    std::vector<int> accepted_;
};

class ProgramTest : public ::testing::Test {
  protected:
    // The program's environment: no display, private settings and runtime
    // folder (mkdtemp makes it 0700, as the socket's folder must be).
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(config_.path()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime_.path()));
        return env;
    }

    std::unique_ptr<QProcess> Start(const QStringList& arguments,
                                    QProcessEnvironment env = {}) const {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env.isEmpty() ? Environment() : env);
        process->setWorkingDirectory(QString::fromStdString(dir_.path()));
        process->start(QString::fromLocal8Bit(testpaths::Program()), arguments);
        return process;
    }

    ProgramRun RunToEnd(const QStringList& arguments, QProcessEnvironment env = {}) const {
        const std::unique_ptr<QProcess> process = Start(arguments, std::move(env));
        if (!process->waitForFinished(30000)) {
            process->kill();
            process->waitForFinished();
            return {};
        }
        return {process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1,
                process->readAllStandardOutput().toStdString(),
                process->readAllStandardError().toStdString()};
    }

    std::string SocketPath() const { return runtime_.File("taldoru-cht.socket"); }

    // Starts the first copy and waits until it listens for second starts.
    std::unique_ptr<QProcess> StartFirstCopy(const QStringList& arguments) const {
        std::unique_ptr<QProcess> process = Start(arguments);
        QElapsedTimer timer;
        timer.start();
        while (!std::filesystem::exists(SocketPath()) && timer.elapsed() < 20000 &&
               process->state() != QProcess::NotRunning) {
            process->waitForFinished(20);
        }
        EXPECT_TRUE(std::filesystem::exists(SocketPath()))
            << process->readAllStandardError().toStdString();
        return process;
    }

    // Ends a copy as the session's end does; its exit status.
    static int Stop(QProcess& process) {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString SettingsFile() const { return QString::fromStdString(config_.File("TaldoruCHT.conf")); }
    void Store(const QString& name, const QVariant& value) const {
        QSettings file(SettingsFile(), QSettings::IniFormat);
        file.setValue(name, value);
    }
    QVariant Stored(const QString& name) const {
        return QSettings(SettingsFile(), QSettings::IniFormat).value(name);
    }
    QRect StoredPlacement() const {
        return QRect(Stored(QStringLiteral("left")).toInt(), Stored(QStringLiteral("top")).toInt(),
                     Stored(QStringLiteral("right")).toInt(),
                     Stored(QStringLiteral("bottom")).toInt());
    }

    std::string Lesson(const std::string& name) const { return dir_.Write(name, kTwoCards); }

    TempDir dir_;
    TempDir config_;
    TempDir runtime_;
};

}  // namespace

TEST_F(ProgramTest, HelpAndVersionPrintAndExitZero) {
    const ProgramRun help = RunToEnd({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: taldoru"), std::string::npos);
    EXPECT_NE(help.out.find("--no-splash"), std::string::npos);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
    const ProgramRun version = RunToEnd({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Taldoru CHT 6.0.38932.1\n");

    const ProgramRun wrong = RunToEnd({"a.b5", "b.b5"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("usage: taldoru"), std::string::npos);
    // None of them touched the settings.
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}

TEST_F(ProgramTest, AScreenshotIsAPictureOfTheSizeAskedForAndLeavesNoTrace) {
    const std::string lesson = Lesson("two.b5");
    Store(QStringLiteral("random"), 0);
    const QString before = QString::fromStdString(ReadText(SettingsFile().toStdString()));
    // No platform named: the option chooses one that needs no display.
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));

    struct Case {
        QStringList arguments;
        QSize size;
    };
    const Case cases[] = {
        {{"--screenshot", "question.png", "two.b5"}, QSize(380, 550)},
        {{"--screenshot", "answer.png", "--press", "1", "--size", "720x450", "two.b5"},
         QSize(720, 450)},
        {{"--screenshot", "answer-tall.png", "--size", "380x550", "--press", "1", "two.b5"},
         QSize(380, 550)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunToEnd(c.arguments, env);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage picture(QString::fromStdString(dir_.File(c.arguments[1].toStdString())));
        EXPECT_EQ(picture.size(), c.size);
    }
    // The down arrow showed the answer.
    EXPECT_NE(QImage(QString::fromStdString(dir_.File("question.png"))),
              QImage(QString::fromStdString(dir_.File("answer-tall.png"))));

    EXPECT_EQ(QString::fromStdString(ReadText(SettingsFile().toStdString())), before);
    EXPECT_FALSE(std::filesystem::exists(lesson + ".st"));

    const ProgramRun missing = RunToEnd({"--screenshot", "x.png", "none.b5"}, env);
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.png")));
}

// Without XDG_RUNTIME_DIR (root, SSH, a bare session) each form prints only
// its own text: Qt has the program's runtime folder and says nothing.
TEST_F(ProgramTest, WithoutARuntimeFolderEachFormPrintsOnlyItsOwnText) {
    Lesson("two.b5");
    Store(QStringLiteral("tips"), 0);
    TempDir temporary;  // the folders a start makes land here, not in /tmp
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temporary.path()));

    struct Case {
        QStringList arguments;
        std::string outputStart;  // "" : prints nothing
    };
    const Case cases[] = {
        {{"--layout", "372x496", "two.b5"}, "u "},
        {{"--screenshot", "shot.png", "--no-splash", "two.b5"}, ""},
        {{"--no-splash", "--quit-when-painted", "two.b5"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunToEnd(c.arguments, env);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, c.outputStart.size()), c.outputStart);
        if (c.outputStart.empty()) {
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_FALSE(QImage(QString::fromStdString(dir_.File("shot.png"))).isNull());
    // Only the program's own folder, closed to others.
    EXPECT_EQ(temporary.Entries(),
              std::vector<std::string>{"taldoru-cht-" + std::to_string(::geteuid())});
}

// In random order the first card comes from the seed: the same seed gives the
// same picture, and the seeds do not all give the same card.
TEST_F(ProgramTest, ScreenshotsWithTheSameSeedShowTheSameCard) {
    std::string cards;
    for (int i = 1; i <= 16; ++i) {
        cards += "\xA4\x40 [yi1]\r\ncard " + std::to_string(i) + "\r\n";
    }
    dir_.Write("many.b5", cards);
    Store(QStringLiteral("random"), 1);
    const auto picture = [this](const std::string& seed, const std::string& file) {
        const ProgramRun run = RunToEnd({"--screenshot", QString::fromStdString(file), "--seed",
                                         QString::fromStdString(seed), "many.b5"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return QImage(QString::fromStdString(dir_.File(file)));
    };
    const QImage first = picture("7", "a.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(picture("7", "b.png"), first);
    bool another = false;
    // The first draw moves slowly with the seed: seeds far apart.
    for (const char* seed : {"2500", "5000", "7500", "10000"}) {
        another = another || picture(seed, std::string("s") + seed + ".png") != first;
    }
    EXPECT_TRUE(another);
}

TEST_F(ProgramTest, AStartAndCloseStoreThePlacementAndTheProgress) {
    const std::string lesson = Lesson("two.b5");
    Store(QStringLiteral("tips"), 0);

    std::unique_ptr<QProcess> first = StartFirstCopy({"--no-splash", "two.b5"});
    EXPECT_EQ(Stop(*first), 0) << first->readAllStandardError().toStdString();
    // A first run: 380 x 550 centred by the work area's size.
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    const Placement expected = DefaultPlacement(workArea.width(), workArea.height());
    EXPECT_EQ(StoredPlacement(), QRect(expected.x, expected.y, expected.width, expected.height));
    EXPECT_TRUE(std::filesystem::is_regular_file(lesson + ".st"));
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));

    // The next run starts where the last one ended, and ends there.
    for (const auto& [name, value] :
         {std::pair{"left", 100}, {"top", 50}, {"right", 500}, {"bottom", 650}}) {
        Store(QString::fromLatin1(name), value);
    }
    std::unique_ptr<QProcess> again = StartFirstCopy({"--no-splash"});
    EXPECT_EQ(Stop(*again), 0);
    EXPECT_EQ(StoredPlacement(), QRect(100, 50, 500, 650));
}

TEST_F(ProgramTest, ASecondStartHandsItsLessonToTheFirstAndEnds) {
    const std::string firstLesson = Lesson("first.b5");
    const std::string secondLesson = Lesson("second.b5");
    const std::string looked = Lesson("looked.b5");
    Store(QStringLiteral("tips"), 0);
    std::unique_ptr<QProcess> first = StartFirstCopy({"--no-splash", "first.b5"});

    // Named relative to the second start's own folder.
    const ProgramRun second = RunToEnd({"second.b5"});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Stored(QStringLiteral("ToOpen")).toString(), QString::fromStdString(secondLesson));
    // Without a lesson it only brings the first to the front.
    EXPECT_EQ(RunToEnd({}).exitCode, 0);
    // A look at a lesson never meets the running copy.
    EXPECT_EQ(RunToEnd({"--screenshot", "looked.png", "looked.b5"}).exitCode, 0);
    EXPECT_EQ(RunToEnd({"--layout", "372x496", "looked.b5"}).exitCode, 0);

    EXPECT_EQ(Stop(*first), 0);
    // The first copy opened the second lesson (saving the first) and saved it
    // at its end.
    EXPECT_TRUE(std::filesystem::is_regular_file(firstLesson + ".st"));
    EXPECT_TRUE(std::filesystem::is_regular_file(secondLesson + ".st"));
    EXPECT_FALSE(std::filesystem::exists(looked + ".st"));
}

// A first copy that does not answer: the second start gives up after 5 s with
// a message and status 1, and Ctrl+C or the session's end stop its wait at
// once, ending it by that signal.
TEST_F(ProgramTest, ASecondStartWaitsFiveSecondsForAnAnswerAndASignalEndsTheWait) {
    Lesson("two.b5");
    CSilentCopy silent(SocketPath());
    ASSERT_TRUE(silent.Listening());

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QProcess> waiting = Start({"--no-splash", "two.b5"});
    ASSERT_TRUE(silent.TakeMessage(20000));
    ASSERT_TRUE(waiting->waitForFinished(30000));
    const qint64 took = timer.elapsed();
    EXPECT_EQ(waiting->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(waiting->exitCode(), 1);
    EXPECT_EQ(waiting->readAllStandardError().toStdString(),
              "taldoru: a running copy did not answer within 5 s\n");
    // 5 s of waiting, and the start before it (slow under the sanitizers).
    EXPECT_GE(took, 5000);
    EXPECT_LT(took, 12000);

    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        std::unique_ptr<QProcess> interrupted = Start({"--no-splash", "two.b5"});
        ASSERT_TRUE(silent.TakeMessage(20000));
        timer.restart();
        ::kill(static_cast<pid_t>(interrupted->processId()), signal);
        ASSERT_TRUE(interrupted->waitForFinished(30000));
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_EQ(interrupted->exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(interrupted->exitCode(), signal);
        EXPECT_EQ(interrupted->readAllStandardError().toStdString(), "");
    }
}

TEST_F(ProgramTest, AKilledFirstCopysSocketIsReplacedAndOddNamesArriveAsLessons) {
    Store(QStringLiteral("tips"), 0);
    std::unique_ptr<QProcess> killed = StartFirstCopy({"--no-splash"});
    ASSERT_TRUE(killed->waitForStarted());
    killed->kill();  // SIGKILL: no chance to remove its socket
    ASSERT_TRUE(killed->waitForFinished(20000));
    ASSERT_TRUE(std::filesystem::exists(SocketPath()));

    // The next start finds nothing listening behind the socket and takes it.
    std::unique_ptr<QProcess> first = Start({"--no-splash"});
    QElapsedTimer timer;
    timer.start();
    bool listening = false;
    while (!listening && timer.elapsed() < 20000 && first->state() != QProcess::NotRunning) {
        first->waitForFinished(50);
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(SocketPath()));
        listening = probe.waitForConnected(100);
    }
    ASSERT_TRUE(listening) << first->readAllStandardError().toStdString();

    // Spaces, UTF-8 and what a shell would expand or run: the name is only
    // ever a lesson's, and the running copy writes its progress beside it.
    const std::string name = "my cards \xE4\xB8\xAD\xE6\x96\x87 $(touch ran) `touch ran`; *.b5";
    const std::string lesson = Lesson(name);
    const ProgramRun second = RunToEnd({QFile::decodeName(QByteArray::fromStdString(name))});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(Stop(*first), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(lesson + ".st"));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ran")));
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}
