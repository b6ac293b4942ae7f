// taldoru-tool cards: prints the cards of lessons exactly as the program reads
// them (type from the extension, its decoder, cards up to the first incomplete one).

#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "common/codepage.h"
#include "common/encodingconverter.h"
#include "common/file.h"
#include "common/optionparser.h"
#include "lesson/lesson.h"
#include "lesson/lessontext.h"
#include "lesson/lessontype.h"
#include "toolsupport.h"

namespace {

// ["a440","a4a3"]: each cell's code as four lowercase hex digits.
std::string JsonCodes(const JpnCharList& cells) {
    std::string out = "[";
    for (const JpnChar& cell : cells) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\"%04x\"", static_cast<unsigned>(cell.Code()));
        if (out.size() > 1) {
            out += ',';
        }
        out += buffer;
    }
    return out + "]";
}

int RunCards(const std::vector<std::string>& arguments) {
    bool json = false;
    COptionParser options;
    options.Flag("--json", &json).KeepUnknown();  // another "-..." is a lesson's name
    const std::vector<std::string> args = *options.Parse(arguments);
    if (args.empty()) {
        std::fprintf(stderr, "usage: taldoru-tool cards [--json] LESSON...\n");
        return 2;
    }
    int status = 0;
    for (const std::string& path : args) {
        CFile file = CFile::OpenRead(path);
        if (!file.IsOpen()) {
            std::fprintf(stderr, "taldoru-tool cards: cannot open %s\n", path.c_str());
            status = 1;
            continue;
        }
        // An empty lesson, then the file added the way the program adds files.
        CLesson lesson("");
        lesson.LoadOpenFile(std::move(file), path);
        const LessonType type = GetLessonType(path);
        CEncodingConverter converter = MakeCellConverter(type);
        for (int i = 0; i < lesson.GetCardCount(); ++i) {
            const CCard& card = *lesson.GetCard(i);
            const std::string meaning = Utf16ToUtf8(card.meaning);
            std::string line;
            if (json) {
                line = "{\"characters\":" + JsonCodes(card.characters) +
                       ",\"reading\":" + JsonCodes(card.reading) +
                       ",\"meaning\":" + JsonString(meaning) + "}";
            } else {
                line = CellsToUtf8(card.characters, type, converter) + "\t" +
                       CellsToUtf8(card.reading, type, converter) + "\t" + meaning;
            }
            line += '\n';
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
    }
    return status;
}

}  // namespace

TALDORU_TOOL_COMMAND(cards, "cards", "[--json] LESSON...",
                     "print the cards of lessons as the program reads them (one a line)", RunCards);
