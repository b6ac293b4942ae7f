// fontsheet [--data-dir DIR] [--only NAME] [--prefix TEXT] OUTDIR
//
// Draws the five fonts as the program draws them, through the program's own
// font classes, into PNG pictures:
//   OUTDIR/<prefix><font>.png  40 characters that are hard to draw small, at
//                              1x (the bitmap) and 2x (the size a screen of
//                              device pixel ratio 2 shows: the large glyphs,
//                              in Kai and in Ming where the two differ), one
//                              picture per font;
//   OUTDIR/<prefix>ratios.png  a few of them at their natural size on screens
//                              of device pixel ratio 1, 1.25, 1.5, 1.75 and 2
//                              (large glyphs in Kai).
// --only NAME makes only the picture NAME (a font's name such as dxib5p, or
// "ratios"). Fonts are found along the data-file search path, with DIR at its
// head (default prefix: "glyphs-").

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/encodingconverter.h"
#include "common/optionparser.h"
#include "common/searchpath.h"
#include "display/fontchoice.h"
#include "fonts/hbftouchablefont.h"
#include "fonts/largeglyphs.h"
#include "lesson/lessontype.h"

namespace {

// Characters of many strokes, close together, in each lesson type's encoding.
struct Sample {
    LessonType lessonType;
    const char* encodingTitle;
    // Each string is converted as a whole by CellsOf, and one character that does not convert
    // empties the whole sample, which makes main stop with status 1.
    const char* characters;  // UTF-8, 40 characters
};

const Sample kSamples[] = {
    {LessonType::kBig5, "Big5",
     "零學國龍體藝識變讀聽鐵醫麗灣臺總廳癮鬱觀讓驚顯攤戀響鑰權鷹襲囑籲齡爐瓣櫃贏蠶轟纖"},
    {LessonType::kGb, "GB2312",
     "零学国龙体艺识变读听铁医鼻嚷疆镶攀警鳞囊嚼藻瓣黯蘸鬓癫躁罐霸颤戴壤衢爆馨翼蠢魔矗"},
    {LessonType::kEucKr, "KS X 1001 (EUC-KR)",
     "읽없닭값삶붉밝젊흙짧많않앉얹읊됐왜훼쐐뚫學國龍體藝識變讀聽鐵醫麗灣臺總廳觀讓驚顯"},
    {LessonType::kEuc, "JIS X 0208 (EUC-JP)",
     "零学国竜体芸識変読聴鉄医鬱薔薇魔麗襲議纏響驚露臓鷲顧蹴艦欄護躍灘曜競瀬藤騰鑑嚢鼈"},
};

constexpr int kMargin = 12;
// One row of the ratios sheet per entry, top to bottom in this order.
constexpr double kRatios[] = {1.0, 1.25, 1.5, 1.75, 2.0};
// How many leading cells of a Big5 or EUC-KR sample go into the ratios sheet; each sample must
// hold at least this many cells.
constexpr int kRatioSampleCount = 8;

// The cells of `text` in the encoding of `lessonType`; empty when a character
// does not convert.
std::vector<JpnChar> CellsOf(const std::string& text, LessonType lessonType) {
    // The converter turns UTF-8 into the lesson type's own encoding.
    CEncodingConverter converter("UTF-8", EncodingNameFor(lessonType));
    const std::optional<std::string> converted = converter.Convert(text);
    if (!converted) {
        return {};
    }
    const std::string& bytes = *converted;
    std::vector<JpnChar> cells;
    // Consecutive bytes are taken in pairs, one cell per pair; an odd trailing byte is left out.
    // For example, 40 characters of two bytes each give 80 bytes and 40 cells.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        cells.push_back(JpnChar::Double(static_cast<std::uint8_t>(bytes[i]),
                                        static_cast<std::uint8_t>(bytes[i + 1])));
    }
    return cells;
}

