// The lesson file types as a desktop tells files apart: Qt's reading of the
// shared MIME database (as KDE's file manager and every Qt file dialog read
// it) holding the system's types and the project's, as the package installs
// them side by side in /usr/share/mime. Each lesson extension gives its
// lesson type in any letter case; a .gb file, which the Game Boy ROM type
// claims too, is a lesson when it is text and a ROM when it holds a ROM's
// header.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QMimeDatabase>
#include <filesystem>
#include <string>

#include "support/tempdir.h"
#include "support/testpaths.h"

namespace {

std::string Sample(const std::string& name) {
    return ReadText(std::string(testpaths::SourceDir()) + "/cards/" + name);
}

// The start of a Game Boy ROM: the logo every cartridge carries at 0x104.
std::string GameBoyRom() {
    std::string rom(0x150, '\0');
    const unsigned char logo[] = {0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B,
                                  0x03, 0x73, 0x00, 0x83, 0x00, 0x0C, 0x00, 0x0D,
                                  0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E};
    rom.replace(0x104, sizeof logo, reinterpret_cast<const char*>(logo), sizeof logo);
    return rom;
}

}  // namespace

TEST(LessonTypes, EveryLessonExtensionHasItsTypeAndAGbLessonIsNoGameBoyRom) {
    TempDir data;  // <data>/mime/packages/: the system's types and ours
    std::filesystem::create_directories(data.File("mime/packages"));
    for (const std::string& types :
         {std::string("/usr/share/mime/packages/freedesktop.org.xml"),
          std::string(testpaths::SourceDir()) + "/src/resources/desktop/taldoru-cht.xml"}) {
        ASSERT_TRUE(std::filesystem::exists(types)) << types << " (Debian: shared-mime-info)";
        std::filesystem::copy_file(
            types, data.File("mime/packages/" + std::filesystem::path(types).filename().string()));
    }
    // Read once, at the database's first use.
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.File("none")));
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data.path()));

    TempDir files;
    struct Case {
        const char* name;
        std::string content;
        const char* type;
    };
    const Case cases[] = {
        {"beginner.b5", Sample("beginner.b5"), "text/x-taldoru-lesson-big5"},
        {"BEGINNER.B5", Sample("beginner.b5"), "text/x-taldoru-lesson-big5"},
        {"simplified.gb", Sample("simplified.gb"), "text/x-taldoru-lesson-gb"},
        {"Simplified.GB", Sample("simplified.gb"), "text/x-taldoru-lesson-gb"},
        {"game.gb", GameBoyRom(), "application/x-gameboy-rom"},
        {"korean.euk", Sample("korean.euk"), "text/x-taldoru-lesson-euckr"},
        {"japanese.jis", Sample("japanese.jis"), "text/x-taldoru-lesson-jis"},
        {"japanese.kf", Sample("japanese.kf"), "text/x-taldoru-lesson-eucjp"},
        {"japanese.kg", Sample("japanese.kf"), "text/x-taldoru-lesson-eucjp"},
        {"japanese.sjs", Sample("japanese.kf"), "text/x-taldoru-lesson-eucjp"},
        {"japanese.euc", Sample("japanese.kf"), "text/x-taldoru-lesson-eucjp"},
    };
    const QMimeDatabase database;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.content.empty()) << c.name;
        const std::string path = files.Write(c.name, c.content);
        const QMimeType type = database.mimeTypeForFile(QString::fromStdString(path));
        EXPECT_EQ(type.name().toStdString(), c.type) << c.name;
        if (std::string(c.type).rfind("text/x-taldoru-lesson", 0) == 0) {
            // A text editor can open it too.
            EXPECT_TRUE(type.inherits(QStringLiteral("text/plain"))) << c.name;
        }
    }
}