QImage WhiteImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void Caption(QPainter& painter, int x, int y, const QString& text) {
    painter.setPen(QColor(0x50, 0x50, 0x50));
    // The y passed in is the top of the text: adding the ascent moves the baseline down so the
    // caption hangs below y.
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

// A style of the large glyphs and its caption.
struct Style {
    LargeCharacters style;
    const char* caption;
};
constexpr Style kStyles[] = {{LargeCharacters::kKai, "2x Kai"},
                             {LargeCharacters::kMing, "2x Ming"}};

// The large glyphs of `lessonType` in `style`, or none (the bitmap enlarged),
// and the families they come from.
std::unique_ptr<CLargeGlyphs> OpenStyle(LessonType lessonType, LargeCharacters style,
                                        QString& families) {
    // A failed Open is not an error here: the sheet still draws the 2x rows, from the bitmap
    // enlarged, and says so in the caption.
    Result<std::unique_ptr<CLargeGlyphs>> glyphs = CLargeGlyphs::Open(lessonType, style);
    if (!glyphs) {
        families = QStringLiteral("none installed: the bitmap enlarged");
        return nullptr;
    }
    QStringList names;
    for (const std::string& family : (*glyphs)->Families()) {
        names.append(QString::fromStdString(family));
    }
    families = names.join(QStringLiteral(", "));
    // Ownership passes to the caller, which hands the glyphs to the font through SetLargeGlyphs.
    return std::move(*glyphs);
}

// 1x: two rows of 20 glyphs; below, four rows of 10 at 2x for each style
// whose families differ from the one before.
QImage DrawSheet(CHBFTouchableFont& font, LessonType lessonType, const QString& title,
                 const std::vector<JpnChar>& cells) {
    const int gw = font.GlyphWidth();
    const int gh = font.GlyphHeight();
    const int line = QFontMetrics(QApplication::font()).height();
    const int perRow1 = 20;
    const int perRow2 = 10;
    // Both row counts round up. With 40 cells, rows1 = (40 + 19) / 20 = 2 and rows2 = (40 + 9) /
    // 10 = 4.
    const int rows1 = (static_cast<int>(cells.size()) + perRow1 - 1) / perRow1;
    const int rows2 = (static_cast<int>(cells.size()) + perRow2 - 1) / perRow2;
    // Steps leave half a glyph between neighbours. With gw = 16, step1 = 24 and step2 = 40, so the
    // width is max(480, 400) plus both margins and the label column.
    const int step1 = gw + gw / 2;
    const int step2 = 2 * gw + gw / 2;

    std::vector<std::pair<QString, std::unique_ptr<CLargeGlyphs>>> styles;
    // When Kai and Ming resolve to the same families, only one 2x block is drawn, captioned just
    // "2x", because a second block would repeat it.
    const bool twoStyles = OutlineFamiliesFor(lessonType, LargeCharacters::kKai) !=
                           OutlineFamiliesFor(lessonType, LargeCharacters::kMing);
    for (const Style& style : kStyles) {
        QString families;
        std::unique_ptr<CLargeGlyphs> glyphs = OpenStyle(lessonType, style.style, families);
        styles.emplace_back(
            (twoStyles ? QString::fromLatin1(style.caption) : QStringLiteral("2x")) +
                QStringLiteral(": ") + families,
            std::move(glyphs));
        if (!twoStyles) {
            break;
        }
    }

    const int label = 3 * line;
    const int width = std::max(perRow1 * step1, perRow2 * step2) + 2 * kMargin + label;
    // The height adds the title line, the 1x rows at one and a half glyph heights each, then per
    // style a caption line, half a margin and the 2x rows. This must agree with the y steps taken
    // below, or the last rows are cut off.
    const int height = kMargin + line + kMargin + rows1 * (gh + gh / 2) + kMargin +
                       static_cast<int>(styles.size()) *
                           (line + kMargin / 2 + rows2 * (2 * gh + gh / 2) + kMargin);
    QImage image = WhiteImage(width, height);
    QPainter painter(&image);
    CDeviceContext dc(painter);
    int y = kMargin;
    Caption(painter, kMargin, y, title);
    y += line + kMargin;
    const int left = kMargin + label;
    // The 1x label is centred on the first 1x row.
    Caption(painter, kMargin, y + (gh - line) / 2, QStringLiteral("1x"));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int column = static_cast<int>(i) % perRow1;
        const int row = static_cast<int>(i) / perRow1;
        font.DrawChar(dc, left + column * step1, y + row * (gh + gh / 2), gw, gh, cells[i]);
    }
    y += rows1 * (gh + gh / 2) + kMargin;
    for (auto& [caption, glyphs] : styles) {
        Caption(painter, kMargin, y, caption);
        y += line + kMargin / 2;
        // Each style's glyphs are moved into the font before its row is drawn, so the font draws
        // DrawChar at double size from them; the moved-from slot in styles is left null.
        font.SetLargeGlyphs(std::move(glyphs));
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int column = static_cast<int>(i) % perRow2;
            const int row = static_cast<int>(i) / perRow2;
            font.DrawChar(dc, left + column * step2, y + row * (2 * gh + gh / 2), 2 * gw, 2 * gh,
                          cells[i]);
        }
        y += rows2 * (2 * gh + gh / 2) + kMargin;
    }
    // The font is returned to the bitmap alone, so later drawing does not keep the last style;
    // main then sets Kai for the ratios sheet.
    font.SetLargeGlyphs(nullptr);
    return image;
}

// A row of glyphs at natural size, painted on a device of `ratio`; the
// returned picture holds its device pixels.
QImage DrawAtRatio(CHBFTouchableFont& font, const std::vector<JpnChar>& cells, double ratio) {
    const int gw = font.GlyphWidth();
    const int gh = font.GlyphHeight();
    const int step = gw + gw / 2;
    const int count = static_cast<int>(cells.size());
    // The picture is sized in device pixels, rounded up. For example, 8 cells with gw = 16 give a
    // step of 24, so at ratio 1.25 the width is ceil(8 * 24 * 1.25) = 240.
    QImage image = WhiteImage(static_cast<int>(std::ceil(count * step * ratio)),
                              static_cast<int>(std::ceil(gh * ratio)));
    // With the ratio set, the painter works in logical coordinates, so DrawCharNatural sees a
    // device of that ratio while the pixels stay at device size.
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        CDeviceContext dc(painter);
        for (int i = 0; i < count; ++i) {
            font.DrawCharNatural(dc, i * step, 0, cells[static_cast<std::size_t>(i)]);
        }
    }
    // With the ratio back to 1, drawImage in DrawRatios places every device pixel as it is instead
    // of scaling the picture down to logical size.
    image.setDevicePixelRatio(1);
    return image;
}

// There are two passes. The first draws every picture to measure the sheet; the second places the
// pictures in the same order, one row per ratio with one picture per font.
QImage DrawRatios(const std::vector<std::pair<CHBFTouchableFont*, std::vector<JpnChar>>>& rows) {
    const int line = QFontMetrics(QApplication::font()).height();
    const int label = 5 * line;
    std::vector<QImage> pictures;
    int width = 0;
    int height = kMargin + line + kMargin;
    for (const double ratio : kRatios) {
        int rowWidth = label;
        int rowHeight = line;
        for (const auto& [font, cells] : rows) {
            pictures.push_back(DrawAtRatio(*font, cells, ratio));
            rowWidth += pictures.back().width() + kMargin;
            rowHeight = std::max(rowHeight, pictures.back().height());
        }
        width = std::max(width, rowWidth);
        height += rowHeight + kMargin;
    }
    QImage image = WhiteImage(width + 2 * kMargin, height);
    QPainter painter(&image);
    Caption(painter, kMargin, kMargin,
            QStringLiteral("device pixel ratio: glyphs at natural size, in device pixels"));
    int y = kMargin + line + kMargin;
    std::size_t next = 0;
    for (const double ratio : kRatios) {
        Caption(painter, kMargin, y, QString::number(ratio));
        int x = kMargin + label;
        int rowHeight = line;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Next walks pictures in the order the first pass filled it, ratio by ratio and font
            // by font.
            const QImage& picture = pictures[next++];
            painter.drawImage(x, y, picture);
            x += picture.width() + kMargin;
            rowHeight = std::max(rowHeight, picture.height());
        }
        y += rowHeight + kMargin;
    }
    return image;
}

bool Save(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "fontsheet: cannot write %s\n", qPrintable(path));
        return false;
    }
    // Each path written is printed on standard output, one per line.
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application must exist before the options are parsed, since its constructor removes Qt's
    // own options from argc and argv.
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    std::optional<std::string> dataDir;
    std::optional<std::string> onlyName;
    std::optional<std::string> prefixText;
    COptionParser options;
    options.Value("--data-dir", &dataDir).Value("--only", &onlyName).Value("--prefix", &prefixText);
    const Result<std::vector<std::string>> rest = options.Parse(argc, argv);
    // Exactly one non-empty word must remain, the output folder; an unknown option or a missing
    // folder gives the usage text and status 2.
    if (!rest || rest->size() != 1 || rest->front().empty()) {
        std::fprintf(stderr,
                     "usage: fontsheet [--data-dir DIR] [--only NAME] [--prefix TEXT] OUTDIR\n");
        return 2;
    }
    const QString only = QString::fromStdString(onlyName.value_or(std::string()));
    const QString prefix = QString::fromStdString(prefixText.value_or("glyphs-"));
    // The folder name is decoded as a local file name, not as UTF-8.
    const QString outDir = QFile::decodeName(QByteArray::fromStdString(rest->front()));
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "fontsheet: cannot make %s\n", qPrintable(outDir));
        return 1;
    }
    const SearchPath path = BuildSearchPath(dataDir);

    std::vector<std::unique_ptr<CHBFTouchableFont>> fonts;
    std::vector<std::pair<CHBFTouchableFont*, std::vector<JpnChar>>> ratioRows;
    int status = 0;
    for (const Sample& sample : kSamples) {
        const std::vector<JpnChar> cells = CellsOf(sample.characters, sample.lessonType);
        if (cells.empty()) {
            std::fprintf(stderr, "fontsheet: the %s sample does not convert\n",
                         sample.encodingTitle);
            return 1;
        }
        const FontFiles files = FontFilesFor(sample.lessonType);
        // The large font comes first, and the small one is added only when it is a different file,
        // so a file serving both is drawn once.
        QStringList fileNames = {files.large};
        if (files.small != fileNames.front()) {
            fileNames.append(files.small);
        }
        for (const QString& fileName : fileNames) {
            // The picture's name is the file name up to its first dot, which is also what --only
            // is matched against.
            const QString name = fileName.section(QLatin1Char('.'), 0, 0);
            const bool wanted = only.isEmpty() || only == name;
            // The font is loaded even when its sheet is not wanted, because the ratios sheet may
            // still need it.
            std::unique_ptr<CHBFTouchableFont> font = LoadTouchableFont(fileName, path);
            if (!font) {
                std::fprintf(stderr, "fontsheet: %s is not found along the search path\n",
                             qPrintable(fileName));
                // A missing font does not stop the run: the other fonts are still drawn, and the
                // exit status becomes 1.
                status = 1;
                continue;
            }
            const QString title = QStringLiteral("%1   %2, %3 x %4")
                                      .arg(fileName, QString::fromUtf8(sample.encodingTitle))
                                      .arg(font->GlyphWidth())
                                      .arg(font->GlyphHeight());
            if (wanted && !Save(DrawSheet(*font, sample.lessonType, title, cells),
                                outDir + "/" + prefix + name + QStringLiteral(".png"))) {
                status = 1;
            }
            // The ratios sheet draws in the default style.
            QString families;
            font->SetLargeGlyphs(OpenStyle(sample.lessonType, LargeCharacters::kKai, families));
            // Only the Big5 and EUC-KR samples supply rows to the ratios sheet.
            if (sample.lessonType == LessonType::kBig5 || sample.lessonType == LessonType::kEucKr) {
                ratioRows.emplace_back(
                    font.get(),
                    std::vector<JpnChar>(cells.begin(), cells.begin() + kRatioSampleCount));
            }
            // The fonts vector keeps every font alive until main returns, because ratioRows holds
            // only raw pointers to them, taken just above.
            fonts.push_back(std::move(font));
        }
    }
    // The ratios sheet is made when no --only is given or when it names "ratios". It is skipped
    // when no font qualified for it.
    if ((only.isEmpty() || only == QLatin1String("ratios")) && !ratioRows.empty() &&
        !Save(DrawRatios(ratioRows), outDir + "/" + prefix + QStringLiteral("ratios.png"))) {
        status = 1;
    }
    return status;
}
